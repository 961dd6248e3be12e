#pragma once

#include "ui/framework/kit/kit.h"

namespace NORV::Velkor {

/// Makes the icon of a menu's tile leap forward when it is chosen.
class CarUpgradeIconAnimation final : public Component {
public:
    Ref<SceneObject> image;
    Ref<SceneObject> text;
    /// Rocks the icon while it is enabled.
    Ref<Component> animationImage;

    /// The action runs at the next update of the tweens, while the icon is still growing.
    void PlayAnimation(Action<> clickAction);
    /// The same, without the rocking.
    void PlayTweenAnimation(Action<> clickAction);

private:
    void OnEnable() override;
};

/// A menu tile with that animation. It is named after its key.
Ref<CarUpgradeIconAnimation> AddAnimatedTile(Kit::Box row, Kit::IconName icon, Kit::Key key, Action<> onClick);

}  // namespace NORV::Velkor
