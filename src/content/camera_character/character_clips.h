#pragma once

#include "platform/animation/animator_controller.h"

namespace NORV::Velkor {

/// Everything that a character does, but for emotes. Seated clips have the hips at the origin.
struct CharacterClips {
    static const CharacterClips& Get();

    AnimationClipPtr idle, walk, run, sprint, back, strafeLeft, strafeRight, jump, fall;
    AnimationClipPtr crouch, crouchWalk, crouchBack;
    AnimationClipPtr enterCar, exitCar, drive, driveOpenHanded, driveDance, ride, onWindow, outOfWindow;
    /// For the arms only.
    AnimationClipPtr handcuffed, escort;
};

/// Rises and falls between -1 and 1, `count` times as the time runs from 0 to 1.
inline float Sway(float time, float count = 1, float phase = 0) {
    return std::sin((time * count + phase) * 2 * Pi);
}

}  // namespace NORV::Velkor
