/*
 * Turns the events of play into screens. On creation it shows the HUD and subscribes to rewards
 * and challenges, and to the chase events if career play or a police lesson is on. A challenge
 * starts by clearing the menus and showing the matchmaking view, moves on to the countdown, and
 * ends with the win or lose screen over the HUD. A corrected result takes the old screen down and
 * goes through the same ending again.
 */
#include "ui/screens/hud/game_play_ui_manager.h"

#include "camera_character/data/camera_data.h"
#include "core/data/game_state.h"
#include "core/data/scene_flow.h"
#include "economy/data/economy_events.h"
#include "gameplay/career/data/career_data.h"
#include "gameplay/career/data/wanted_system_data.h"
#include "gameplay/missions/data/challenge_events.h"
#include "online/data/game_server_gameplay_events.h"
#include "online/data/wanted_system_events.h"
#include "ui/screens/hud/challenge/challenge_views.h"
#include "ui/screens/hud/chase/chase_views.h"
#include "ui/screens/hud/hud_views.h"
#include "ui/screens/hud/menus/game_play_result_view.h"
#include "ui/screens/hud/multiplayer/multiplayer_views.h"
#include "ui/screens/store/store_views.h"
#include "ui/shell/global_ui_manager.h"
#include "world/data/cut_scene_data.h"

namespace NORV::Velkor {
namespace {

// The shortest gap between two hide-out toasts, in the unit of Time::Now.
constexpr double HideOutMessageInterval = 1;

}  // namespace

GamePlayUiManager::GamePlayUiManager() : VelkorUIManager(ViewLayer::Gameplay) {
    viewsToHideOnChallengeStart = {TypeId::Of<PauseMenuView>(), TypeId::Of<MiniMapView>()};
    // The end list adds the countdown, which a challenge start opens and nothing else in this
    // class closes.
    viewsToHideOnChallengeEnd = {TypeId::Of<PauseMenuView>(), TypeId::Of<MiniMapView>(),
                                 TypeId::Of<CountDownTimerView>()};
}

void GamePlayUiManager::OnManagerCreate() {
    ShowView<GamePlayView>();
    Asset<RewardClaimedScriptableEvent>()->AddListener(
        this, [this](const RewardClaimedArg& reward) { m_Rewards.Add(reward); });
    Asset<GamePlayChallengeStartEvent>()->AddListener(this, &GamePlayUiManager::OnGameChallengeStart);
    Asset<GamePlayChallengeCompleteEvent>()->AddListener(this, &GamePlayUiManager::OnChallengeWinnerEvent);
    Asset<ChallengeResultCorrectedEvent>()->AddListener(this, &GamePlayUiManager::OnChallengeResultCorrected);
    Asset(Events::ChallengePlayerTypeText)->AddListener(this, &GamePlayUiManager::OnChallengePlayer);
    Asset<IncomingChallengeEvent>()->AddListener(this, &GamePlayUiManager::OnIncomingChallenge);
    Asset<OtherPlayerChallengeStartEvent>()->AddListener(this, [this](const ChallengeStartedViewArgs& args) {
        ShowView<OtherPlayerChallengeStartedView>(
            OtherPlayerChallengeStartedViewData{.challengeStartedViewArgs = args});
    });
    // The police lessons stop and arrest in solo play, through the same screens.
    const auto* police = Asset<CareerData>()->GetPlayerProgression<PoliceCareerProgression>();
    // This is decided once, when the manager is created; a later change of mode does not add the
    // listeners. The progression may be null, so it is tested before its flag is read.
    if (Asset<GameStateScriptableData>()->Value().gamePlayMode == GamePlayMode::CareerMode ||
        (police && police->isTutorialRunning)) {
        AddWantedListeners();
    }
}

void GamePlayUiManager::AddListeners() {
    Asset(Events::CutSequenceMessage)->AddListener(this, &GamePlayUiManager::OnCutSequenceMessageEvent);
    Asset(Events::ShowMultiplayerView)->AddListener(this, [this] { ShowView<MultiplayerGamePlayView>(); });
}

// The chase screens serve every role, but the hide-out and locked-door toasts are added for
// drifters only, so the early return must stay below the first call.
void GamePlayUiManager::AddWantedListeners() {
    ListenForChaseScreens(*this);
    if (Asset<CareerData>()->GetActiveCareerType() != CareerType::Drifter) return;
    const Asset<WantedSystemEventCollection> wanted;
    wanted->ShowHideOutMessage.AddListener(this, &GamePlayUiManager::OnShowHideOutMessage);
    wanted->OnShowCannotExitCarNotification.AddListener(
        this, [] { GlobalUI()->ShowToastMessageView("You Are Wanted Not Exit The Vehicle", MessageType::Error); });
}

// Other messages pass without effect here. GamePlayView listens to the same event and hides or
// shows the HUD when a sequence starts or ends.
void GamePlayUiManager::OnCutSequenceMessageEvent(const std::string& message) {
    if (message == CutSequenceMessages::ShowCinematicUiView) ShowView<CutSceneCinematicView>();
    if (message == CutSequenceMessages::HideCinematicUiView) HideView<CutSceneCinematicView>();
}

void GamePlayUiManager::OnShowHideOutMessage() {
    // A dropped call does not move the stored time, so a steady stream still gives one toast per
    // interval. With a toast at 10.0, a call at 10.6 is dropped and one at 11.0 is shown. The
    // start value of -999 lets the very first call through, even at time 0.
    if (Time::Now() - m_ShowedHideOutMessageTime < HideOutMessageInterval) return;
    m_ShowedHideOutMessageTime = Time::Now();
    GlobalUI()->ShowToastMessageView("HideOut Reached Message");
}

void GamePlayUiManager::OnGameChallengeStart(Ref<ChallengeMode> challenge) {
    HideViews(viewsToHideOnChallengeStart);
    // Closing the pause menu alone would leave the HUD hidden. Showing it again also ends a pause,
    // through GamePlayView::OnViewShown.
    ShowView<GamePlayView>();
    Asset(Events::SceneLoadingComplete)->Raise();
    ShowView<MatchMakingView>(MatchMakingViewData{.challengeMode = challenge});
    // The countdown begins some time after the matchmaking view opens, and that view may be gone
    // by then, hence the test before hiding it. The listener is added to this challenge object, so
    // each challenge needs its own.
    challenge->onCountDownStart.Add(this, [this] {
        if (IsShowing(TypeId::Of<MatchMakingView>())) HideView<MatchMakingView>();
        ShowView<CountDownTimerView>();
    });
    // The second sweep runs apart from this method, which returns without waiting for it.
    StartRoutine(HideViewsOnChallenge());
}

Routine GamePlayUiManager::HideViewsOnChallenge() {
    // Also catches the views that were opened in the frame of the start.
    co_await NextFrame();
    HideViews(viewsToHideOnChallengeStart);
}

void GamePlayUiManager::OnChallengeWinnerEvent(const GameplayChallengeCompleteArgs& result) {
    HideViews(viewsToHideOnChallengeEnd);
    ShowView<GamePlayView>();
    // If the full result view is already open, neither the win nor the lose screen is put over it.
    // The clean-up above has still been done by then.
    if (IsShowing(TypeId::Of<GamePlayResultView>())) return;
    if (result.isWinner) return ShowView<ResultWinnerView>(ResultWinnerViewData{.challengeMode = result.challengeMode});
    ShowView<ResultLoseView>(ResultLoseViewData{.challengeMode = result.challengeMode});
}

void GamePlayUiManager::OnChallengeResultCorrected(const GameplayChallengeCompleteArgs& result) {
    // The old result must go first, since the call below only adds a screen and would leave both
    // verdicts up. The details view is on the list because it may have taken the place of the
    // winner's screen.
    HideViews({TypeId::Of<ResultWinnerView>(), TypeId::Of<ResultDetailsView>(), TypeId::Of<ResultLoseView>()});
    OnChallengeWinnerEvent(result);
}

void GamePlayUiManager::OnChallengePlayer(const std::string& userId) {
    ShowView<SendChallengePopupView>(SendChallengePopupViewData{.userIdToChallenge = userId});
}

void GamePlayUiManager::OnIncomingChallenge(const IncomingChallengeArgs& challenge) {
    // A wanted player's challenge is dropped with just a log entry; it is not kept to be shown
    // later.
    if (Asset<WantedSystemData>()->Value().drifterConfig.IsPlayerIsWanted())
        return Log::Info("Player is wanted, not showing incoming challenge popup.");
    ShowView<IncomingChallengeView>(IncomingChallengeViewData{.incomingChallengeArgs = challenge});
}

// Skips types that are not showing, so the lists may name views that were never opened and the
// same list can be run twice, as a challenge start does.
void GamePlayUiManager::HideViews(const std::vector<TypeId>& types) {
    for (const TypeId type : types) {
        if (IsShowing(type)) HideView(type);
    }
}

}  // namespace NORV::Velkor
