#pragma once

#include <boost/describe/enum.hpp>

#include "core/data/scriptable_event.h"

namespace NORV::Velkor {

enum class HangoutState { Enter = 0, Hangout = 1, OnWindow = 2, OutOfWindow = 3, Exit = 4, ExitComplete = 5 };
BOOST_DESCRIBE_ENUM(HangoutState, Enter, Hangout, OnWindow, OutOfWindow, Exit, ExitComplete)

struct CharacterHangoutStatusChangedEventArgs {
    HangoutState hangoutState = HangoutState::Enter;
};
class CharacterHangoutStatusChangedEvent : public ScriptableEvent<CharacterHangoutStatusChangedEventArgs> {};

namespace Events {
/// True when the player takes the wheel, false when he gets out.
inline constexpr AssetKey<BoolScriptableEvent> DriveStatusChanged{"DriveStatusChanged"};
/// With the player's character, once it sits in its car.
inline constexpr AssetKey<ObjectScriptableEvent> CharacterSpawnComplete{"CharacterSpawnComplete"};
inline constexpr AssetKey<SimpleScriptableEvent> CharacterSettingsChanged{"CharacterSettingsChanged"};
/// With the id of the emote to play.
inline constexpr AssetKey<StringScriptableEvent> PlayCharacterEmote{"PlayCharacterEmote"};
/// With the text to show the player.
inline constexpr AssetKey<StringScriptableEvent> HangoutNotAllowed{"HangoutNotAllowed"};
}  // namespace Events

}  // namespace NORV::Velkor
