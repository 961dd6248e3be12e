#pragma once
/// The title-data record "RemoteSettings": the switches and limits that the operator can change without a new build.

#include "economy/data/inventory.h"
#include "gameplay/missions/data/challenge_data.h"
#include "platform/scene/data_asset.h"

namespace NORV::Velkor {

struct VersionSettings {
    /// "57.3": the platform's version and the store's.
    std::string GetCombinedVersion() const;

    int androidVersion = 0;
    int iosVersion = 0;
    int iapVersion = 0;
};
DECLARE_JSON(VersionSettings);

struct MaintenanceSettings {
    bool isUnderMaintenance = false;
    bool isGameplayUnderMaintenance = false;
    std::string maintenanceExpectedTime;
};
DECLARE_JSON(MaintenanceSettings);

struct GameSettings {
    bool canUseRelay = false;
    int maxDefaultPlayers = 0;
    int minEngineLevelToStream = 0;
    int maxAllowedChatCharacters = 0;
    int carRecallDelaySec = 0;
    int carRecallRange = 0;
    std::vector<std::string> AdminBackendIDList;
    std::vector<std::string> LiveOpsAdminBackendIDList;
    std::vector<std::string> DeveloperBackendIDList;
    OrderedMap<ChallengeModeType, ChallengeConfig> challengeSettings;
    int allowedTuningSessions = 0;
    std::vector<std::string> allowedSocialMediaDomains;
    int maxAdminBansPerDay = 0;
    int maxCharacterInTextDecal = 0;
    int newUserAdCooldown = 0;
    float daysToDeleteAccount = 0;
    int maxAllowedVoiceChatUsers = 0;
    int batchSizeForInventoryTransfer = 0;
    std::vector<int> gameServerRoomSize;
    int maxRoomLeaders = 0;
    int roomDeletionSec = 0;
    bool allowMultilineChat = false;
    int multiLineMaxLines = 0;
    OrderedMap<ItemRarity, int> missionRarityMapping;
    std::vector<std::string> celebrationEvents;
    int smartOfferTriggerLimit = 0;
    int drifterCarBodyExtraStrengthPercentage = 0;
    int drifterCarWheelBodyExtraStrengthPercentage = 0;
    int policeCarBodyExtraStrengthPercentage = 0;
    int policeCarWheelExtraStrengthPercentage = 0;
    bool enableNitroSystem = false;
    /// Every player counts as having finished the tutorials, and nothing of it is stored.
    bool disableTutorial = false;
    /// The daily-login calendar no longer opens by itself on arrival; the home screen's button still opens it.
    bool disableLoginRewardsOnArrival = false;
};
DECLARE_JSON(GameSettings);

struct VoiceChatSettings {
    bool enable3DVoiceChat = false;
    int audibleDistance = 0;
    int conversationalDistance = 0;
    float audioFadeIntensityByDistanceAudio = 0;
    int audioFadeModel = 0;
};
DECLARE_JSON(VoiceChatSettings);

struct APISettings {
    /// True makes the game keep the catalogue's pictures on the phone, as the image-data service lists them.
    bool disableBackendImageDownload = false;
    std::string getInventoryImagesApiUrl;
    std::string getImageByInventoryIdApiUrl;
    std::string decalUploadUrl;
    std::string decalUploadTexturePath;
    std::string windowDecalUploadTexturePath;
    int inventoryImageRequestBatch = 0;
    std::string getInventoryImagesApiUrlV2;
    std::string inventoryImageApiEndpoint;
    /// For the image-data service.
    std::string bearerToken;
};
DECLARE_JSON(APISettings);

struct RemoteSettings {
    VersionSettings versionSettings;
    MaintenanceSettings maintenanceSettings;
    GameSettings gameSettings;
    VoiceChatSettings voiceChatSettings;
    APISettings apiSettings;
};
DECLARE_JSON(RemoteSettings);

class RemoteSettingsData : public DataAsset {
public:
    /// This build's own numbers.
    VersionSettings localVersionSettings{.androidVersion = 1, .iosVersion = 1, .iapVersion = 1};
    /// Everything is off until a sign-in brings the title's settings.
    RemoteSettings remoteSettings;
};

}  // namespace NORV::Velkor
