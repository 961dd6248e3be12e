/*
 * Records presses and releases as frame numbers, so the "this frame" questions are a comparison
 * and nothing has to be reset when a frame ends.
 */
#include "camera_character/data/character_mobile_input.h"

#include "platform/character/character_input.h"

namespace NORV::Velkor {

void CustomButton::Press() {
    // A press and a release within one frame leave isPressed false, yet both questions answer true
    // for that frame.
    isPressed = true;
    m_FrameWhenLastPressed = Time::FrameCount();
}

void CustomButton::Release() {
    isPressed = false;
    m_FrameWhenLastReleased = Time::FrameCount();
}

bool CustomButton::WasPressedThisFrame() const {
    return m_FrameWhenLastPressed == Time::FrameCount();
}

bool CustomButton::WasReleasedThisFrame() const {
    return m_FrameWhenLastReleased == Time::FrameCount();
}

CharacterMobileInput::CharacterMobileInput() {
    using namespace CharacterButton;
    // The four buttons exist from the start, so a reader finds them before any touch.
    for (const char* name : {Jump, Crouch, ChangeSpeeds, CharacterButton::Action}) buttonControls.try_emplace(name);
}

void CharacterMobileInput::SetMovementAxis(float x, float y) {
    axis[CharacterAxis::Horizontal] = x;
    axis[CharacterAxis::Vertical] = y;
}

void CharacterMobileInput::SetLookAxis(float x, float y) {
    axis[CharacterAxis::LookX] = x;
    axis[CharacterAxis::LookY] = y;
}

}  // namespace NORV::Velkor
