/*
 * Declares one registration function for each area of the game, all taking the same driver, and
 * one function that calls them all. The definitions are spread over several source files, so this
 * header is what ties them together.
 */
#pragma once

#include <filesystem>

namespace NORV::Testing {

// A forward declaration is enough because the driver is only passed by reference here. A source
// file that calls the driver's methods includes driver/driver.h itself.
class Driver;

/// Calls each of the functions below.
void AddCommandsAndProbes(Driver& driver);

// Some of the registered commands keep a reference to the driver, those of AddPrisonProbes for
// example, so it must outlive them and stay where it is.
void AddBackendProbes(Driver& driver);
void AddPoliceTutorialProbes(Driver& driver);
void AddBasicCommands(Driver& driver);
void AddEconomyProbes(Driver& driver);
void AddGarageProbes(Driver& driver);
void AddWorkshopProbes(Driver& driver);
void AddDecalProbes(Driver& driver);
void AddDebugProbes(Driver& driver);
void AddDrivingProbes(Driver& driver);
void AddInterfaceCommands(Driver& driver);
void AddPictureCommands(Driver& driver);
/// Where "shot" and a failure write their pictures, unless a line names an absolute path.
void SetShotFolder(std::filesystem::path folder);
void AddKitGallery(Driver& driver);
void AddHudProbes(Driver& driver);
void AddMissionProbes(Driver& driver);
void AddCounterProbes(Driver& driver);
void AddCharacterProbes(Driver& driver);
void AddCoreProbes(Driver& driver);
void AddAdProbes(Driver& driver);
void AddChatProbes(Driver& driver);
void AddViewProbes(Driver& driver);
void AddWorldProbes(Driver& driver);
void AddOnlineCarProbes(Driver& driver);
void AddOnlineCarEffectsProbes(Driver& driver);
void AddServerCommands(Driver& driver);
void AddNetworkCharacterProbes(Driver& driver);
void AddOnlineProbes(Driver& driver);
void AddRoomServiceProbes(Driver& driver);
void AddWantedProbes(Driver& driver);
// Besides adding names to the driver, this subscribes to the activity feed.
void AddPrisonProbes(Driver& driver);
void AddChaseProbes(Driver& driver);
void AddPartyProbes(Driver& driver);
void AddSpeedCameraProbes(Driver& driver);
void AddVoiceProbes(Driver& driver);
void AddChallengeProbes(Driver& driver);
void AddTutorialProbes(Driver& driver);
void AddChallengeUiProbes(Driver& driver);

}  // namespace NORV::Testing
