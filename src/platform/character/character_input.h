#pragma once

#include "platform/scene/component.h"

namespace NORV {

class CharacterLocomotion;

namespace CharacterButton {
inline constexpr char Jump[] = "Jump";
inline constexpr char Crouch[] = "Crouch";
inline constexpr char ChangeSpeeds[] = "Change Speeds";
/// Gets in and out of cars.
inline constexpr char Action[] = "Action";
}  // namespace CharacterButton

namespace CharacterAxis {
/// -1 to 1.
inline constexpr char Horizontal[] = "Horizontal";
inline constexpr char Vertical[] = "Vertical";
/// This frame's turn of the view, in units of CharacterCameraController::degreesPerUnit.
inline constexpr char LookX[] = "Mouse X";
inline constexpr char LookY[] = "Mouse Y";
}  // namespace CharacterAxis

/// A character's buttons and axes by name, from keyboard and pad, and from on-screen controls that write to their
/// paths: W A S D or the arrows, Space to jump, Left Shift to sprint, Left Control to crouch, E for the action. A
/// subclass answers for the names it knows and leaves the rest to this one.
class CharacterInput : public Component {
public:
    bool GetButtonDown(std::string_view name) { return GetButtonDownInternal(name); }
    bool GetButtonUp(std::string_view name) { return GetButtonUpInternal(name); }
    bool GetButton(std::string_view name) { return GetButtonInternal(name); }
    float GetAxis(std::string_view name) { return GetAxisInternal(name); }

protected:
    virtual bool GetButtonDownInternal(std::string_view name);
    virtual bool GetButtonUpInternal(std::string_view name);
    virtual bool GetButtonInternal(std::string_view name);
    virtual float GetAxisInternal(std::string_view name);
    int ExecutionOrder() const override { return -20; }

private:
    void OnFrame() override;

    /// One bit for each button, in this frame and the last.
    unsigned m_Held = 0;
    unsigned m_HeldBefore = 0;
};

/// Hands the CharacterInput on its object to the locomotion, unless the event "OnEnableGameplayInput" has said not to.
class LocomotionInputHandler : public Component {
public:
    bool IsGameplayInputEnabled() const { return m_IsGameplayInputEnabled; }
    /// Read in place of the CharacterInput on the object while it is set: a computer player, a replay.
    void SetPlayerInput(Ref<CharacterInput> input) { m_PlayerInput = std::move(input); }

protected:
    void OnCreate() override;
    void OnDisable() override;
    int ExecutionOrder() const override { return -10; }

private:
    void OnFrame() override;
    void HandleButtons(CharacterInput& input);

    Ref<CharacterLocomotion> m_Locomotion;
    Ref<CharacterInput> m_PlayerInput;
    bool m_IsGameplayInputEnabled = true;
};

}  // namespace NORV
