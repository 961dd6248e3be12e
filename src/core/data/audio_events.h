#pragma once

#include "core/data/scriptable_event.h"

namespace NORV::Velkor {

/// The moods of the menu music.
namespace GameMusicType {
inline constexpr int Home = 0;
inline constexpr int EngineUpgrade = 1;
inline constexpr int Customisation = 2;
inline constexpr int CareerProgress = 3;
}  // namespace GameMusicType

namespace Events {
/// With a GameMusicType.
inline constexpr AssetKey<IntScriptableEvent> ChangeGameMusic{"ChangeGameMusic"};
/// True when the player's character goes indoors.
inline constexpr AssetKey<BoolScriptableEvent> CharacterIndoorStateChange{"CharacterIndoorStateChange"};
}  // namespace Events

namespace GameSounds {
inline constexpr char MenuMusic[] = "event:/Music/Menu";
inline constexpr char ChaseMusic[] = "event:/Music/Chase";
inline constexpr char Ambience[] = "event:/Ambience/Desert";
inline constexpr char MetroTrain[] = "event:/Ambience/Metro Train";
inline constexpr char IndoorSnapshot[] = "snapshot:/Indoor";
/// Its "Enum Value" is 0 for opening and 1 for closing.
inline constexpr char JailSlideGate[] = "event:/World/Jail Slide Gate";
inline constexpr char GameplayBank[] = "Gameplay";
}  // namespace GameSounds

}  // namespace NORV::Velkor
