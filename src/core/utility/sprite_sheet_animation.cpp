/*
 * Steps an image through a list of sprites in a routine, which each new start stops and replaces,
 * so that one component never runs two at once.
 */
#include "core/utility/sprite_sheet_animation.h"

#include "platform/canvas/image.h"

namespace NORV::Velkor {

void SpriteSheetAnimation::OnStart() {
    if (m_IsDataLoaded || isPlayOnEnable) Play();
}

void SpriteSheetAnimation::InitData(Ref<Image> target, std::vector<SpritePtr> frames, float speed) {
    image = target;
    sprites = std::move(frames);
    movingSpeed = speed;
    m_IsDataLoaded = true;
    Play();
}

void SpriteSheetAnimation::Play() {
    Stop();
    m_Animation = StartRoutine(Animate());
}

Routine SpriteSheetAnimation::Animate() {
    // The count wraps round the list: with 3 sprites, count 4 shows index 1. An empty list ends
    // the routine before the remainder is taken.
    for (size_t shown = 0; !sprites.empty(); ++shown) {
        image->SetSprite(sprites[shown % sprites.size()]);
        co_await Seconds(Time::Delta() * movingSpeed);
    }
}

}  // namespace NORV::Velkor
