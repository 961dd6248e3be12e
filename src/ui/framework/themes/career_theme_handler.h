#pragma once

#include "gameplay/career/data/career_type.h"
#include "platform/canvas/image.h"
#include "ui/framework/kit/style.h"

namespace NORV::Velkor {

/// Gives a widget its police or its drifter look. Only the parts that are set are touched.
class CareerThemeHandler final : public Component {
public:
    Ref<SceneObject> gameObjectToChangeState;
    bool enableForDrifter = false, enableForPolice = false;
    Ref<Image> bgImage;
    SpritePtr drifterBG, policeBG;
    Ref<Graphic> imageToChangeColor;
    Color drifterColor = Kit::Palette::Drifter, policeColor = Kit::Palette::Police;
    Ref<Graphic> textToChangeColor;
    Color drifterTextColor = Kit::Palette::Drifter, policeTextColor = Kit::Palette::Police;
    Ref<SceneObject> drifterGradientObject, policeGradientObject;

    /// No career looks like a drifter.
    void Init(CareerType careerType) const;
};

}  // namespace NORV::Velkor
