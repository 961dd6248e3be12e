#pragma once

// Named controls, and actions that gather several of them.
//
//     InputAction move{"Move", {InputBinding::Keys("w", "s", "a", "d"), "<Gamepad>/leftStick"}};
//     move.performed.Add(this, &Walker::OnMove);
//     move.Enable();
//
// Paths are "<Keyboard>/w", "<Gamepad>/buttonSouth", "<Gamepad>/leftStick", "<Gamepad>/rightTrigger",
// "<Pointer>/press", "<Pointer>/position", "<Pointer>/delta" and their like. An on-screen control may write to any
// path, also to one that no device has. A button or trigger is the x of its value.

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/delegate.h"
#include "platform/base/math.h"

namespace NORV {

/// The stronger of what the device and an on-screen control give for this path.
Vector2 ReadControl(std::string_view path);
/// What an on-screen control does. The value stays until it is written again.
void WriteControl(std::string_view path, Vector2 value);
void ReleaseOnScreenControls();

/// One control, or four buttons that make a direction of length 1.
class InputBinding {
public:
    InputBinding(const char* path) : m_Paths{path} {}
    /// Takes key names, as ParseKey reads them.
    static InputBinding Keys(std::string_view up, std::string_view down, std::string_view left, std::string_view right);

    Vector2 Read() const;

private:
    InputBinding() = default;

    std::vector<std::string> m_Paths;
};

class InputAction : public Owner {
public:
    InputAction(std::string name, std::vector<InputBinding> bindings);

    /// The value left zero; it changed to another that is not zero; it came back to zero.
    Multicast<Vector2> started, performed, canceled;

    const std::string& Name() const { return m_Name; }
    void Enable();
    /// Cancels a running action.
    void Disable();
    bool IsEnabled() const { return m_IsEnabled; }

    /// The value of the strongest binding; zero while disabled.
    Vector2 Value() const;
    bool IsPressed() const;

    static void NotifyEnabledActions();

private:
    void Notify(Vector2 value);

    std::string m_Name;
    std::vector<InputBinding> m_Bindings;
    Vector2 m_NotifiedValue;
    bool m_IsEnabled = false;
};

}  // namespace NORV
