#pragma once

/// The tutorial's own pieces of the city: its cut sequences, the route of the first police chase to the drifters'
/// safe house, and the police driver's navigation along it.

namespace NORV::Velkor {

namespace TutorialKeys {
/// Around the player on foot beside the tutorial car; its picture lets the loading screen go.
inline constexpr char CityArrival[] = "Tutorial/CityArrival";
/// The police car behind the player, lights and siren on.
inline constexpr char PoliceShowcase[] = "Tutorial/PoliceShowcase";
/// The car rolls in at the safe house.
inline constexpr char SafeHouseArrival[] = "Tutorial/SafeHouseArrival";
/// The player's car and the police car on their recorded drives.
inline constexpr char SafeHouseChase[] = "Tutorial/SafeHouseChase";
/// The player's car, held where the first drift lesson ended, seen from outside while the voice speaks.
inline constexpr char FirstDriftFilm[] = "Tutorial/FirstDriftFilm";
/// The crowd watches the player's car on its recorded run.
inline constexpr char CrowdDrift[] = "Tutorial/CrowdDrift";
/// Two route points; the second is the safe house's gate.
inline constexpr char ChaseRoute[] = "Tutorial/ChaseRoute";
/// A scene.
inline constexpr char ChaseNavigation[] = "Tutorial/ChaseNavigation";
/// A scene: spectators along the drift square.
inline constexpr char Crowd[] = "Tutorial/Crowd";
}  // namespace TutorialKeys

void RegisterTutorialScenes();

}  // namespace NORV::Velkor
