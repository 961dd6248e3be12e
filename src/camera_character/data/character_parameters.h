#pragma once

/// The names that the characters' code and their animator controllers share.

#include "platform/character/character_animation.h"

namespace NORV::Velkor {

namespace AnimatorParameters {
using namespace CharacterParameter;
inline constexpr AnimatorId Driving{"Driving"};
/// 1 while the left foot is down, 0 while the right one is.
inline constexpr AnimatorId LegIndex{"LegIndex"};
/// 1 while the character is under arrest.
inline constexpr AnimatorId ConcurrentAbilityIndex{"ConcurrentAbilityIndex"};
inline constexpr AnimatorId EmotePlay{"EmotePlay"};
inline constexpr AnimatorId EmoteLayerIndex{"EmoteLayerIndex"};
/// How firmly the rig holds the chest and the right and left hand during an emote.
inline constexpr AnimatorId SpineWeight{"SpineWeight"};
inline constexpr AnimatorId RHWeight{"RHWeight"};
inline constexpr AnimatorId LHWeight{"LHWeight"};
}  // namespace AnimatorParameters

/// Values of "AbilityIndex", beside those of the stock abilities.
namespace GameAbilityIndex {
inline constexpr int VehicleDrive = 14;
inline constexpr int VehicleHangout = 15;
inline constexpr int PoliceArrest = 16;
/// Of the display driver, which has no abilities.
inline constexpr int DriverDance = 1;
}  // namespace GameAbilityIndex

namespace AnimationEvents {
inline constexpr char EnteredVehicle[] = "OnAnimatorEnteredVehicle";
inline constexpr char ExitedVehicle[] = "OnAnimatorExitedVehicle";
inline constexpr char EmoteEnd[] = "OnAnimatorEmoteEnd";
inline constexpr char DanceEnd[] = "DanceEnd";
}  // namespace AnimationEvents

namespace AnimatorStates {
inline constexpr char VehicleDrive[] = "VehicleDrive";
inline constexpr char VehicleHangout[] = "VehicleHangout";
}  // namespace AnimatorStates

namespace CharacterLayers {
inline constexpr char Character[] = "Character";
inline constexpr char SubCharacter[] = "SubCharacter";
}  // namespace CharacterLayers

}  // namespace NORV::Velkor
