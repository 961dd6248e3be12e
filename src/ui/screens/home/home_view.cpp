/*
 * Fills the home screen with the player's data, follows party, chat and experience events, and
 * leads from its buttons to the other screens. OnViewCreate subscribes once; OnViewShown then
 * reads the data anew at each showing, and OnViewShowOver brings up login rewards and offers. The
 * party stage is a state of this screen, held in m_IsInParty and changed through
 * SetStartButtonState, which keeps the label, the tiles and the panels in step with it.
 * OnStartButton reads that state and the party service to choose between opening the stage and
 * going on to a selection screen.
 */
#include "ui/screens/home/home_view.h"
#include "ui/screens/wardrobe/wardrobe_views.h"

#include "backend/data/remote_settings.h"
#include "core/data/audio_events.h"
#include "core/data/player_config.h"
#include "economy/data/runtime_offer_data.h"
#include "economy/data/smart_offer_data.h"
#include "gameplay/career/data/career_data.h"
#include "gameplay/career/data/game_levels_data.h"
#include "platform/localization/localization.h"
#include "social/data/chat_messages.h"
#include "social/data/in_app_chat_service.h"
#include "social/data/profile_events.h"
#include "ui/framework/kit/style.h"
#include "ui/framework/themes/career_theme_handler.h"
#include "ui/screens/career/career_views.h"
#include "ui/screens/friends/friends_views.h"
#include "ui/screens/garage/garage_views.h"
#include "ui/screens/home/home_event_panels.h"
#include "ui/screens/home/home_views.h"
#include "ui/screens/lobby/lobby_views.h"
#include "ui/screens/moderation/moderation_views.h"
#include "ui/screens/offers/offer_views.h"
#include "ui/screens/profile/player_profile_view.h"
#include "ui/screens/profile/profile_models.h"
#include "ui/screens/progression/progression_views.h"
#include "ui/screens/season_pass/season_pass_views.h"
#include "ui/screens/spin_wheel/spin_wheel_views.h"
#include "ui/screens/store/store_views.h"
#include "ui/screens/tutorial/tutorial_views.h"
#include "ui/shell/global_ui_manager.h"

namespace NORV::Velkor {

class EngineUpgradeView;

namespace {

InAppChatService& Chat() {
    return Asset<InAppChatServiceData>()->Service();
}

// Looked up at each call, so callers read the player's data as it stands at that moment.
const PlayerConfig& Player() {
    return Asset<PlayerConfigScriptableData>()->Value();
}

/// The next level's experience; at the last level, its own.
int TargetXp(int level) {
    const GameLevels& levels = Asset<GameLevelsScriptableData>()->Value();
    // With levels 1 to 50, level 49 takes the figure of level 50. Level 50 finds no level 51 and
    // falls back to its own. A level that is not in the table gives 0, which ShareOf turns into an
    // empty bar.
    const GameLevelData* target = levels.Find(level + 1);
    if (!target) target = levels.Find(level);
    return target ? target->xp : 0;
}

}  // namespace

// The casts matter: as whole numbers 350 / 1200 would be 0, while here it is about 0.29. The
// result is not capped, so 1500 of 1200 gives 1.25. A negative whole also gives 0.
float ShareOf(int part, int whole) {
    return whole > 0 ? static_cast<float>(part) / static_cast<float>(whole) : 0;
}

void ShowProgress(Image& bar, Text& label, int reached, int target) {
    bar.SetFillAmount(ShareOf(reached, target));
    label.SetText(FormatText("{0} / {1}", reached, target));
}

// Subscribes at creation and not at showing, and OnViewHidden does not undo it, so events can also
// arrive while the screen is hidden. A handler that should act only on an open screen has to check
// for that itself, as JoinMiniChannel does.
void HomeView::OnViewCreate() {
    Party().partyJoinAction.Add(this, [this](const std::string&) { SetPlayButton(); });
    Party().partyUpdateAction.Add(this, &HomeView::PartyUpdateAction);
    Party().partyLeftAction.Add(this, [this](const std::string&) {
        // Out of the party there is no leader to wait for, so the button opens without a question
        // to the service, and the stage closes with it.
        playButton->SetInteractable(true);
        SetStartButtonState(false);
    });
    Chat().onConnectedToInAppChat.Add(this, &HomeView::JoinMiniChannel);
    Asset(Events::UpdatePlayerXp)->AddListener(this, &HomeView::OnUpdatePlayerXp);
    Asset(Events::BackFromParty)->AddListener(this, [this] { SetStartButtonState(false); });
    Asset<UpdatePlayerNameResponseEvent>()->AddListener(this, &HomeView::UpdatePlayerName);
}

void HomeView::OnViewShown() {
    const CareerType career = Asset<CareerData>()->GetActiveCareerType();
    // The career can be chosen on another screen while this one is hidden, so the colours are set
    // again at each showing.
    for (const Ref<CareerThemeHandler>& theme : careerThemeHandlers) theme->Init(career);
    JoinMiniChannel();
    OnUpdatePlayerXp(Player().currentXp);
    playerProfileModel->SetProfile(Player().playerBackendId, &Player().playerTagData, Player().profileAvatarUrl);
    const std::string& name = Player().playerName;
    // Until profiles come, nothing on the home screen asks for a name: a player without one is a guest driver.
    const bool isUnnamed = name == Constant::UnnamedPlayer;
    // The placeholder name is never shown as it is: the guest text takes its place, muted to set
    // it apart from a name that was chosen.
    playerName->SetText(isUnnamed ? Localized("Guest Driver") : name);
    playerName->SetColor(isUnnamed ? Kit::Palette::Muted : Kit::Palette::Text);
    Asset(Events::HomeViewStateChanged)->Raise(true);
    Asset(Events::ChangeGameMusic)->Raise(GameMusicType::Home);
    for (const Ref<HomePanel>& panel : panels) panel->Refresh();
    // Catches up with a party that is already there when the screen appears. With no members it
    // only sets whether the start button can be pressed.
    PartyUpdateAction();
    const auto& moderators = Asset<RemoteSettingsData>()->remoteSettings.gameSettings.LiveOpsAdminBackendIDList;
    // Decided afresh at each showing: the button appears only for a player whose id is in the
    // remote list.
    banListButton->SetActive(std::ranges::find(moderators, Player().playerBackendId) != moderators.end());
}

// The counterpart of OnViewShown: it leaves the chat channel and reports the screen as gone. It
// does not touch m_IsInParty, so the party stage is still open at the next showing.
void HomeView::OnViewHidden() {
    Chat().LeaveChannel(Constant::MiniGlobalChannel);
    Asset(Events::HomeViewStateChanged)->Raise(false);
}

// The three checks are independent, so one showing can set off more than one of them. All of them
// wait for the end of the tutorial, and the login check is also skipped once it has been made.
void HomeView::OnViewShowOver() {
    const Ref<GlobalUIManager> global = GlobalUI();
    if (global && !global->HasCheckedForLoginRewards() && Player().isTutorialCompleted) global->CheckForLoginRewards();

    const Asset<SmartOfferConfigData> smartOffers;
    // Like the other offers, they wait until the tutorial is over, rather than come up beneath its overlay.
    if (Player().isTutorialCompleted && !smartOffers->GetPendingSmartOfferPopups().empty())
        smartOffers->ShowSmartOfferPopup.Invoke();

    const Asset<RuntimeOfferData> runtimeOffers;
    std::vector<RuntimeOfferConfig> walls;
    // CanShowOfferWalls fills the list as well as answering, so it has to run before the list is
    // passed on. It is not asked at all during the tutorial.
    if (Player().isTutorialCompleted && runtimeOffers->CanShowOfferWalls(walls)) {
        runtimeOffers->requestToShowOfferWalls.Invoke(walls);
    }
}

// Needs both an open screen and a connected chat, which can come in either order. If the screen
// opens first, the call from OnViewShown does nothing and the connection event joins; if the chat
// connects first, the next showing joins.
void HomeView::JoinMiniChannel() {
    if (IsOpen() && Chat().IsConnected()) Chat().JoinChannel(Constant::MiniGlobalChannel, {.isMini = true});
}

// The level, the target and the label come from the stored player data, while the bar ends on the
// figure passed in: 600 of 1200 leaves it at 0.5. OnViewShown passes the stored figure, so there
// the bar and the label agree.
void HomeView::OnUpdatePlayerXp(int updatedXp) {
    const int target = TargetXp(Player().currentLevel);
    currentLevel->SetText(std::to_string(Player().currentLevel));
    ShowProgress(*xpSlider, *xp, Player().currentXp, target);
    xpSlider->SetFillAmount(ShareOf(updatedXp, target));
}

void HomeView::UpdatePlayerName(const UpdatePlayerNameResponseArgs& result) {
    if (!result.isSuccess) return;
    // On success the message is the new name itself. After a failure the method has already
    // returned, and the name on screen stays.
    playerName->SetText(result.message);
    // A guest's name was muted, so the colour has to change along with the text.
    playerName->SetColor(Kit::Palette::Text);
}

// The flag means that the stage is open, not that others have joined: a player who pressed Start
// alone has it set too. Change it only here, or the label, the tiles and the panels fall out of
// step with it. Repeating a call with the same value sets the same state again.
void HomeView::SetStartButtonState(bool isInParty) {
    m_IsInParty = isInParty;
    playButton->label->SetText(Localized(isInParty ? "Play" : "Start"));
    garageButtons->SetActive(!isInParty);
    for (const Ref<HomePanel>& panel : panels) panel->SetMadeWay(isInParty);
}

void HomeView::SetPlayButton() {
    // A player alone can press, and so can a leader with company; a member who follows a leader
    // cannot.
    playButton->SetInteractable(!Party().HasCompany() || Party().IsImLeader());
}

void HomeView::PartyUpdateAction() {
    SetPlayButton();
    // Opens the stage but never closes it. An empty list must change nothing here, as a player who
    // opened the stage alone would otherwise lose it at the next update.
    if (!Party().members.empty()) SetStartButtonState(true);
}

// The checks run from the most general to the most particular, and those that refuse return before
// Hide, so the screen stays. After them there are three cases: with company the leader goes on to
// the maps, alone on the stage the player goes on to the modes, and off the stage the press only
// opens it.
void HomeView::OnStartButton() {
    // The tutorial's first drive starts play itself, from the press that its highlight reports.
    if (IsTutorialStepActive<CareerPressPlayGameStep>()) return Hide(false, false);
    if (Asset<RemoteSettingsData>()->remoteSettings.maintenanceSettings.isGameplayUnderMaintenance) {
        return GlobalUI()->ShowToastMessageView("Game play is under maintenance!", MessageType::Error);
    }
    // Play without a career would grip and never drift, while the missions ask for drift points.
    if (Asset<CareerData>()->GetActiveCareerType() == CareerType::None) {
        // The message explains the jump: without a career, OnCareerClick leads to the career
        // selection and hides this screen itself.
        GlobalUI()->ShowToastMessageView("Select Career Message", MessageType::Error);
        return OnCareerClick();
    }
    // The remote setting says which of the two stacks plays online.
    const bool isRoomService = Asset<RemoteSettingsData>()->remoteSettings.gameSettings.canUseRelay;
    if (Party().HasCompany()) {
        // SetPlayButton already disables the button for these players; this holds the rule for a
        // press that still gets through.
        if (!Party().IsImLeader()) return;
        if (isRoomService) {
            ContextUIManager()->ShowView<MapSelectionView>();
        } else {
            ContextUIManager()->ShowView<GameServerMapSelectionView>();
        }
    } else if (m_IsInParty) {
        if (isRoomService) {
            ContextUIManager()->ShowView<GameModeSelectionView>();
        } else {
            ContextUIManager()->ShowView<GameServerModeSelectionView>();
        }
    } else {
        // Returns without hiding, so the home screen stays with its button now reading Play. The
        // next press finds m_IsInParty set and takes the branch above.
        SetStartButtonState(true);
        return Asset(Events::InviteToParty)->Raise();
    }
    Hide(false, false);
}

// Also the way out for OnStartButton and OnWardrobe when there is no career. It hides the screen
// itself, so those callers must not do it first.
void HomeView::OnCareerClick() {
    Hide(false, false);
    const CareerType career = Asset<CareerData>()->GetActiveCareerType();
    if (career == CareerType::None) return ContextUIManager()->ShowView<CareerSelectionView>();
    ContextUIManager()->ShowView<CareerProgressView>(CareerProgressViewData{.careerType = career});
}

void HomeView::OnRentClick() {
    Hide(true, false);
    ContextUIManager()->ShowView<CarRentView>();
}

void HomeView::OnSelectCar() {
    Hide(true, false);
    ContextUIManager()->ShowView<CarSelectionView>();
}

void HomeView::OnUpgradeCar() {
    Hide(false, false);
    ContextUIManager()->ShowView<CarUpgradeView>(CarUpgradeViewData{.typeOfView = GetType()});
}

void HomeView::OnStore() {
    Hide(true, false);
    ContextUIManager()->ShowView<ShopView>(
        ShopViewData{.tabIndex = ShopTab::Keys, .stackBaseView = GetType(), .fromBaseView = GetType()});
}

void HomeView::OnMissionsClick() {
    Hide(false, false);
    ContextUIManager()->ShowView<MissionView>();
}

void HomeView::OnDailyLoginClick() {
    Hide(false, false);
    ContextUIManager()->ShowView<NewDailyLoginView>();
}

void HomeView::OnCareerPathClick() {
    Hide(false, false);
    ContextUIManager()->ShowView<ProgressPathView>();
}

void HomeView::OnWardrobe() {
    // Checked before Hide, because OnCareerClick does its own hiding.
    if (Asset<CareerData>()->GetActiveCareerType() == CareerType::None) return OnCareerClick();
    Hide(false, false);
    ContextUIManager()->ShowView<CharacterCustomizationView>();
}

void HomeView::OnSpinWheel() {
    Hide(false, false);
    ContextUIManager()->ShowView<SpinWheelView>();
}

void HomeView::OnSeasonPass() {
    Hide(false, false);
    ContextUIManager()->ShowView<SeasonPassView>();
}

void HomeView::OnMysteryBoxClick() {
    Hide(false, false);
    ContextUIManager()->ShowView<MysteryBoxView>();
}

// Does not call Hide, unlike most of its neighbours, so the home screen stays open behind the
// falcon's view.
void HomeView::OnFalconClick() {
    ContextUIManager()->ShowView<MysteriousFalconView>();
}

void HomeView::OnLeaderboardClick() {
    Hide(false, false);
    ContextUIManager()->ShowView<LeaderboardView>();
}

// Input is blocked before the screen starts to go, so that another press cannot open a second view
// during the change.
void HomeView::OnEngineUpgrade() {
    // The engine screen lifts this once it has come in.
    Asset(Events::ToggleUIInputBlocker)->Raise(true);
    Hide(true, false);
    ContextUIManager()->ShowView<EngineUpgradeView>();
}

// Shown by the manager of the global layer and not by the one this screen belongs to, so the home
// screen has no need to hide.
void HomeView::OnBanList() {
    ViewManagerOf(ViewLayer::Global)->ShowView<BanView>(BanViewData{.banViewType = BanViewType::BanDetails});
}

void HomeView::OnReceivedGifts() {
    Hide(true, false);
    ContextUIManager()->ShowView<ClaimDonationView>();
}

void HomeView::OnProfile() {
    Hide(true, false);
    ContextUIManager()->ShowView<PlayerProfileView>();
}

void HomeView::OnFriends() {
    Hide(true, false);
    ContextUIManager()->ShowView<FriendsView>();
}

}  // namespace NORV::Velkor
