/*
 * Runs the messages, toasts and notices that can come up anywhere in the game. Most of it is event
 * handlers, joined in AddListeners, that turn a back-end or game event into a view, either on this
 * manager or on the garage's, which is looked up each time because it may not exist. Message
 * popups all end in the ShowMessageView that takes a MessageContent, and toasts all end in
 * ShowToast, which holds them until their view is made. Where a popup would come at a bad moment,
 * a routine waits and shows it later, and the login screen is remembered until the garage can take
 * it.
 */
#include "ui/shell/global_ui_manager.h"

#include <algorithm>
#include <array>

#include "backend/data/account_events.h"
#include "backend/data/backend_events.h"
#include "backend/data/remote_settings.h"
#include "camera_character/data/character_events.h"
#include "core/base/localization_util.h"
#include "core/data/game_settings.h"
#include "core/data/player_config.h"
#include "economy/data/daily_login_data.h"
#include "gameplay/career/data/career_data.h"
#include "platform/backend_client/backend_client.h"
#include "platform/base/preferences.h"
#include "platform/base/text.h"
#include "platform/phone/device.h"
#include "platform/scene/application.h"
#include "platform/scene/time.h"
#include "ui/data/start_notices.h"
#include "ui/framework/views/velkor_base_view.h"
#include "ui/screens/career/career_views.h"
#include "ui/screens/home/home_views.h"
#include "ui/screens/hud/challenge/challenge_views.h"
#include "ui/screens/lobby/lobby_views.h"
#include "ui/screens/progression/progression_views.h"
#include "ui/screens/store/store_views.h"
#include "ui/screens/tutorial/tutorial_views.h"
#include "ui/shell/shell_views.h"

namespace NORV::Velkor {
namespace {

using LocalizationUtil::GetLocalizationValue;

// Read when a sign-in fails: the value tells which profile was chosen, and the key's presence
// tells whether one was ever stored.
constexpr char SelectedProfileKey[] = "SelectedPlayerProfile";

bool ShowsFrameRate() {
    return Asset<GameSettingScriptableData>()->Value().graphicsConfig.activeGraphicPreset.isFps;
}

/// Seconds between looks for a popup, and how many looks in a row must find none.
constexpr double RateUsCheckSeconds = 0.5;
constexpr int RateUsQuietChecks = 4;
/// The longest that a popup waits for a challenge's result screens to close.
constexpr double ResultScreensWaitSeconds = 20;

/// A challenge's result screens are open, or on their way in or out.
bool IsChallengeResultShown() {
    // With no gameplay layer there are no result screens, so a popup has nothing to wait for.
    const Ref<UIManager> gameplay = ViewManagerOf(ViewLayer::Gameplay);
    if (!gameplay) return false;
    return std::ranges::any_of(
        std::array{TypeId::Of<ResultWinnerView>(), TypeId::Of<ResultDetailsView>(), TypeId::Of<ResultLoseView>()},
        [&gameplay](TypeId type) {
            const Ref<BaseView> view = gameplay->GetView(type);
            // Either sign is enough: a view no longer counted as showing may still have an active
            // object while it leaves the screen.
            return gameplay->IsShowing(type) || (view && view->Object().IsActive());
        });
}

/// A celebration, a reward or a question that the player is going through.
bool IsAnyPopupOpen() {
    // A layer that does not exist counts as having no popup. The rank-up is looked for on both, as
    // OnRankChanged opens it on this manager.
    const Ref<UIManager> main = ViewManagerOf(ViewLayer::Main);
    const Ref<UIManager> global = ViewManagerOf(ViewLayer::Global);
    return (main && (main->IsShowing<LevelUpView>() || main->IsShowing<RewardView>() ||
                     main->IsShowing<GiftFeedbackView>() || main->IsShowing<RankUpView>())) ||
           (global && (global->IsShowing<MessageView>() || global->IsShowing<RankUpView>()));
}

/// Whether the calendar that the screen shows has a day to claim: the onboarding days while they run, the week after.
/// A day of the week that waits behind the onboarding cannot be claimed there, and must not open the screen.
bool HasRewardToClaimInCalendar(const DailyLoginConfig& config) {
    if (config.onBoardingConfig.isOnBoardingStarting)
        return std::ranges::any_of(config.onBoardingConfig.onBoardingItems, &LoginDayState::IsClaimable);
    // Without an active week there is nothing to claim.
    const WeeklyRewardConfig* week = config.ActiveWeek();
    return week && std::ranges::any_of(week->weeklyRewards, &LoginDayState::IsClaimable);
}

}  // namespace

Ref<GlobalUIManager> GlobalUI() {
    return GetManager<GlobalUIManager>();
}

void GlobalUIManager::OnManagerCreate() {
    PlaceView(TypeId::Of<SceneLoaderView>());
}

void GlobalUIManager::AddListeners() {
    Asset(Events::ProfileNotFound)->AddListener(this, &GlobalUIManager::OnProfileNotFound);
    Asset<BackendErrorScriptableEvent>()->AddListener(this, &GlobalUIManager::OnBackendLoginError);
    Asset(Events::Processing)->AddListener(this, &GlobalUIManager::OnProcessing);
    Asset(Events::GameGraphicsChanges)->AddListener(this, &GlobalUIManager::OnGameGraphicsChanges);
    Asset<RequestGameATTAuthorizationEvent>()->AddListener(this, &GlobalUIManager::OnRequestATTAuthorization);
    Asset<GameStateScriptableEvent>()->AddListener(this, &GlobalUIManager::OnGameStateChanged);
    Asset<ShowMaintenanceMessageEvent>()->AddListener(this, &GlobalUIManager::OnMaintenance);
    Asset<ShowForceUpdateMessageEvent>()->AddListener(this, &GlobalUIManager::OnForceUpdate);
    Asset<ShowDisconnectedFromGameMessageEvent>()->AddListener(this, &GlobalUIManager::OnDisconnectedFromGame);
    Asset<ShowRateUsReviewEvent>()->AddListener(this, &GlobalUIManager::OnShowRateUs);
    Asset(Events::HangoutNotAllowed)->AddListener(this, &GlobalUIManager::OnHangoutNotAllowed);
    Asset(Events::PlayResumedElsewhere)->AddListener(this, &GlobalUIManager::OnPlayResumedElsewhere);
    BackendClient::Instance().outOfSpaceReported.Add(this, &GlobalUIManager::OnServerOutOfSpace);
    // The event carries a key, while ShowToast takes text that is ready to be read, so the lookup
    // is done in between.
    Asset<ShowToastMessageEvent>()->AddListener(this, [this](const ToastRequest& toast) {
        ShowToast({.message = GetLocalizationValue(toast.messageKey),
                   .messageType = toast.messageType,
                   .isNotice = toast.isNotice,
                   .onShown = toast.onShown});
    });
    Asset<CareerData>()->onCareerRankChange.Add(this, &GlobalUIManager::OnRankChanged);
    ListenForTutorialViews(*this);
}

void GlobalUIManager::Initialize() {
    if (ShowsFrameRate()) OnGameGraphicsChanges();
    SetStackableLimit(maxViewStackLimit);
    // Long enough to read a sentence or two.
    constexpr float NoticeSeconds = 6;
    // The exchange empties the stored list as it is read, so a later Initialize does not repeat
    // the notices. Several in a row are safe to raise in one go, because ShowToast queues them
    // while its view is being made.
    for (const std::string& key : std::exchange(Asset<StartNoticesData>()->messageKeys, {}))
        ShowToast({.message = GetLocalizationValue(key),
                   .messageType = MessageType::Warning,
                   .waitTime = NoticeSeconds,
                   .isNotice = true});
}

void GlobalUIManager::ShowMessageView(MessageContent content) {
    ShowView<MessageView>(MessageViewData{.messageContent = std::move(content)});
}

// A plain message: no action is attached to its buttons.
void GlobalUIManager::ShowMessageView(MessageType type, std::string title, std::string message) {
    ShowMessageView(PromptType::SimpleMessage, type, std::move(title), std::move(message), {});
}

void GlobalUIManager::ShowMessageView(PromptType prompt, MessageType type, std::string title, std::string message,
                                      Action<> positiveAction, Action<> negativeAction, Action<> neutralAction) {
    ShowMessageView(
        {prompt, type, std::move(title), std::move(message), positiveAction, negativeAction, neutralAction});
}

// Takes a key and looks it up, unlike ShowToast, which shows its text as it stands.
void GlobalUIManager::ShowToastMessageView(std::string_view message, MessageType type) {
    ShowToast({.message = GetLocalizationValue(message), .messageType = type});
}

void GlobalUIManager::ShowComingSoonToast(int offset) {
    ShowToast({.message = Localized("Coming Soon..."), .offset = offset});
}

void GlobalUIManager::ShowToast(ToastMessageViewData toast) {
    if (GetView(TypeId::Of<ToastMessageView>())) return ShowView<ToastMessageView>(std::move(toast));
    // A copy of the first toast stays in the list although it is shown just below. It marks that
    // ShowToastsOnceMade is already running, so toasts that follow join the list without asking
    // for the view or starting a second routine.
    m_ToastsBeforeMade.push_back(toast);
    if (m_ToastsBeforeMade.size() > 1) return;
    ShowView<ToastMessageView>(std::move(toast));
    StartTask(this, ShowToastsOnceMade());
}

Routine GlobalUIManager::ShowToastsOnceMade() {
    while (!GetView(TypeId::Of<ToastMessageView>())) co_await NextFrame();
    // The list is emptied in one step, which also resets the mark that ShowToast goes by.
    const std::vector<ToastMessageViewData> waiting = std::exchange(m_ToastsBeforeMade, {});
    // Starts at 1 because entry 0 went out with the first ShowView. Of three toasts raised before
    // the view exists, the first is shown by ShowToast and the other two here, in the order they
    // came.
    for (size_t next = 1; next < waiting.size(); ++next) ShowView<ToastMessageView>(waiting[next]);
}

void GlobalUIManager::ShowNotEnoughCurrencyPopup(std::string_view title, std::string_view description, TypeId viewType,
                                                 int tabIndex) {
    // Runs when the button is pressed, perhaps long after this method has returned, so it copies
    // the tab and the view type. The garage is looked up at that moment too, and with none the
    // press opens nothing.
    const auto openStore = [=] {
        const Ref<UIManager> garage = ViewManagerOf(ViewLayer::Main);
        if (garage) garage->ShowView<ShopView>(ShopViewData{.tabIndex = tabIndex, .fromBaseView = viewType});
    };
    ShowMessageView({.messageType = MessageType::Warning,
                     .titleText = GetLocalizationValue(title),
                     .descriptionText = GetLocalizationValue(description),
                     .neutralAction = {this, openStore}});
}

void GlobalUIManager::ShowNotEnoughCoinsPopup(Ref<VelkorBaseView> from) {
    // Sends the player to where coins are earned. The garage is checked before the calling screen
    // is hidden, so that screen is not closed with nothing to replace it. A player with no active
    // career picks one first; any other goes on to the choice of game mode.
    const auto drive = [from] {
        const Ref<UIManager> garage = ViewManagerOf(ViewLayer::Main);
        if (!garage) return;
        if (from) from->Hide(false, false);
        if (Asset<CareerData>()->GetActiveCareerType() == CareerType::None) {
            return garage->ShowView<CareerSelectionView>();
        }
        garage->ShowView<GameServerModeSelectionView>();
    };
    ShowMessageView({.promptType = PromptType::ConfirmationPrompt,
                     .messageType = MessageType::Warning,
                     .titleText = GetLocalizationValue("Oops"),
                     .descriptionText = GetLocalizationValue("Not Enough Coins Message"),
                     .positiveAction = {this, drive},
                     .yesButtonText = GetLocalizationValue("Drive Now"),
                     .noButtonText = GetLocalizationValue("Not Now")});
}

void GlobalUIManager::CheckForLoginRewards() {
    const bool isSwitchedOff = Asset<RemoteSettingsData>()->remoteSettings.gameSettings.disableLoginRewardsOnArrival;
    if (!isSwitchedOff && HasRewardToClaimInCalendar(Asset<DailyLoginRewardScriptableData>()->Value())) {
        const Ref<UIManager> garage = ViewManagerOf(ViewLayer::Main);
        if (garage) garage->ShowView<NewDailyLoginView>();
    }
    // Set whether or not the calendar opened: it notes that the check has run, not that a reward
    // was found.
    m_CheckForAvailableLoginRewards = true;
}

void GlobalUIManager::OnProfileNotFound() {
    Log::Info("Profile Not Found");
    ShowLoginView();
}

void GlobalUIManager::OnGameStateChanged(GameState state) {
    // Second chance for a login screen that had no garage to open on. Without the flag, every
    // arrival in the garage would bring it up.
    if (state == GameState::Garage && m_EnableLoginView) ShowLoginView();
}

void GlobalUIManager::ShowLoginView() {
    const Ref<UIManager> garage = ViewManagerOf(ViewLayer::Main);
    // Remembers the request just when it cannot be met. A failure during loading sets the flag,
    // the arrival in the garage calls this again, and the flag drops once the screen has been
    // shown.
    m_EnableLoginView = !garage;
    if (garage) garage->ShowView<LoginView>();
}

void GlobalUIManager::OnBackendLoginError(const BackendError& error) {
    const bool isRetriedSilently =
        Preferences::GetInt(SelectedProfileKey) == static_cast<int>(ProfileType::AppleSignIn) &&
        Preferences::HasKey("AppleSignInAutoLoginPatch");
    // Both conditions are needed: with no garage layer yet, the failure is handled like any other,
    // and the login screen is remembered for later.
    if (isRetriedSilently && ViewManagerOf(ViewLayer::Main)) return;

    // The in-process services keep the player on the phone itself: trying again helps only once there is room. A
    // player who has signed in on this phone before has played here: the Welcome screen of a new player would make
    // his progress look gone, so he tries again or closes the game, as at a start with no room.
    const bool hasPlayedHere = !PlayerConfig::PlayerBackendID().empty();
    const auto selected = static_cast<ProfileType>(Preferences::GetInt(SelectedProfileKey));
    // A chosen profile is required as well, since trying again raises a login for exactly that
    // profile. Without one, the player falls through to the login screen and gets the plain
    // message about the full phone.
    if (error.Code == BackendErrorCode::OutOfSpace && hasPlayedHere && selected != ProfileType::None) {
        const auto tryAgain = [selected] { Asset<LoginProfileRequestEvent>()->Raise({.profileType = selected}); };
        return ShowMessageView({.promptType = PromptType::ConfirmationPrompt,
                                .messageType = MessageType::Error,
                                .titleText = Localized("Phone Full Title"),
                                .descriptionText = Localized("Phone Full Sign In Message"),
                                .positiveAction = {this, tryAgain},
                                .negativeAction = {this, [] { Application::Quit(); }},
                                .yesButtonText = Localized("Phone Full Try Again"),
                                .noButtonText = Localized("Phone Full Close")});
    }
    ShowLoginView();
    // The full phone comes first, as the network has no part in it. The message about the internet
    // needs both no network and a stored profile: a player who is offline and never chose one gets
    // the general failure text.
    if (error.Code == BackendErrorCode::OutOfSpace) {
        ShowMessageView(MessageType::Error, Localized("Phone Full Title"), Localized("Phone Full Sign In Message"));
    } else if (Device::Info().isNetworkReachable || !Preferences::HasKey(SelectedProfileKey)) {
        ShowMessageView(MessageType::Error, Localized("Failed"), Localized("Account login failed! Please try again"));
    } else {
        ShowMessageView(MessageType::Error, Localized("Internet Not Available"),
                        Localized("Please Restart After Enabling Internet"));
    }
}

void GlobalUIManager::OnProcessing(bool isRequested) {
    // Counts overlapping requests, so the spinner stays until the last one ends: two starts and
    // one end leave 1. The floor at zero absorbs an end without a start; at -1, the next start
    // would only reach 0 and hide the spinner it asked for.
    m_ShowProcessingCount = std::max(0, m_ShowProcessingCount + (isRequested ? 1 : -1));
    if (m_ShowProcessingCount == 0) return HideView<ProcessingView>();
    // A further request finds the spinner up and does not open it again.
    if (!IsShowing<ProcessingView>()) ShowView<ProcessingView>();
}

void GlobalUIManager::OnGameGraphicsChanges() {
    // Also called with the frame rate switched off, so that the view learns of the change.
    ShowView<GameAnalyticsView>(GameAnalyticsViewData{.isFps = ShowsFrameRate()});
}

// The caller's action hangs on the popup's one button, so the authorization goes on after the
// player has read the explanation.
void GlobalUIManager::OnRequestATTAuthorization(Action<> proceed) {
    ShowMessageView(
        {.titleText = Localized("ATT Title"), .descriptionText = Localized("ATT Message"), .neutralAction = proceed});
}

void GlobalUIManager::OnMaintenance(const ShowMaintenanceMessageArgs& args) {
    // The scene loader is taken down first, here and for a forced update, so that it is not left
    // up along with the notice.
    HideView<SceneLoaderView>();
    ShowView<ServerMaintenanceView>(ServerMaintenanceViewData{.showMaintenanceMessageArgs = args});
}

void GlobalUIManager::OnForceUpdate() {
    HideView<SceneLoaderView>();
    ShowView<UpdateRequireView>();
}

void GlobalUIManager::OnDisconnectedFromGame(const ShowDisconnectedFromGameMessageArgs& args) {
    // Only a loss marked as coming after the result is held back, and only while such a screen is
    // up. Every other one is told at once.
    if (args.isAfterResult && IsChallengeResultShown()) {
        Log::Info("The popup of the lost game waits for the challenge's result screens");
        StartTask(this, ShowDisconnectedAfterResult(args));
        return;
    }
    ShowMessageView(
        {.titleText = Localized("Failed"),
         .descriptionText = IsBlank(args.message) ? Localized("You are disconnected from network") : args.message,
         .neutralAction = args.okAction});
}

// Takes its arguments by value, because the routine outlives the event call that passed them.
Routine GlobalUIManager::ShowDisconnectedAfterResult(ShowDisconnectedFromGameMessageArgs args) {
    // They close by themselves a few seconds after the result is read; the bound is for one held open.
    const double until = Time::UnscaledNow() + ResultScreensWaitSeconds;
    // Measured in unscaled time, so the 20 seconds pass even if the game's own clock is slowed or
    // stopped.
    co_await Until([until] { return !IsChallengeResultShown() || Time::UnscaledNow() >= until; });
    // Cleared so that the second call goes straight to the popup. If the bound ran out with a
    // result screen still open, the flag would start the same wait over again.
    args.isAfterResult = false;
    OnDisconnectedFromGame(args);
}

void GlobalUIManager::OnShowRateUs(const ShowRateUsReviewArgs& args) {
    // A new request replaces one that is still waiting, so the question is not asked twice.
    m_RateUsQuestion.Stop();
    m_RateUsQuestion = StartRoutine(AskForReviewWhenQuiet(args));
}

Routine GlobalUIManager::AskForReviewWhenQuiet(ShowRateUsReviewArgs args) {
    // A return to the garage brings its level-ups and rewards a moment after it: the question waits until they have
    // been seen and none has followed for a while, rather than open over them or under the next.
    for (int quiet = 0; quiet < RateUsQuietChecks;) {
        co_await Seconds(RateUsCheckSeconds);
        // One popup starts the count over. If the looks at 0.5, 1.0 and 1.5 seconds find nothing
        // but the one at 2.0 does, four more quiet looks are needed and the question comes at 4.0
        // seconds at the earliest.
        quiet = IsAnyPopupOpen() ? 0 : quiet + 1;
    }
    Log::Info("Rate Us :: Showing Popup.");
    // Copied out for the two button actions, which run after this routine has ended and its
    // arguments are gone.
    const Action<bool> respond = args.rateUsReviewResponse;
    ShowMessageView({.promptType = PromptType::ConfirmationPrompt,
                     .titleText = Localized("Rate Us"),
                     .descriptionText = Localized("Rate And Support Message"),
                     .positiveAction = {this, [respond] { respond(true); }},
                     .negativeAction = {this, [respond] { respond(false); }},
                     .yesButtonText = Localized("Rate Us Now"),
                     .noButtonText = Localized("Later")});
}

// Given as a permanent message and with no actions, so nothing here leads the player back into the
// game.
void GlobalUIManager::OnPlayResumedElsewhere() {
    // As after signing out: this copy of the game has nothing more to do until it starts again.
    ShowMessageView({.promptType = PromptType::PermanentMessage,
                     .messageType = MessageType::Information,
                     .titleText = Localized("Play Resumed Elsewhere"),
                     .descriptionText = Localized("Play Resumed Elsewhere Message")});
}

void GlobalUIManager::OnServerOutOfSpace() {
    // Nothing of the player's is kept before he signs in, and a refused sign-in has a message of its own.
    if (!BackendClient::Instance().IsSignedIn()) return;
    // Each of a screen's saves may be refused in turn; one toast says it for all of them.
    if (Time::UnscaledNow() < m_OutOfSpaceToldUntil) return;
    // Refusals that come before this time are dropped and do not push it back, so if saves keep
    // failing the toast returns once per interval.
    m_OutOfSpaceToldUntil = Time::UnscaledNow() + OutOfSpaceToastSeconds;
    ShowToastMessageView("Server Out Of Space", MessageType::Error);
}

void GlobalUIManager::OnHangoutNotAllowed(const std::string& message) {
    // The message is shown as it came, with no lookup, unlike the toasts raised through the toast
    // event.
    ShowToast({.message = message, .messageType = MessageType::Error});
}

void GlobalUIManager::OnRankChanged(int level, bool isRankUp) {
    const Ref<UIManager> garage = ViewManagerOf(ViewLayer::Main);
    if (!isRankUp || !garage) return;
    // GetView asks whether the view has been made, not whether it is showing, so a career or home
    // screen that is merely covered by another still lets the celebration through.
    if (garage->GetView(TypeId::Of<CareerProgressView>()) || garage->GetView(TypeId::Of<HomeView>())) {
        ShowView<RankUpView>();
    }
}

}  // namespace NORV::Velkor
