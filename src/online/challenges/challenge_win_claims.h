#pragma once

// Has the local player's challenge wins paid by "Grant Challenge Rewards", which pays only a win that a game server
// vouched for, and each once. The game server may vouch after this game saw the win (its link dark, or the race
// decided when the time is over), even after the game has quit; so a refused claim is asked again for as long as the
// game runs, and at each sign-in every win that the back-end says it owes is claimed. It lives as long as the game, so
// that leaving the world drops no claim.
//
//     if (const Ref<ChallengeWinClaims> claims = GetManager<ChallengeWinClaims>()) claims->Claim(type);
//
// A payment raises `ChallengeRewardsPaidEvent` for the result screens; paid while none of them waits for it, it is
// told by a toast. A claim that the back-end answers with a server's word that the rival won is given up, told by a
// toast, and raises `ChallengeWinRefusedEvent`, on which the result screens show the server's winner. One claim of a
// type is under way at a time; whatever crosses it, the back-end pays a win once.

#include <map>

#include "core/base/manager.h"
#include "gameplay/missions/data/challenge_data.h"
#include "platform/scene/routine.h"

namespace NORV {
struct LoginResult;
}

namespace NORV::Velkor {

struct GrantChallengeRewardsResult;
template <class Result>
struct FunctionAnswer;

class ChallengeWinClaims : public VelkorManager {
public:
    /// A refused claim is asked again after 1 s, then after twice as long each time, up to every 128 s (127 s for the
    /// first seven, past a race's whole time), but for the steady asks of a win just seen below.
    static constexpr int RewardRetries = 7;
    static constexpr double RewardRetrySeconds = 1;
    /// A win that this game has just seen may wait for a game server that could not see it end, which settles the
    /// race once it drops the racer whose link is dark (40 s of silence): for its first 30 refusals, a minute, it is
    /// asked again at most 2 s apart, so that the player hears the server's word moments after it comes; then every
    /// 128 s.
    static constexpr int SteadyRetries = 30;
    static constexpr double SteadyRetrySeconds = 2;

    /// A win that this game saw: claimed until it is paid.
    void Claim(ChallengeModeType type);
    /// A win that this game saw but the game server did not: claimed no more.
    void Withdraw(ChallengeModeType type);
    /// The wins of that type that this game still claims.
    int Unpaid(ChallengeModeType type) const;

protected:
    void OnManagerCreate() override;
    void Initialize() override;

private:
    struct Claims {
        /// As this game saw them, or as many as the back-end owed at sign-in if more.
        int unpaid = 0;
        /// Refusals since the last payment.
        int refusals = 0;
        /// Refusals left that are asked again at the steady pace.
        int steadyRetries = 0;
        bool isAsking = false;
        RoutineHandle retry;
    };

    void OnBackendLogin(const LoginResult& login);
    void Ask(ChallengeModeType type);
    void OnAnswer(ChallengeModeType type, const FunctionAnswer<GrantChallengeRewardsResult>& answer);
    void Pay(ChallengeModeType type, const GrantChallengeRewardsResult& result);

    std::map<ChallengeModeType, Claims> m_Claims;
};

}  // namespace NORV::Velkor
