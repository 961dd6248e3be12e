/*
 * Lists the fields that each settings record exchanges with JSON, and joins two of the version
 * numbers into one text. RemoteSettings nests the other five records, so one read of it fills them
 * all. No field is given another name here, so renaming a member also changes the key it is read
 * from.
 */
#include "backend/data/remote_settings.h"

#include "platform/base/json_record.h"

namespace NORV::Velkor {

DEFINE_JSON(VersionSettings, (), (androidVersion, iosVersion, iapVersion));
DEFINE_JSON(MaintenanceSettings, (), (isUnderMaintenance, isGameplayUnderMaintenance, maintenanceExpectedTime));
// A new setting needs both a member in GameSettings and its name in this list; without the latter
// it keeps its default whatever the operator sends.
DEFINE_JSON(GameSettings, (),
            (canUseRelay, maxDefaultPlayers, minEngineLevelToStream, maxAllowedChatCharacters, carRecallDelaySec,
             carRecallRange, AdminBackendIDList, LiveOpsAdminBackendIDList, DeveloperBackendIDList, challengeSettings,
             allowedTuningSessions, allowedSocialMediaDomains, maxAdminBansPerDay, maxCharacterInTextDecal,
             newUserAdCooldown, daysToDeleteAccount, maxAllowedVoiceChatUsers, batchSizeForInventoryTransfer,
             gameServerRoomSize, maxRoomLeaders, roomDeletionSec, allowMultilineChat, multiLineMaxLines,
             missionRarityMapping, celebrationEvents, smartOfferTriggerLimit, drifterCarBodyExtraStrengthPercentage,
             drifterCarWheelBodyExtraStrengthPercentage, policeCarBodyExtraStrengthPercentage,
             policeCarWheelExtraStrengthPercentage, enableNitroSystem, disableTutorial, disableLoginRewardsOnArrival));
DEFINE_JSON(VoiceChatSettings, (),
            (enable3DVoiceChat, audibleDistance, conversationalDistance, audioFadeIntensityByDistanceAudio,
             audioFadeModel));
DEFINE_JSON(APISettings, (),
            (disableBackendImageDownload, getInventoryImagesApiUrl, getImageByInventoryIdApiUrl, decalUploadUrl,
             decalUploadTexturePath, windowDecalUploadTexturePath, inventoryImageRequestBatch,
             getInventoryImagesApiUrlV2, inventoryImageApiEndpoint, bearerToken));
DEFINE_JSON(RemoteSettings, (), (versionSettings, maintenanceSettings, gameSettings, voiceChatSettings, apiSettings));

std::string VersionSettings::GetCombinedVersion() const {
    // For example, 57 and 3 give "57.3". Compare the result for equality only, since as text
    // "57.10" sorts before "57.3".
    return std::to_string(androidVersion) + "." + std::to_string(iapVersion);
}

}  // namespace NORV::Velkor
