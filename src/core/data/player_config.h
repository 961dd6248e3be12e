#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backend/data/player_tag_data.h"
#include "backend/data/profile_type.h"
#include "core/data/date_time_serialized.h"
#include "core/data/scriptable_data.h"

namespace NORV::Velkor {

struct JoinedGameServerRoom;
struct OwnGameServerRoom;

/// The signed-in player's record, filled from the login and kept current by the managers.
struct PlayerConfig {
    static constexpr char PlayerNameKey[] = "PlayerName";
    static constexpr char PlayerBackendIDKey[] = "PlayerBackendID";
    static constexpr char TotalOfflinePlayKey[] = "TotalOfflinePlayKey";
    static constexpr char TotalOnlinePlayKey[] = "TotalOnlinePlayKey";

    // These read and write the preferences, not the fields below, so they are known before a sign-in.
    static std::string PlayerName();
    static void SetPlayerName(std::string_view name);
    static std::string PlayerBackendID();
    static void SetPlayerBackendID(std::string_view id);
    static uint32_t TotalOfflinePlaySinceLastLevelUpdate();
    static void SetTotalOfflinePlaySinceLastLevelUpdate(uint32_t total);
    static uint32_t TotalOnlinePlaySinceLastLevelUpdate();
    static void SetTotalOnlinePlaySinceLastLevelUpdate(uint32_t total);

    ProfileType loginProfileType = ProfileType::None;
    std::string playerName;
    std::string playerBackendId;
    int currentXp = 0;
    int currentLevel = 0;
    /// Of failed engine upgrades.
    int failStacks = 0;
    /// Seconds; whoever reads it resets it.
    int timeSpendInGamePlay = 0;
    std::string profileAvatarUrl;
    int accountAgeInDays = 0;
    int numberOfTimeNameChanged = 0;
    bool isTutorialCompleted = false;
    PlayerTagData playerTagData;
    std::shared_ptr<OwnGameServerRoom> ownGameServerRoom;
    std::shared_ptr<JoinedGameServerRoom> joinedGameServerRoom;
    DateTimeSerialized lastLevelUpdateDateTime;
    bool isATTDone = false;
    bool isConsentDone = false;
    bool isConsentAllowed = false;
    std::string pushToken;
};

class PlayerConfigScriptableData : public BaseScriptableData<PlayerConfig> {
public:
    /// Kept on a developer's device.
    static constexpr char DeveloperPreferenceKey[] = "PlayerIsDeveloper";

    /// By the title's list of developers; while there is no list, by the last answer that one gave.
    bool IsDeveloper() const;
};

}  // namespace NORV::Velkor
