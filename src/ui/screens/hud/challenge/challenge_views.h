#pragma once

// The screens of a one-on-one challenge during play, for those who only show or hide them: the popups that send and
// receive a challenge, and the winner's, loser's and details screens.

#include <string>

#include "core/data/scriptable_event.h"
#include "gameplay/missions/data/challenge_data.h"
#include "ui/data/view_data.h"
#include "ui/framework/kit/kit.h"

namespace NORV::Velkor {

class ChallengeMode;
class IncomingChallengeView;
class MatchMakingView;
class OtherPlayerChallengeStartedView;
class ResultDetailsView;
class ResultLoseView;
class ResultWinnerView;
class SendChallengePopupView;

struct SendChallengePopupViewData : ViewDataContext {
    /// The back-end id of the player to challenge.
    std::string userIdToChallenge;
};

struct IncomingChallengeViewData : ViewDataContext {
    IncomingChallengeArgs incomingChallengeArgs;
};

struct ResultWinnerViewData : ViewDataContext {
    Ref<ChallengeMode> challengeMode;
};

struct ResultLoseViewData : ViewDataContext {
    Ref<ChallengeMode> challengeMode;
};

struct ResultDetailsViewData : ViewDataContext {
    Ref<ChallengeMode> challengeMode;
    /// The back-end has paid the win already; until it does, the rewards are not shown as won.
    bool isRewardPaid = false;
};

/// The versus card of a challenge that starts.
struct MatchMakingViewData : ViewDataContext {
    Ref<ChallengeMode> challengeMode;
};

/// Two other players started a challenge.
struct OtherPlayerChallengeStartedViewData : ViewDataContext {
    ChallengeStartedViewArgs challengeStartedViewArgs;
};

namespace Events {
/// True while the notice of other players' challenge is on the screen.
inline constexpr AssetKey<BoolScriptableEvent> OnOtherPlayerChallengeViewOpen{"OnOtherPlayerChallengeViewOpen"};
/// A player row's challenge button, with the back-end id of that player: opens the popup that sends a challenge.
inline constexpr AssetKey<StringScriptableEvent> ChallengePlayerTypeText{"ChallengePlayerTypeText"};
}  // namespace Events

/// The text of a challenge type's name: "Street race".
std::string ChallengeModeTitle(ChallengeModeType type);

void RegisterChallengeHudViews();
/// The live standings of a running challenge, pinned `top` pixels down the reading side of `layer`.
void AddChallengeStandings(Kit::Box layer, float top);

}  // namespace NORV::Velkor
