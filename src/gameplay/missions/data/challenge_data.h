#pragma once
/// The records of one-on-one challenges that settings, sign-in and screens read.

#include <optional>
#include <string_view>

#include "backend/data/function_records.h"
#include "backend/data/player_tag_data.h"
#include "core/data/scriptable_data.h"
#include "economy/data/inventory.h"

namespace NORV::Velkor {

namespace Constant {
inline constexpr const char* FunctionGrantChallengeRewards = "Grant Challenge Rewards";
/// Title data: the rewards of a won challenge, by type name.
inline constexpr const char* TitleChallengeRewards = "ChallengeRewards";
/// Read-only data of a player: challenges that a game server saw him win, not yet paid. Server data before.
inline constexpr const char* ReadOnlyChallengeWinsOwed = "ChallengeWinsOwed";
/// Server data of a player: the challenges that a server started for him today.
inline constexpr const char* ServerDataChallengePlays = "ChallengePlays";
/// Server data of a player: the type of his latest challenge when a server saw the other participant win it, until his
/// next one starts or his game's claim of it is answered.
inline constexpr const char* ServerDataChallengeLost = "ChallengeLost";
/// The back-end's refusal of a claim for a challenge that a server saw the other participant win.
inline constexpr const char* ChallengeWonByRival = "A server saw your rival win this challenge";
/// The room property that lists the occupied challenge slots, on the room service.
inline constexpr const char* ChallengeModeDataRoomProperty = "ChallengeModeData";
/// The cause of a win by the other player's leaving.
inline constexpr const char* WinCauseOpponentDisconnect = "OpponentDisconnect";
}  // namespace Constant

enum class ChallengeModeType { StreetRace = 0, ClimbingChallenge = 1, DriftPoint = 2, RandomPoint = 3 };
BOOST_DESCRIBE_ENUM(ChallengeModeType, StreetRace, ClimbingChallenge, DriftPoint, RandomPoint)

struct ChallengeConfig {
    bool enabled = false;
    int dailyPlayLimit = 0;
};
DECLARE_JSON(ChallengeConfig);

/// How many challenges of each type the player has started today.
class ChallengeCountersData : public BaseScriptableData<OrderedMap<ChallengeModeType, int>> {};

struct ChallengeRewards {
    std::vector<Inventory> rewards;
    int xp = 0;
};
DECLARE_JSON(ChallengeRewards);

/// By the name of the challenge type.
class ChallengeRewardsData : public BaseScriptableData<OrderedMap<std::string, ChallengeRewards>> {};

/// The name under which a won challenge of that type counts on the leaderboards; empty for an unknown type.
std::string_view ChallengeStatisticName(ChallengeModeType type);

/// Who holds a challenge slot.
struct ChallengeModeNetworkData {
    int slotId = 0;
    ChallengeModeType challengeModeType = ChallengeModeType::StreetRace;
    /// The challenger, then the challenged.
    std::vector<std::string> participantId;
    /// When the countdown begins, in network seconds.
    double startTime = 0;
    /// Shared by both participants, from the game server's start notice; 0 on the room service.
    int networkSeed = 0;

    bool operator==(const ChallengeModeNetworkData&) const = default;

    /// The room property's form: little-endian numbers and length-prefixed texts, one entry per occupied slot.
    /// `networkSeed` does not travel.
    static std::string SerializeChallengeModeNetworkData(const OrderedMap<int, ChallengeModeNetworkData>& slots);
    /// Nothing for a blob that is cut short, carries a negative count or announces more than it holds.
    static std::optional<OrderedMap<int, ChallengeModeNetworkData>> DeserializeChallengeModeNetworkData(
        std::string_view bytes);
};

/// A challenge that one player put to another, as the challenged player accepts it.
struct ChallengeModeRequestConfig {
    ChallengeModeType challengeModeType = ChallengeModeType::StreetRace;
    /// Back-end ids: the challenger, then the challenged.
    std::vector<std::string> participantId;

    bool operator==(const ChallengeModeRequestConfig&) const = default;

    std::string ToByteArray() const;
    /// Nothing for a blob that is cut short, carries a negative count or announces more than it holds.
    static std::optional<ChallengeModeRequestConfig> FromByteArray(std::string_view bytes);
};
DECLARE_JSON(ChallengeModeRequestConfig);

/// A screen asks to challenge a player.
struct ChallengePlayerArgs {
    /// Back-end id.
    std::string playerId;
    ChallengeModeType challengeModeType = ChallengeModeType::StreetRace;
    /// The other side accepts without being asked.
    bool autoStartChallenge = false;
};

/// A challenge that waits for the player's answer.
struct IncomingChallengeArgs {
    ChallengeModeType challengeModeType = ChallengeModeType::StreetRace;
    /// The challenger.
    OnlineUserModel onlineUserModel;
};

/// Two other players started a challenge.
struct ChallengeStartedViewArgs {
    std::string opponentNameOne;
    std::string opponentNameTwo;
    ChallengeModeType challengeType = ChallengeModeType::StreetRace;
};

/// Sent by the winner; the server pays only a win that a game server saw.
struct GrantChallengeRewardsRequest {
    std::string challengeType;
    std::string statisticName;
    std::vector<Inventory> inventoryItems;
    int xp = 0;
};
DECLARE_JSON(GrantChallengeRewardsRequest);

struct GrantChallengeRewardsResult : BackendCommonFunctionResult {
    std::vector<InventoryItem> InventoryItems;
    /// The player's experience with the win's, for the game to show at once.
    int currentXp = 0;
};
DECLARE_JSON(GrantChallengeRewardsResult);

/// Read-only data: the wins that a game server saw and that are not paid yet, by challenge type name. The game claims
/// them at sign-in.
struct ChallengeWinsOwed {
    OrderedMap<std::string, int> wins;
};
DECLARE_JSON(ChallengeWinsOwed);

/// Server data: the challenges that a server started for the player on one day, by challenge type name.
struct ChallengePlays {
    /// The day's first moment on the server's clock, in its own time zone, as ticks.
    int64_t day = 0;
    OrderedMap<std::string, int> plays;
};
DECLARE_JSON(ChallengePlays);

struct ChallengeParticipantsData {
    OnlineUserModel ownUserModel;
    OnlineUserModel opponentUserModel;
    std::string ownCarName;
    std::string opponentCarName;
    ChallengeModeType challengeModeType = ChallengeModeType::StreetRace;
    /// Seconds from the start to the end.
    double challengeCompleteTime = 0;
    bool isChallengeDataAlreadyAssigned = false;
};

struct CurrentChallengeStats {
    /// Back-end id: the entry's values and the own row's colour follow it, as two players may show the same name.
    std::string playerId;
    std::string playerName;
    int driftPoints = 0;
    /// Towards the target, from 0 to 1.
    float distanceCovered = 0;
    bool showProgress = false;
};

}  // namespace NORV::Velkor
