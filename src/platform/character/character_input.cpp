/*
 * Gathers keyboard and pad into one bit for each button and a few axes, then passes them to the
 * locomotion. CharacterInput has the lower execution order, so the handler sees this frame's
 * buttons. The handler writes the movement to `rawInput` and then starts and stops the abilities
 * whose button asks for it.
 */
#include "platform/character/character_input.h"

#include "platform/character/character_events.h"
#include "platform/character/character_locomotion.h"
#include "platform/input/input.h"
#include "platform/input/input_action.h"

namespace NORV {
namespace {

struct ButtonBinding {
    std::string_view name, key, padButton;
};

constexpr std::array ButtonBindings{
    ButtonBinding{CharacterButton::Jump, "<Keyboard>/space", "<Gamepad>/buttonSouth"},
    ButtonBinding{CharacterButton::Crouch, "<Keyboard>/leftControl", "<Gamepad>/buttonEast"},
    ButtonBinding{CharacterButton::ChangeSpeeds, "<Keyboard>/leftShift", "<Gamepad>/leftStickPress"},
    ButtonBinding{CharacterButton::Action, "<Keyboard>/e", "<Gamepad>/buttonNorth"},
};

// A button's bit is its place in the table: Crouch, the second, gives 2. An unknown name gives 0,
// so all button queries answer false for it.
unsigned BitOf(std::string_view name) {
    const auto found = std::ranges::find(ButtonBindings, name, &ButtonBinding::name);
    return found == ButtonBindings.end() ? 0 : 1u << (found - ButtonBindings.begin());
}

Vector2 ReadMovement() {
    const Vector2 keys(Input::KeyAxis(Key::A, Key::D) + Input::KeyAxis(Key::Left, Key::Right),
                       Input::KeyAxis(Key::S, Key::W) + Input::KeyAxis(Key::Down, Key::Up));
    // Letters, arrows and stick add up, so the sum is cut to length 1. This also keeps diagonals
    // from being faster: (1, 1) becomes about (0.71, 0.71).
    return ClampLength(keys + ReadControl("<Gamepad>/leftStick"), 1);
}

Vector2 ReadLook() {
    constexpr Vector2 UnitsPerSecond{45, 25};
    // A stick gives a rate, so it is multiplied by the frame's time: full tilt at 60 frames per
    // second is 45 / 60 = 0.75 units sideways. Unscaled time keeps the view turning at the same
    // rate when the game's time is slowed.
    return ReadControl("<Gamepad>/rightStick") * UnitsPerSecond * Time::UnscaledDelta();
}

}  // namespace

void CharacterInput::OnFrame() {
    // Must come before the loop, which fills m_Held anew. A press or release therefore shows for
    // one frame.
    m_HeldBefore = std::exchange(m_Held, 0);
    for (const ButtonBinding& binding : ButtonBindings) {
        // Key and pad share a bit, so going from one to the other without a gap is not a new
        // press.
        if (ReadControl(binding.key).x > 0 || ReadControl(binding.padButton).x > 0) m_Held |= BitOf(binding.name);
    }
}

bool CharacterInput::GetButtonDownInternal(std::string_view name) {
    return m_Held & ~m_HeldBefore & BitOf(name);
}

bool CharacterInput::GetButtonUpInternal(std::string_view name) {
    return ~m_Held & m_HeldBefore & BitOf(name);
}

bool CharacterInput::GetButtonInternal(std::string_view name) {
    return m_Held & BitOf(name);
}

float CharacterInput::GetAxisInternal(std::string_view name) {
    if (name == CharacterAxis::Horizontal) return ReadMovement().x;
    if (name == CharacterAxis::Vertical) return ReadMovement().y;
    if (name == CharacterAxis::LookX) return ReadLook().x;
    return name == CharacterAxis::LookY ? ReadLook().y : 0;
}

void LocomotionInputHandler::OnCreate() {
    m_Locomotion = GetComponent<CharacterLocomotion>();
    const auto onEnableInput = [this](const CharacterEventArgs& event) {
        m_IsGameplayInputEnabled = event.state;
        // OnFrame stops writing once input is off, so the last value would otherwise keep the
        // character walking.
        m_Locomotion->rawInput = {};
    };
    CharacterEvents::Of(Object()).Register(CharacterEvent::EnableGameplayInput, {this, onEnableInput});
}

void LocomotionInputHandler::OnDisable() {
    if (m_Locomotion) m_Locomotion->rawInput = {};
}

void LocomotionInputHandler::OnFrame() {
    const Ref<CharacterInput> input = m_PlayerInput ? m_PlayerInput : GetComponent<CharacterInput>();
    if (!input || !m_IsGameplayInputEnabled) return;
    m_Locomotion->rawInput = {input->GetAxis(CharacterAxis::Horizontal), input->GetAxis(CharacterAxis::Vertical)};
    HandleButtons(*input);
}

void LocomotionInputHandler::HandleButtons(CharacterInput& input) {
    // A press serves one ability: the one that gets a character out of a car must not get it into the next.
    std::string_view usedButton;
    // A list of its own, because starting or stopping an ability may change the locomotion's. The
    // null checks below pass over any that have gone meanwhile.
    const std::vector<Ref<Ability>> abilities = m_Locomotion->Abilities();
    for (const Ref<Ability>& ability : abilities) {
        if (!ability || !ability->IsActive()) continue;
        if (ability->stopType == AbilityStopType::ButtonToggle && input.GetButtonDown(ability->inputName)) {
            // The button counts as used even if the ability refuses to stop.
            usedButton = ability->inputName;
            ability->StopAbility();
        } else if (ability->stopType == AbilityStopType::ButtonReleased && !input.GetButton(ability->inputName)) {
            ability->StopAbility();
        }
    }
    for (const Ref<Ability>& ability : abilities) {
        if (!ability || ability->IsActive() || ability->inputName == usedButton) continue;
        const bool isAsked =
            (ability->startType == AbilityStartType::ButtonDown && input.GetButtonDown(ability->inputName)) ||
            (ability->startType == AbilityStartType::ButtonHeld && input.GetButton(ability->inputName));
        // A refused start leaves the press to the next ability in order of priority.
        if (isAsked && ability->StartAbility()) usedButton = ability->inputName;
    }
}

}  // namespace NORV
