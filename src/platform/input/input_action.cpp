/*
 * Reads controls by their path and turns the changes of their values into events. ReadControl
 * weighs the device against the value an on-screen control wrote, an InputBinding makes one vector
 * of one or four controls, and an InputAction takes the strongest of its bindings.
 * NotifyEnabledActions compares each enabled action's value with the one it last announced and
 * raises started, performed or canceled. It relies on Input::BeginFrame having applied the frame's
 * events first.
 */
#include "platform/input/input_action.h"

#include <fmt/format.h>

#include <map>

#include "platform/input/input.h"

namespace NORV {
namespace {

constexpr std::string_view KeyboardPrefix = "<Keyboard>/";
constexpr float PressPoint = 0.5f;

std::map<std::string, Vector2, std::less<>>& OnScreenValues() {
    static std::map<std::string, Vector2, std::less<>> values;
    return values;
}

// Entries are tested for null before use, since an action may be gone while still listed.
std::vector<Ref<InputAction>>& EnabledActions() {
    static std::vector<Ref<InputAction>> actions;
    return actions;
}

// Compares squared lengths, which order the same as lengths. On a tie the first wins: the device
// in ReadControl, the earlier binding in Value.
Vector2 Stronger(Vector2 one, Vector2 other) {
    return glm::dot(other, other) > glm::dot(one, one) ? other : one;
}

/// A tap shorter than a frame still counts for that frame.
template <class Button>
Vector2 ButtonValue(Button button) {
    return {Input::IsDown(button) || Input::WasPressed(button), 0};
}

Vector2 ReadDevice(std::string_view path) {
    static const std::map<std::string_view, PadButton> padButtons = {
        {"<Gamepad>/buttonSouth", PadButton::South},
        {"<Gamepad>/buttonEast", PadButton::East},
        {"<Gamepad>/buttonWest", PadButton::West},
        {"<Gamepad>/buttonNorth", PadButton::North},
        {"<Gamepad>/leftShoulder", PadButton::LeftShoulder},
        {"<Gamepad>/rightShoulder", PadButton::RightShoulder},
        {"<Gamepad>/leftStickPress", PadButton::LeftStickPress},
        {"<Gamepad>/rightStickPress", PadButton::RightStickPress},
    };
    if (path.starts_with(KeyboardPrefix)) {
        // An unknown key name reads as Key::None instead of failing.
        return ButtonValue(ParseKey(path.substr(KeyboardPrefix.size())).value_or(Key::None));
    }
    if (const auto button = padButtons.find(path); button != padButtons.end()) return ButtonValue(button->second);
    if (path == "<Gamepad>/leftStick") return {Input::Axis(PadAxis::LeftX), Input::Axis(PadAxis::LeftY)};
    if (path == "<Gamepad>/rightStick") return {Input::Axis(PadAxis::RightX), Input::Axis(PadAxis::RightY)};
    if (path == "<Gamepad>/leftTrigger") return {Input::Axis(PadAxis::LeftTrigger), 0};
    if (path == "<Gamepad>/rightTrigger") return {Input::Axis(PadAxis::RightTrigger), 0};
    if (path == "<Pointer>/press") return {Input::IsPointerDown() || Input::WasPointerPressed(), 0};
    if (path == "<Pointer>/position") return Input::PointerPosition();
    if (path == "<Pointer>/delta") return Input::PointerDelta();
    // Paths that no device has read as zero, which leaves the on-screen value to decide.
    return {};
}

}  // namespace

Vector2 ReadControl(std::string_view path) {
    const auto written = OnScreenValues().find(path);
    return Stronger(ReadDevice(path), written == OnScreenValues().end() ? Vector2() : written->second);
}

void WriteControl(std::string_view path, Vector2 value) {
    OnScreenValues()[std::string(path)] = value;
}

void ReleaseOnScreenControls() {
    OnScreenValues().clear();
}

InputBinding InputBinding::Keys(std::string_view up, std::string_view down, std::string_view left,
                                std::string_view right) {
    InputBinding binding;
    // Read relies on this order: up, down, left, right are indices 0 to 3.
    for (const auto key : {up, down, left, right}) binding.m_Paths.push_back(fmt::format("{}{}", KeyboardPrefix, key));
    return binding;
}

Vector2 InputBinding::Read() const {
    if (m_Paths.size() == 1) return ReadControl(m_Paths.front());
    const auto part = [this](size_t index) { return ReadControl(m_Paths[index]).x; };
    const Vector2 direction{part(3) - part(2), part(0) - part(1)};
    // Up and right together give (1, 1), shortened to about (0.71, 0.71), so diagonals are no
    // stronger. Opposite keys cancel to zero, which must not reach normalize, as it has no
    // direction.
    return direction == Vector2() ? direction : glm::normalize(direction);
}

InputAction::InputAction(std::string name, std::vector<InputBinding> bindings)
    : m_Name(std::move(name)), m_Bindings(std::move(bindings)) {}

void InputAction::Enable() {
    // A second call changes nothing, so an action is never listed, and notified, twice.
    if (std::exchange(m_IsEnabled, true)) return;
    EnabledActions().emplace_back(this);
}

void InputAction::Disable() {
    if (!std::exchange(m_IsEnabled, false)) return;
    std::erase(EnabledActions(), Ref(this));
    // Raises canceled only if the last announced value was not zero. The action is already off by
    // then, so handlers read its value as zero.
    Notify({});
}

Vector2 InputAction::Value() const {
    Vector2 value;
    if (!m_IsEnabled) return value;
    for (const InputBinding& binding : m_Bindings) value = Stronger(value, binding.Read());
    return value;
}

bool InputAction::IsPressed() const {
    // A trigger alone counts as pressed from a raw reading of about 0.575, as the dead zone is
    // taken off first.
    return glm::length(Value()) >= PressPoint;
}

void InputAction::Notify(Vector2 value) {
    // Stored before any handler runs, so a handler that disables the action is compared with the
    // new value. The values 0, 0.4, 0.7, 0 raise started and performed with 0.4, performed with
    // 0.7, then canceled.
    const Vector2 previous = std::exchange(m_NotifiedValue, value);
    if (value == previous) return;
    if (value == Vector2()) return canceled.Invoke(value);

    // A started handler may destroy this action; `self` is then null and `performed` is not
    // touched.
    const Ref<InputAction> self = this;
    if (previous == Vector2()) started.Invoke(value);
    if (self) performed.Invoke(value);
}

void InputAction::NotifyEnabledActions() {
    std::erase(EnabledActions(), nullptr);
    // Walks a copy, because handlers may enable or disable actions. One enabled meanwhile waits
    // for the next pass; one disabled meanwhile reads zero, which it has already announced.
    for (const Ref<InputAction>& action : std::vector(EnabledActions())) {
        if (action) action->Notify(action->Value());
    }
}

}  // namespace NORV
