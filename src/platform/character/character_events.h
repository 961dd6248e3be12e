#pragma once

#include <map>

#include "platform/scene/component.h"

namespace NORV {

class Ability;

/// Each event uses the fields it needs.
struct CharacterEventArgs {
    bool state = false;
    std::string text;
    bool isFromInput = false;
    Ref<Ability> ability;
};

/// The named events of one character: its clips' events, and those below.
///
///     CharacterEvents::Of(character).Register(CharacterEvent::Grounded, {this, &Steps::OnGrounded});
class CharacterEvents : public Component {
public:
    using Listener = Action<const CharacterEventArgs&>;

    /// The one on that object or above it; the object gets one when there is none.
    static CharacterEvents& Of(SceneObject& object);

    void Register(std::string_view name, const Listener& listener);
    void Unregister(std::string_view name, const Listener& listener);
    void Execute(std::string_view name, const CharacterEventArgs& arguments = {}) const;

private:
    std::map<std::string, Multicast<const CharacterEventArgs&>, std::less<>> m_Listeners;
};

namespace CharacterEvent {
/// `state`: on the ground.
inline constexpr char Grounded[] = "OnCharacterGrounded";
/// `state`: the player's input moves the character.
inline constexpr char EnableGameplayInput[] = "OnEnableGameplayInput";
/// `text`: the state's name.
inline constexpr char AnimatorStateEnter[] = "OnAnimatorStateEnter";
inline constexpr char AnimatorStateExit[] = "OnAnimatorStateExit";
/// `state`: started; `isFromInput`.
inline constexpr char AimAbilityStart[] = "OnAimAbilityStart";
/// `state`: started; `ability`.
inline constexpr char UseAbilityStart[] = "OnUseAbilityStart";
inline constexpr char FootPlaced[] = "OnAnimatorFootPlaced";
inline constexpr char Jumped[] = "OnAnimatorJump";
}  // namespace CharacterEvent

}  // namespace NORV
