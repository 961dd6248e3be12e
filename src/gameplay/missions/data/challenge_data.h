#pragma once
/// The records of one-on-one challenges that settings, sign-in and screens read.

#include "backend/data/player_tag_data.h"
#include "core/data/scriptable_data.h"
#include "economy/data/inventory.h"

namespace NORV::Velkor {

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

/// Who holds a challenge slot.
struct ChallengeModeNetworkData {
    int slotId = 0;
    ChallengeModeType challengeModeType = ChallengeModeType::StreetRace;
    /// The challenger, then the challenged.
    std::vector<std::string> participantId;
    /// When the countdown begins, in network seconds.
    double startTime = 0;
    int networkSeed = 0;
};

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
    std::string playerName;
    int driftPoints = 0;
    /// Towards the target, from 0 to 1.
    float distanceCovered = 0;
    bool showProgress = false;
};

}  // namespace NORV::Velkor
