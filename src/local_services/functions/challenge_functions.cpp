#include "local_services/functions/challenge_functions.h"

#include "gameplay/missions/data/challenge_data.h"
#include "local_services/backend/earnings_governor.h"
#include "local_services/backend/player.h"
#include "local_services/backend/refusal.h"
#include "local_services/functions/register_functions.h"
#include "local_services/storage/database.h"
#include "platform/base/enum_names.h"

namespace NORV::LocalServices {
namespace {

using namespace Velkor;

constexpr const char* XpStatistic = "XP";

/// The wins owed are read-only data, so that the game sees at sign-in what it may claim, as it sees a penalty it owes.
/// A ledger kept before that, in server data, counts beside it until it is taken over.
ChallengeWinsOwed ReadWinsOwed(const Player& player) {
    ChallengeWinsOwed owed;
    for (const DataKind kind : {DataKind::ReadOnly, DataKind::Server}) {
        if (!player.Data(kind, Constant::ReadOnlyChallengeWinsOwed)) continue;
        for (const auto& [type, wins] : player.Read<ChallengeWinsOwed>(kind, Constant::ReadOnlyChallengeWinsOwed).wins)
            owed.wins[type] += wins;
    }
    return owed;
}

void WriteWinsOwed(Player& player, const ChallengeWinsOwed& owed) {
    player.RemoveData(DataKind::Server, Constant::ReadOnlyChallengeWinsOwed);
    if (owed.wins.empty()) return player.RemoveData(DataKind::ReadOnly, Constant::ReadOnlyChallengeWinsOwed);
    player.Write(DataKind::ReadOnly, Constant::ReadOnlyChallengeWinsOwed, owed);
}

}  // namespace

void TakeOverOldWinsOwed(Player player) {
    if (player.Data(DataKind::Server, Constant::ReadOnlyChallengeWinsOwed)) WriteWinsOwed(player, ReadWinsOwed(player));
}

namespace {

/// The amounts come from the title data, whatever the request says; only a win that a game server saw is paid.
GrantChallengeRewardsResult GrantChallengeRewards(FunctionCall& call, const GrantChallengeRewardsRequest& request) {
    const std::optional<ChallengeModeType> type = ParseEnum<ChallengeModeType>(request.challengeType);
    Require(type.has_value(), "Not a challenge type");
    ChallengeWinsOwed owed = ReadWinsOwed(call.player);
    int* wins = owed.wins.Find(request.challengeType);
    // The game claims the win that it saw; told that a server saw the other participant win, it claims it no more.
    const bool isLost =
        call.player.Read<std::string>(DataKind::Server, Constant::ServerDataChallengeLost) == request.challengeType;
    Require((wins && *wins > 0) || !isLost, Constant::ChallengeWonByRival);
    Require(wins && *wins > 0, "No challenge win of yours is waiting for its reward");
    if (--*wins == 0) owed.wins.erase(request.challengeType);
    WriteWinsOwed(call.player, owed);

    GrantChallengeRewardsResult result;
    const auto table =
        FromJsonTree<OrderedMap<std::string, ChallengeRewards>>(call.title.Data(Constant::TitleChallengeRewards));
    if (const ChallengeRewards* rewards = table.Find(request.challengeType)) {
        Payout payout;
        for (const Inventory& reward : rewards->rewards) payout[reward.itemId] += std::max(reward.count, 0);
        if (rewards->xp > 0) payout[XpStatistic] += rewards->xp;
        result.InventoryItems = EarningsGovernor::Pay(call.realm, call.player, Earning::RaceWin, payout).granted;
    }
    result.currentXp = call.player.Statistic(XpStatistic);
    call.player.AddStatistic(std::string(ChallengeStatisticName(*type)), 1);
    return result;
}

}  // namespace

void RecordChallengeWin(Database& database, const TitleContent& title, const std::string& winnerId,
                        const std::string& loserId, uint8_t challengeType) {
    if (challengeType > static_cast<uint8_t>(ChallengeModeType::RandomPoint)) return;
    const std::string typeName = EnumName(static_cast<ChallengeModeType>(challengeType));
    database.Transact([&] {
        const Realm realm{database, title, Clock::UtcNow()};
        std::optional<Player> winner = Player::Find(realm, winnerId);
        if (!winner) return;
        ChallengeWinsOwed owed = ReadWinsOwed(*winner);
        ++owed.wins[typeName];
        WriteWinsOwed(*winner, owed);
        if (std::optional<Player> loser = loserId.empty() ? std::nullopt : Player::Find(realm, loserId))
            loser->Write(DataKind::Server, Constant::ServerDataChallengeLost, typeName);
    });
}

bool CountChallengePlay(Database& database, const TitleContent& title, const std::string& challengerId,
                        const std::string& challengedId, uint8_t challengeType) {
    if (challengeType > static_cast<uint8_t>(ChallengeModeType::RandomPoint) || challengerId == challengedId)
        return false;
    const std::string typeName = EnumName(static_cast<ChallengeModeType>(challengeType));
    // The screens read the same settings, and offer no more.
    const Json& settings = title.GameSetting("challengeSettings");
    const auto config = settings.is_object() ? settings.find(typeName) : settings.end();
    const int limit = config != settings.end() && config->is_object() ? config->value("dailyPlayLimit", 0) : 0;
    bool isCounted = false;
    database.Transact([&] {
        const Realm realm{database, title, Clock::UtcNow()};
        const int64_t today = realm.now.ToLocalTime().Date().Ticks();
        std::vector<std::pair<Player, ChallengePlays>> participants;
        bool mayPlay = true;
        for (const std::string& id : {challengerId, challengedId}) {
            std::optional<Player> player = Player::Find(realm, id);
            if (!player) return;
            auto played = player->Read<ChallengePlays>(DataKind::Server, Constant::ServerDataChallengePlays);
            // A day counted on a clock ahead of time (the services once started on a wrong clock) is today's, and
            // is kept as today's, so that the next day begins afresh.
            if (played.day > today) {
                played.day = today;
                player->Write(DataKind::Server, Constant::ServerDataChallengePlays, played);
            }
            if (played.day != today) played = {.day = today};
            mayPlay = mayPlay && played.plays.ValueOr(typeName, 0) < limit;
            participants.emplace_back(*player, std::move(played));
        }
        if (!mayPlay) return;
        for (auto& [player, played] : participants) {
            ++played.plays[typeName];
            player.Write(DataKind::Server, Constant::ServerDataChallengePlays, played);
            // A loss is of the latest challenge only.
            player.RemoveData(DataKind::Server, Constant::ServerDataChallengeLost);
        }
        isCounted = true;
    });
    return isCounted;
}

void RegisterChallengeFunctions(CloudFunctions& functions) {
    functions.AddWrapped(Constant::FunctionGrantChallengeRewards, GrantChallengeRewards);
}

}  // namespace NORV::LocalServices
