#pragma once

/// The objects that characters are made of before they are dressed.

namespace NORV {
class SceneObject;
}

namespace NORV::Velkor {

namespace CharacterTemplates {
inline constexpr char Garage[] = "Characters/Garage";
/// For the player. With its input switched off it also serves for characters that the game steers.
inline constexpr char Gameplay[] = "Characters/Gameplay";
/// For other players: it has no locomotion, and is moved and animated from outside.
inline constexpr char Npc[] = "Characters/Npc";
/// Dressed already.
inline constexpr char DisplayDriver[] = "Characters/Display Driver";
}  // namespace CharacterTemplates

void RegisterCharacterShells();

}  // namespace NORV::Velkor
