#include "local_services/functions/wanted_functions.h"

#include "gameplay/career/data/jail_functions.h"
#include "gameplay/career/data/wanted_system_data.h"
#include "local_services/backend/player.h"
#include "local_services/functions/register_functions.h"
#include "local_services/realtime/connection.h"
#include "local_services/storage/database.h"
#include "online/data/wanted_functions.h"
#include "realtime/data/wanted_records.h"

namespace NORV::LocalServices {
namespace {

using namespace Velkor;

constexpr const char* TitleWantedSystem = "WantedSystem";

/// Only an arrest that the game server saw earns a reward, and each earns one.
ClaimBustedRewardsResult ClaimBustedReward(FunctionCall& call, const ClaimBustedRewardsRequest&) {
    auto owed = call.player.Read<BustedRewardsOwed>(DataKind::Server, Constant::ServerDataBustedRewardsOwed);
    Require(owed.count > 0, "No arrest of yours is waiting for its reward");
    if (--owed.count == 0) {
        call.player.RemoveData(DataKind::Server, Constant::ServerDataBustedRewardsOwed);
    } else {
        call.player.Write(DataKind::Server, Constant::ServerDataBustedRewardsOwed, owed);
    }

    ClaimBustedRewardsResult result;
    const auto config = call.title.Read<WantedSystemConfig>(TitleWantedSystem);
    for (const InventoryItem& reward : config.policeConfig.bustedRewards) {
        std::ranges::copy(call.player.Grant(reward.Id, reward.Amount.value_or(1)),
                          std::back_inserter(result.claimedItems));
    }
    return result;
}

}  // namespace

void SettleChase(Database& database, const TitleContent& title, const ChaseOutcome& outcome) {
    database.Transact([&] {
        const Realm realm{database, title, Clock::UtcNow()};
        if (outcome.reason == RealtimeMultiplayer::ChaseEnd::Disconnected) {
            if (std::optional<Player> drifter = Player::Find(realm, outcome.drifterId)) {
                drifter->Write(DataKind::ReadOnly, Constant::DrifterPenaltyKey,
                               WantedDisconnectedState{outcome.stars, realm.now.ToUnixSeconds()});
            }
        }
        if (outcome.reason == RealtimeMultiplayer::ChaseEnd::Arrested) {
            if (std::optional<Player> drifter = Player::Find(realm, outcome.drifterId)) {
                auto owed = drifter->Read<WantedArrestsOwed>(DataKind::Server, Constant::ServerDataWantedArrestsOwed);
                ++owed.count;
                owed.policeIds = outcome.rewardedPoliceIds;
                drifter->Write(DataKind::Server, Constant::ServerDataWantedArrestsOwed, owed);
            }
        }
        for (const std::string& officerId : outcome.rewardedPoliceIds) {
            std::optional<Player> officer = Player::Find(realm, officerId);
            if (!officer) continue;
            auto owed = officer->Read<BustedRewardsOwed>(DataKind::Server, Constant::ServerDataBustedRewardsOwed);
            ++owed.count;
            officer->Write(DataKind::Server, Constant::ServerDataBustedRewardsOwed, owed);
        }
    });
}

void RegisterWantedFunctions(CloudFunctions& functions) {
    functions.AddPlain(Constant::FunctionClaimDrifterBustedReward, ClaimBustedReward);
}

}  // namespace NORV::LocalServices
