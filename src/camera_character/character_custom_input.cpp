/*
 * Answers button and axis queries from the touch controls first, and falls back to the base input.
 * The lock is checked before either source.
 */
#include "camera_character/character_custom_input.h"

namespace NORV::Velkor {

const CustomButton* CharacterCustomInput::TouchButton(std::string_view name) const {
    return useMobileInput ? m_CharacterMobileInput->buttonControls.Find(name) : nullptr;
}

// Without a lock function no button is locked, and with mobile input off the locks don't apply to
// keys either.
bool CharacterCustomInput::IsLocked(std::string_view name) const {
    return useMobileInput && m_CharacterMobileInput->isButtonLocked && m_CharacterMobileInput->isButtonLocked(name);
}

bool CharacterCustomInput::GetButtonDownInternal(std::string_view name) {
    if (IsLocked(name)) return false;
    const CustomButton* button = TouchButton(name);
    return (button && button->WasPressedThisFrame()) || CharacterInput::GetButtonDownInternal(name);
}

// A button that gets locked while held reports no release, and no longer counts as held.
bool CharacterCustomInput::GetButtonUpInternal(std::string_view name) {
    if (IsLocked(name)) return false;
    const CustomButton* button = TouchButton(name);
    return (button && button->WasReleasedThisFrame()) || CharacterInput::GetButtonUpInternal(name);
}

bool CharacterCustomInput::GetButtonInternal(std::string_view name) {
    if (IsLocked(name)) return false;
    const CustomButton* button = TouchButton(name);
    return (button && button->isPressed) || CharacterInput::GetButtonInternal(name);
}

float CharacterCustomInput::GetAxisInternal(std::string_view name) {
    // Touch wins whenever it isn't exactly 0, even if it is weaker: a touch of 0.3 beats a key's
    // 1. A missing axis reads as 0 and leaves the value to the base input.
    const float touch = useMobileInput ? m_CharacterMobileInput->axis.ValueOr(name, 0) : 0;
    return touch != 0 ? touch : CharacterInput::GetAxisInternal(name);
}

}  // namespace NORV::Velkor
