#pragma once

/// The game's scenes, and the signals of start-up and of moving between the garage and play.

#include "core/data/scriptable_event.h"

namespace NORV::Velkor {

/// Keys of the catalogue.
namespace SceneKeys {
inline constexpr char Boot[] = "Boot";
inline constexpr char Initializer[] = "Initializer";
inline constexpr char Empty[] = "Empty";
inline constexpr char Debug[] = "Debug";
inline constexpr char Ban[] = "Ban";
/// In place of the boot scene when the phone has no room for the game's data.
inline constexpr char PhoneFull[] = "PhoneFull";
/// In place of the boot scene when the saved progress is damaged and cannot be read.
inline constexpr char ProgressDamaged[] = "ProgressDamaged";
inline constexpr char Garage[] = "Garage";
inline constexpr char GarageController[] = "GarageController";
inline constexpr char GameplayCommon[] = "GameplayCommon";
inline constexpr char GameplayController[] = "GameplayController";
inline constexpr char MultiplayerGameplayController[] = "MultiplayerGameplayController";
inline constexpr char CommonGameServerController[] = "CommonGameServerController";
inline constexpr char HighwayDefault[] = "HighwayDefault";
inline constexpr char HighwayLite[] = "HighwayLite";
inline constexpr char CityMap[] = "CityMap";
}  // namespace SceneKeys

namespace Events {

/// The player's data is complete. The first comes one frame before the second, which initialises the game.
inline constexpr AssetKey<SimpleScriptableEvent> GameDataPreInitialize{"GameDataPreInitialize"};
inline constexpr AssetKey<SimpleScriptableEvent> GameDataInitialized{"GameDataInitialized"};
/// The player last signed in on an earlier local date, or never.
inline constexpr AssetKey<SimpleScriptableEvent> DayComplete{"DayComplete"};
/// Whether the home view may open by itself.
inline constexpr AssetKey<BoolScriptableEvent> CanShowHomeView{"CanShowHomeView"};

/// Starts solo play on the selected map.
inline constexpr AssetKey<SimpleScriptableEvent> PlayGame{"PlayGame"};
inline constexpr AssetKey<SimpleScriptableEvent> ReturnToGarage{"ReturnToGarage"};
/// The garage stands and wants its car.
inline constexpr AssetKey<SimpleScriptableEvent> LoadGarageCar{"LoadGarageCar"};
inline constexpr AssetKey<SimpleScriptableEvent> SceneLoadingStart{"SceneLoadingStart"};
/// Raised by whoever has put the player's car into the new scene.
inline constexpr AssetKey<SimpleScriptableEvent> SceneLoadingComplete{"SceneLoadingComplete"};
/// While true, the loading screen ignores the two signals above.
inline constexpr AssetKey<BoolScriptableEvent> ToggleSceneLoadingFreeze{"ToggleSceneLoadingFreeze"};

}  // namespace Events
}  // namespace NORV::Velkor
