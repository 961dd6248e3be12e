#pragma once

// What the on-foot touch controls hold. The HUD writes it; the player's CharacterCustomInput reads it.

#include <functional>
#include <string>
#include <string_view>

#include "platform/base/ordered_map.h"
#include "platform/scene/data_asset.h"

namespace NORV::Velkor {

class CustomButton {
public:
    void Press();
    void Release();
    /// Each holds only in the frame in which it happened.
    bool WasPressedThisFrame() const;
    bool WasReleasedThisFrame() const;

    bool isPressed = false;

private:
    int64_t m_FrameWhenLastPressed = -1;
    int64_t m_FrameWhenLastReleased = -1;
};

class CharacterMobileInput : public DataAsset {
public:
    CharacterMobileInput();

    void SetMovementAxis(float x, float y);
    void SetLookAxis(float x, float y);

    /// By the names of character_input.h.
    OrderedMap<std::string, CustomButton> buttonControls;
    OrderedMap<std::string, float> axis;
    /// Asked before a touch or a key presses a button: a lesson of the tutorial may keep the player where he is.
    std::function<bool(std::string_view)> isButtonLocked;
};

}  // namespace NORV::Velkor
