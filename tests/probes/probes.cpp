/*
 * Registers the commands and probes of all areas with one driver, by calling each area's function
 * once. A new area needs a declaration in the header and a call here, since its names reach the
 * driver only through that call.
 */
#include "probes/probes.h"

namespace NORV::Testing {

// SetShotFolder, which the header also declares, is not called here: it takes a folder rather than
// the driver, and adds no command.
void AddCommandsAndProbes(Driver& driver) {
    AddBackendProbes(driver);
    AddTutorialProbes(driver);
    AddPoliceTutorialProbes(driver);
    AddEconomyProbes(driver);
    AddGarageProbes(driver);
    AddWorkshopProbes(driver);
    AddDecalProbes(driver);
    AddDebugProbes(driver);
    AddDrivingProbes(driver);
    AddBasicCommands(driver);
    AddInterfaceCommands(driver);
    AddPictureCommands(driver);
    AddKitGallery(driver);
    AddHudProbes(driver);
    AddMissionProbes(driver);
    AddCounterProbes(driver);
    AddCharacterProbes(driver);
    AddCoreProbes(driver);
    AddChatProbes(driver);
    AddViewProbes(driver);
    AddWorldProbes(driver);
    AddOnlineCarProbes(driver);
    AddOnlineCarEffectsProbes(driver);
    AddServerCommands(driver);
    AddNetworkCharacterProbes(driver);
    AddOnlineProbes(driver);
    AddRoomServiceProbes(driver);
    AddWantedProbes(driver);
    AddPrisonProbes(driver);
    AddChaseProbes(driver);
    AddPartyProbes(driver);
    AddSpeedCameraProbes(driver);
    AddVoiceProbes(driver);
    AddChallengeProbes(driver);
    AddAdProbes(driver);
    AddChallengeUiProbes(driver);
}

}  // namespace NORV::Testing
