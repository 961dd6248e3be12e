#pragma once

#include "camera_character/data/character_mobile_input.h"
#include "platform/character/character_input.h"

namespace NORV::Velkor {

/// The player's input on foot: the HUD's touch controls, and keys and pad wherever those are at rest.
class CharacterCustomInput final : public CharacterInput {
public:
    bool useMobileInput = true;

private:
    bool GetButtonDownInternal(std::string_view name) override;
    bool GetButtonUpInternal(std::string_view name) override;
    bool GetButtonInternal(std::string_view name) override;
    float GetAxisInternal(std::string_view name) override;
    const CustomButton* TouchButton(std::string_view name) const;
    /// Neither the touch nor the key of a locked button counts.
    bool IsLocked(std::string_view name) const;

    Asset<CharacterMobileInput> m_CharacterMobileInput;
};

}  // namespace NORV::Velkor
