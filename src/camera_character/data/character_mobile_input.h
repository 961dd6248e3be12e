#pragma once

// What the on-foot touch controls hold. The HUD writes it; the player's CharacterCustomInput reads it.

#include <string>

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
};

}  // namespace NORV::Velkor
