#include "local_services/functions/wanted_functions.h"

#include "gameplay/career/data/jail_functions.h"
#include "gameplay/career/data/wanted_system_data.h"
#include "local_services/backend/earnings_governor.h"
#include "local_services/backend/player.h"
#include "local_services/functions/jail_functions.h"
#include "local_services/functions/register_functions.h"
#include "local_services/realtime/connection.h"
#include "local_services/storage/database.h"
#include "online/data/wanted_functions.h"
#include "realtime/data/wanted_records.h"

#include <limits>

namespace NORV::LocalServices {
namespace {

using namespace Velkor;

constexpr const char* TitleWantedSystem = "WantedSystem";

/// The police career's busted reward, as far as the bound of an officer's chases allows; the rest waits for its room.
Earned GrantBustedReward(const Realm& realm, Player& officer) {
    Payout reward;
    for (const InventoryItem& item : realm.title.Read<WantedSystemConfig>(TitleWantedSystem).policeConfig.bustedRewards)
        reward[item.Id] += item.Amount.value_or(1);
    return EarningsGovernor::Pay(realm, officer, Earning::Chase, reward);
}

/// Only an arrest that the game server saw earns a reward, and each earns one.
ClaimBustedRewardsResult ClaimBustedReward(FunctionCall& call, const ClaimBustedRewardsRequest&) {
    auto owed = call.player.Read<BustedRewardsOwed>(DataKind::Server, Constant::ServerDataBustedRewardsOwed);
    Require(owed.count > 0, "No arrest of yours is waiting for its reward");
    if (--owed.count == 0) {
        call.player.RemoveData(DataKind::Server, Constant::ServerDataBustedRewardsOwed);
    } else {
        call.player.Write(DataKind::Server, Constant::ServerDataBustedRewardsOwed, owed);
    }

    Earned earned = GrantBustedReward(call.realm, call.player);
    ClaimBustedRewardsResult result;
    result.claimedItems = std::move(earned.granted);
    for (const auto& [itemId, amount] : earned.owed) {
        const int held = static_cast<int>(std::min<std::int64_t>(amount, std::numeric_limits<int>::max()));
        result.heldItems.push_back({.Id = itemId, .Amount = held});
    }
    return result;
}

}  // namespace

namespace {

/// No stored time of the drifter's chases lies after now: one written on a clock ahead of time is taken as written now,
/// so that what it holds him from (the sentence's length after an arrest that he owes or a penalty for leaving, the
/// pace of chases that pay) lasts its own length from now, as a sentence does. The records are kept so.
void HoldChasesToNow(Player& drifter, const TitleContent& title, DateTime now) {
    HoldSentenceToNow(drifter, title, now);
    auto arrests = drifter.Read<WantedArrestsOwed>(DataKind::Server, Constant::ServerDataWantedArrestsOwed);
    if (arrests.count > 0 && arrests.lastAtTicks > now.Ticks()) {
        arrests.lastAtTicks = now.Ticks();
        drifter.Write(DataKind::Server, Constant::ServerDataWantedArrestsOwed, arrests);
    }
    if (drifter.Data(DataKind::ReadOnly, Constant::DrifterPenaltyKey)) {
        auto penalty = drifter.Read<WantedDisconnectedState>(DataKind::ReadOnly, Constant::DrifterPenaltyKey);
        if (penalty.at > now.ToUnixSeconds()) {
            penalty.at = now.ToUnixSeconds();
            drifter.Write(DataKind::ReadOnly, Constant::DrifterPenaltyKey, penalty);
        }
    }
    auto paid = drifter.Read<ChasePaid>(DataKind::Server, Constant::ServerDataChasePaid);
    if (paid.atTicks > now.Ticks() || paid.sentOffAtTicks > now.Ticks()) {
        paid.atTicks = std::min(paid.atTicks, now.Ticks());
        paid.sentOffAtTicks = std::min(paid.sentOffAtTicks, now.Ticks());
        drifter.Write(DataKind::Server, Constant::ServerDataChasePaid, paid);
    }
}

/// Until when the drifter is in no chase that honest play could run, or nothing when he is free: in jail, or with an
/// arrest or a penalty given him less than a sentence's length ago that he has not begun to serve, his game would have
/// him in a cell.
std::optional<DateTime> OffTheRoadUntil(const Player& drifter, const TitleContent& title, DateTime now,
                                        TimeSpan sentence) {
    std::optional<DateTime> until;
    const auto holdTill = [&](DateTime end) {
        if (now < end && (!until || *until < end)) until = end;
    };
    if (const std::optional<DateTime> release = ReleaseOf(drifter, title)) holdTill(*release);
    const auto arrests = drifter.Read<WantedArrestsOwed>(DataKind::Server, Constant::ServerDataWantedArrestsOwed);
    if (arrests.count > 0) holdTill(DateTime(arrests.lastAtTicks) + sentence);
    if (drifter.Data(DataKind::ReadOnly, Constant::DrifterPenaltyKey)) {
        const auto penalty = drifter.Read<WantedDisconnectedState>(DataKind::ReadOnly, Constant::DrifterPenaltyKey);
        holdTill(DateTime::FromUnixSeconds(penalty.at) + sentence);
    }
    return until;
}

bool IsOnTheRoad(const Player& drifter, const TitleContent& title, DateTime now, TimeSpan sentence) {
    return !OffTheRoadUntil(drifter, title, now, sentence);
}

/// A drifter's chases that end without sentencing him pay at most once in a sentence's length, whoever the officers
/// are: honestly he would serve that long after the chase, arrested or only frozen, before the next could begin. The
/// shares of one chase are one pay.
bool IsPaceFree(const Player& drifter, DateTime now, TimeSpan sentence) {
    const auto paid = drifter.Read<ChasePaid>(DataKind::Server, Constant::ServerDataChasePaid);
    return paid.atTicks == 0 || now >= DateTime(paid.atTicks) + sentence;
}

/// A chase that ends as somebody else sends the drifter off pays its officers as his leaving would, whatever freeze
/// paid before it, but sentences nobody: so it pays at most once in a sentence's length by itself, and a game's owner
/// who sends off each drifter whom his officer rammed once is paid no oftener than a leave that sentenced the drifter
/// would pay him.
bool IsSentOffPaceFree(const Player& drifter, DateTime now, TimeSpan sentence) {
    const auto paid = drifter.Read<ChasePaid>(DataKind::Server, Constant::ServerDataChasePaid);
    return paid.sentOffAtTicks == 0 || now >= DateTime(paid.sentOffAtTicks) + sentence;
}

}  // namespace

void SettleChase(Database& database, const TitleContent& title, const ChaseOutcome& outcome) {
    database.Transact([&] {
        const Realm realm{database, title, Clock::UtcNow()};
        const TimeSpan sentence = SentenceLength(title);
        std::optional<Player> drifter = Player::Find(realm, outcome.drifterId);
        if (drifter) HoldChasesToNow(*drifter, title, realm.now);
        // Judged before this chase's own sentence is written. An arrest, or a leave that earns the drifter his penalty,
        // sentences him as honest play would, and pays whatever chase before it paid: a ring's freeze that it let go
        // takes no arrest from an honest officer. Nothing pays again until that sentence is past. A drifter sent off
        // chose no leaving: he owes nothing and is held to nothing, while its officers are paid as for his leaving, at
        // that end's own pace.
        const bool sentences = outcome.reason == RealtimeMultiplayer::ChaseEnd::Arrested ||
                               outcome.reason == RealtimeMultiplayer::ChaseEnd::Disconnected;
        const bool isSentOff = outcome.reason == RealtimeMultiplayer::ChaseEnd::SentOff;
        const auto isInPace = [&] {
            if (sentences) return true;
            return isSentOff ? IsSentOffPaceFree(*drifter, realm.now, sentence)
                             : IsPaceFree(*drifter, realm.now, sentence);
        };
        const bool pays = drifter && IsOnTheRoad(*drifter, title, realm.now, sentence) && isInPace();
        if (drifter && outcome.reason == RealtimeMultiplayer::ChaseEnd::Disconnected) {
            drifter->Write(DataKind::ReadOnly, Constant::DrifterPenaltyKey,
                           WantedDisconnectedState{outcome.stars, realm.now.ToUnixSeconds()});
        }
        if (drifter && outcome.reason == RealtimeMultiplayer::ChaseEnd::Arrested) {
            auto owed = drifter->Read<WantedArrestsOwed>(DataKind::Server, Constant::ServerDataWantedArrestsOwed);
            ++owed.count;
            owed.policeIds = outcome.rewardedPoliceIds;
            owed.lastAtTicks = realm.now.Ticks();
            drifter->Write(DataKind::Server, Constant::ServerDataWantedArrestsOwed, owed);
        }
        if (!pays) return;
        bool paid = false;
        for (const std::string& officerId : outcome.rewardedPoliceIds) {
            std::optional<Player> officer = Player::Find(realm, officerId);
            if (!officer) continue;
            paid = true;
            // An officer sent off, or gone, before the end would never claim it: his reward is his at once.
            if (std::ranges::find(outcome.absentPoliceIds, officerId) != outcome.absentPoliceIds.end()) {
                GrantBustedReward(realm, *officer);
                continue;
            }
            auto owed = officer->Read<BustedRewardsOwed>(DataKind::Server, Constant::ServerDataBustedRewardsOwed);
            ++owed.count;
            officer->Write(DataKind::Server, Constant::ServerDataBustedRewardsOwed, owed);
        }
        if (!paid) return;
        auto chasePaid = drifter->Read<ChasePaid>(DataKind::Server, Constant::ServerDataChasePaid);
        chasePaid.atTicks = realm.now.Ticks();
        if (isSentOff) chasePaid.sentOffAtTicks = realm.now.Ticks();
        drifter->Write(DataKind::Server, Constant::ServerDataChasePaid, chasePaid);
    });
}

std::optional<DateTime> HeldUntil(Database& database, const TitleContent& title, const std::string& drifterId) {
    std::optional<DateTime> until;
    database.Transact([&] {
        const Realm realm{database, title, Clock::UtcNow()};
        if (std::optional<Player> drifter = Player::Find(realm, drifterId)) {
            HoldChasesToNow(*drifter, title, realm.now);
            until = OffTheRoadUntil(*drifter, title, realm.now, SentenceLength(title));
        }
    });
    return until;
}

void RegisterWantedFunctions(CloudFunctions& functions) {
    functions.AddPlain(Constant::FunctionClaimDrifterBustedReward, ClaimBustedReward);
}

}  // namespace NORV::LocalServices
