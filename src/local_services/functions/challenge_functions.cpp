#include "local_services/functions/challenge_functions.h"

#include "gameplay/missions/data/challenge_data.h"
#include "local_services/backend/player.h"
#include "local_services/backend/refusal.h"
#include "local_services/functions/register_functions.h"
#include "local_services/storage/database.h"
#include "platform/base/enum_names.h"

namespace NORV::LocalServices {
namespace {

using namespace Velkor;

constexpr const char* XpStatistic = "XP";

/// The amounts come from the title data, whatever the request says; only a win that a game server saw is paid.
GrantChallengeRewardsResult GrantChallengeRewards(FunctionCall& call, const GrantChallengeRewardsRequest& request) {
    const std::optional<ChallengeModeType> type = ParseEnum<ChallengeModeType>(request.challengeType);
    Require(type.has_value(), "Not a challenge type");
    auto owed = call.player.Read<ChallengeWinsOwed>(DataKind::Server, Constant::ServerDataChallengeWinsOwed);
    int* wins = owed.wins.Find(request.challengeType);
    Require(wins && *wins > 0, "No challenge win of yours is waiting for its reward");
    if (--*wins == 0) owed.wins.erase(request.challengeType);
    call.player.Write(DataKind::Server, Constant::ServerDataChallengeWinsOwed, owed);

    GrantChallengeRewardsResult result;
    const auto table =
        FromJsonTree<OrderedMap<std::string, ChallengeRewards>>(call.title.Data(Constant::TitleChallengeRewards));
    if (const ChallengeRewards* rewards = table.Find(request.challengeType)) {
        for (const Inventory& reward : rewards->rewards) {
            if (reward.count > 0)
                std::ranges::move(call.player.Grant(reward.itemId, reward.count),
                                  std::back_inserter(result.InventoryItems));
        }
        if (rewards->xp > 0) call.player.AddStatistic(XpStatistic, rewards->xp);
    }
    call.player.AddStatistic(std::string(ChallengeStatisticName(*type)), 1);
    return result;
}

}  // namespace

void RecordChallengeWin(Database& database, const TitleContent& title, const std::string& winnerId,
                        uint8_t challengeType) {
    if (challengeType > static_cast<uint8_t>(ChallengeModeType::RandomPoint)) return;
    const std::string typeName = EnumName(static_cast<ChallengeModeType>(challengeType));
    database.Transact([&] {
        const Realm realm{database, title, Clock::UtcNow()};
        std::optional<Player> winner = Player::Find(realm, winnerId);
        if (!winner) return;
        auto owed = winner->Read<ChallengeWinsOwed>(DataKind::Server, Constant::ServerDataChallengeWinsOwed);
        ++owed.wins[typeName];
        winner->Write(DataKind::Server, Constant::ServerDataChallengeWinsOwed, owed);
    });
}

void RegisterChallengeFunctions(CloudFunctions& functions) {
    functions.AddWrapped(Constant::FunctionGrantChallengeRewards, GrantChallengeRewards);
}

}  // namespace NORV::LocalServices
