#include "online/challenges/challenge_win_claims.h"

#include <algorithm>

#include "backend/data/backend_events.h"
#include "backend/data/cloud_function.h"
#include "backend/data/login_payload.h"
#include "core/data/player_config.h"
#include "economy/data/economy_events.h"
#include "gameplay/missions/data/challenge_data.h"
#include "gameplay/missions/data/challenge_events.h"
#include "platform/base/enum_names.h"
#include "ui/data/message_data.h"

namespace NORV::Velkor {

void ChallengeWinClaims::OnManagerCreate() {
    Asset<BackendLoginScriptableEvent>()->AddListener(this, &ChallengeWinClaims::OnBackendLogin);
}

void ChallengeWinClaims::Initialize() {
    for (const auto& [type, claims] : m_Claims) Ask(type);
}

void ChallengeWinClaims::Claim(ChallengeModeType type) {
    ++m_Claims[type].unpaid;
    m_Claims[type].steadyRetries = SteadyRetries;
    Ask(type);
}

void ChallengeWinClaims::Withdraw(ChallengeModeType type) {
    Claims& claims = m_Claims[type];
    claims.unpaid = std::max(claims.unpaid - 1, 0);
    if (claims.unpaid == 0) claims.retry.Stop();
}

int ChallengeWinClaims::Unpaid(ChallengeModeType type) const {
    const auto claims = m_Claims.find(type);
    return claims == m_Claims.end() ? 0 : claims->second.unpaid;
}

void ChallengeWinClaims::OnBackendLogin(const LoginResult& login) {
    const auto owed = ReadPlayerData<ChallengeWinsOwed>(login.ReadOnlyData, Constant::ReadOnlyChallengeWinsOwed);
    if (!owed) return;
    for (const auto& [typeName, count] : owed->wins) {
        const std::optional<ChallengeModeType> type = ParseEnum<ChallengeModeType>(typeName);
        if (!type || count <= 0) continue;
        // A win that this game saw and the back-end holds is one win, not two.
        Claims& claims = m_Claims[*type];
        claims.unpaid = std::max(claims.unpaid, count);
        Log::Info("{0} {1} win(s) waiting for their reward since an earlier game.", count, typeName);
        if (IsGameInitialized()) Ask(*type);
    }
}

void ChallengeWinClaims::Ask(ChallengeModeType type) {
    Claims& claims = m_Claims[type];
    if (claims.isAsking || claims.unpaid <= 0) return;
    claims.retry.Stop();
    claims.isAsking = true;
    // The back-end pays the amounts of its own title data; these only say what the game shows.
    const std::string typeName(EnumName(type));
    GrantChallengeRewardsRequest request{.challengeType = typeName,
                                         .statisticName = std::string(ChallengeStatisticName(type))};
    if (const ChallengeRewards* rewards = Asset<ChallengeRewardsData>()->Value().Find(typeName)) {
        request.inventoryItems = rewards->rewards;
        request.xp = rewards->xp;
    }
    CallWrapped<GrantChallengeRewardsResult>(
        Constant::FunctionGrantChallengeRewards, request,
        {this, [this, type](const FunctionAnswer<GrantChallengeRewardsResult>& answer) { OnAnswer(type, answer); }});
}

void ChallengeWinClaims::OnAnswer(ChallengeModeType type, const FunctionAnswer<GrantChallengeRewardsResult>& answer) {
    Claims& claims = m_Claims[type];
    claims.isAsking = false;
    if (answer.Succeeded()) {
        claims.unpaid = std::max(claims.unpaid - 1, 0);
        claims.refusals = 0;
        Pay(type, answer.result);
        return Ask(type);
    }
    if (claims.unpaid <= 0) return;
    if (answer.Message() == Constant::ChallengeWonByRival) {
        // The win that this game saw was not the server's: the player hears whose it was, and it is claimed no more.
        claims.unpaid = std::max(claims.unpaid - 1, 0);
        claims.refusals = 0;
        Log::Info("A server saw the rival win the {0} challenge that this game saw won.", EnumName(type));
        Asset<ShowToastMessageEvent>()->Raise({"Challenge Won By Rival"});
        Asset<ChallengeWinRefusedEvent>()->Raise(type);
        return Ask(type);
    }
    // Not vouched for yet, or the back-end out of reach: asking again can pay no win twice. A win just seen is asked
    // for at a steady pace a while, as after a blackout so long that the game gave its link up before the server heard
    // of the arrival; then the claim backs off.
    double wait = RewardRetrySeconds * (1 << std::min(claims.refusals, RewardRetries));
    if (claims.steadyRetries > 0) {
        --claims.steadyRetries;
        wait = std::min(wait, SteadyRetrySeconds);
    }
    ++claims.refusals;
    Log::Info("No {0} win recorded yet ({1}); asking again in {2} s.", EnumName(type), answer.Message(), wait);
    claims.retry = StartTask(this, [this, type, wait]() -> Routine {
        co_await Seconds(wait);
        Ask(type);
    });
}

void ChallengeWinClaims::Pay(ChallengeModeType type, const GrantChallengeRewardsResult& result) {
    for (const InventoryItem& granted : result.InventoryItems) {
        Asset<ExecuteGameInventoryOperationEvent>()->Add(
            {{.Id = granted.Id, .StackId = granted.StackId, .Amount = granted.Amount}}, "ChallengeWinClaims");
    }
    // The win's experience shows at once, as its coins do, rather than at the next sign-in.
    if (result.currentXp > 0) {
        Asset<PlayerConfigScriptableData>()->Value().currentXp = result.currentXp;
        Asset(Events::UpdatePlayerXp)->Raise(result.currentXp);
    }
    Log::Info("The {0} win's rewards are paid.", EnumName(type));
    // The result screens listen while they wait for it; once they have gone, the player is told apart.
    const bool isWaitedFor = Asset<ChallengeRewardsPaidEvent>()->ListenerCount() > 0;
    Asset<ChallengeRewardsPaidEvent>()->Raise(type);
    if (!isWaitedFor)
        Asset<ShowToastMessageEvent>()->Raise({.messageKey = "Reward Granted Successfully! :)", .isNotice = true});
}

}  // namespace NORV::Velkor
