#pragma once

#include <vector>

#include "platform/render/render_types.h"
#include "platform/scene/component.h"

namespace NORV {
class Image;
}

namespace NORV::Velkor {

/// Shows sprites on an image, one after another, for ever.
class SpriteSheetAnimation : public Component {
public:
    void InitData(Ref<Image> target, std::vector<SpritePtr> frames, float speed);
    /// From the first sprite.
    void Play();
    void Stop() { m_Animation.Stop(); }

    bool isPlayOnEnable = false;
    Ref<Image> image;
    /// How many frames each sprite stays.
    float movingSpeed = 1;
    std::vector<SpritePtr> sprites;

protected:
    void OnStart() override;
    void OnDisable() override { Stop(); }

private:
    Routine Animate();

    bool m_IsDataLoaded = false;
    RoutineHandle m_Animation;
};

}  // namespace NORV::Velkor
