/*
 * Runs the root of the HUD: it picks the car or on-foot group from the character's driving
 * ability, follows the display settings, and handles pausing and the banner. Events about driving,
 * hangouts and spawning lead to a fresh look at the abilities, and from there to the icons and
 * groups. Pausing hides the view and sets a flag, and the next showing of the view sees that flag
 * and resumes. The group references must be filled by the layout before OnViewCreate.
 */
#include "ui/screens/hud/game_play_view.h"

#include "camera_character/abilities/character_locomotion_controller.h"
#include "camera_character/abilities/vehicle_drive.h"
#include "camera_character/abilities/vehicle_hangout.h"
#include "camera_character/data/camera_data.h"
#include "camera_character/data/character_events.h"
#include "car/data/driving_events.h"
#include "core/data/game_state.h"
#include "core/data/player_actor_data.h"
#include "core/data/player_config.h"
#include "gameplay/career/data/career_data.h"
#include "services/data/ad_events.h"
#include "ui/framework/views/ui_manager.h"
#include "ui/screens/hud/career/game_play_career_group.h"
#include "ui/screens/hud/common_game_play_group.h"
#include "ui/screens/hud/game_play_car_group.h"
#include "ui/screens/hud/game_play_character_group.h"
#include "ui/screens/hud/hud_views.h"
#include "world/data/cut_scene_data.h"

namespace NORV::Velkor {

void ShowGameplayBanner() {
    Asset<ShowBannerAdsEvent>()->Raise({.placement = "banner_ad_gameplay"});
}

void HideGameplayBanner() {
    Asset<HideBannerAdsEvent>()->Raise({});
}

void GamePlayView::OnViewCreate() {
    // The on-foot group stays off until a first look at the abilities. The first showing skips
    // that look, so it normally comes with a drive or hangout event.
    gamePlayCharacterItemGroup->Object().SetActive(false);
    const auto* police = Asset<CareerData>()->GetPlayerProgression<PoliceCareerProgression>();
    gamePlayCareerGroup->Object().SetActive(Asset<GameStateScriptableData>()->Value().gamePlayMode ==
                                                GamePlayMode::CareerMode ||
                                            (police && police->isTutorialRunning));
    Asset(Events::GamePlayChanges)->AddListener(this, &GamePlayView::ApplyGamePlaySettings);
    Asset(Events::CutSequenceMessage)->AddListener(this, &GamePlayView::OnCutSequenceMessage);
    Asset(Events::CharacterSpawnComplete)->AddListener(this, &GamePlayView::SetAbilityOfPlayer);
    // These are raised while the abilities are still changing over, so look in the next frame.
    const auto lookAgain = [this] { CallAfter(0, {this, &GamePlayView::OnEnterOrExitFromCar}); };
    Asset(Events::DriveStatusChanged)->AddListener(this, lookAgain);
    Asset<CharacterHangoutStatusChangedEvent>()->AddListener(this, lookAgain);
    // The character may have spawned before this view was created, in which case the spawn event
    // above would not come again for it.
    SetAbilityOfPlayer();
}

void GamePlayView::OnEnable() {
    // The order of the two tests matters: during the tutorial the flag is not touched, so the
    // banner is still due once the tutorial is done. After that, the exchange makes it one request
    // until Pause sets the flag again.
    if (Asset<PlayerConfigScriptableData>()->Value().isTutorialCompleted && std::exchange(m_ShowBannerAds, false)) {
        ShowGameplayBanner();
    }
}

// Looks up only the abilities that are still empty and keeps those already found, so it can be
// called often. Without a character it logs and leaves both as they are; IsDriving and IsPassenger
// then answer false if nothing was found before.
void GamePlayView::SetAbilityOfPlayer() {
    const Ref<CharacterLocomotion> character = Asset<PlayerActorData>()->Value().gameplayCharacter;
    if (!character) {
        return Log::Info("Gameplay character is null in player actor data, while setting abilities in gameplay view.");
    }
    if (!m_VehicleDrive) m_VehicleDrive = character->GetAbility<VehicleDrive>();
    if (!m_VehicleHangOut) m_VehicleHangOut = character->GetAbility<VehicleHangout>();
}

bool GamePlayView::IsDriving() const {
    return m_VehicleDrive && m_VehicleDrive->IsActive();
}

bool GamePlayView::IsPassenger() const {
    return m_VehicleHangOut && m_VehicleHangOut->IsActive();
}

void GamePlayView::OnViewShown() {
    ApplyGamePlaySettings();
    // This must come before Resume. It switches one of the control groups on, and Resume may have
    // to switch both off again for a stopped drifter.
    if (std::exchange(m_IsGamePlayViewShownOnce, true)) OnEnterOrExitFromCar();
    if (m_IsGamePaused) Resume();
}

void GamePlayView::Pause() {
    Hide(false, false);
    m_IsGamePaused = true;
    Asset(Events::GameplayPauseView)->Raise(true);
    HideGameplayBanner();
    // Makes the next OnEnable ask for the banner again, since it has just been taken away.
    m_ShowBannerAds = true;
}

void GamePlayView::Resume() {
    // Pausing must not give a drifter whom the police have stopped his controls back.
    const Asset<CareerData> career;
    const auto* drifter = career->GetPlayerProgression<DrifterCareerProgression>();
    // A jailed drifter is left out, so the groups chosen just before by OnViewShown stay as they
    // are for him.
    if (drifter && career->IsInvestigationOngoing() && !drifter->isInJail) DisableAllControls();
    m_IsGamePaused = false;
    Asset(Events::GameplayPauseView)->Raise(false);
}

void GamePlayView::ApplyGamePlaySettings() {
    const GamePlayConfig& config = Asset<GameSettingScriptableData>()->Value().gamePlayConfig;
    miniMap->SetActive(config.isMiniMap);
    // The meters are keyed by type, so at most one stays on, and none if the chosen type has no
    // meter here.
    for (const auto& [type, meter] : meterTypes) meter->SetActive(type == config.meterType);
}

void GamePlayView::OnCutSequenceMessage(const std::string& message) {
    if (message == CutSequenceMessages::SequenceStarted) HideView();
    if (message == CutSequenceMessages::SequenceEnded) ShowView();
}

void GamePlayView::OnEnterOrExitFromCar() {
    // Comes first because it also refreshes the abilities, which the driving tests below rely on.
    // A passenger is not driving, so he gets the on-foot group, and then its hangout controls.
    ManageEnterExitIcons(true);
    ShowGroupFor(IsDriving());
    if (!IsDriving() && IsPassenger()) gamePlayCharacterItemGroup->ManageHangoutControls(true);
}

void GamePlayView::ShowGroupFor(bool isDriving) {
    gamePlayCarItemGroup->Object().SetActive(isDriving);
    gamePlayCharacterItemGroup->Object().SetActive(!isDriving);
}

// Sets the groups by the caller's word, without asking the abilities, so the choice lasts only
// until the next drive or hangout change. Note that the flag is turned round on its way to
// ShowGroupFor.
void GamePlayView::ManageControlGroups(bool isCharacterControls) {
    ShowGroupFor(!isCharacterControls);
    commonGamePlayGroup->ManageEnterOrExitButton(true);
}

void GamePlayView::ManageEnterExitIcons(bool isShown) {
    SetAbilityOfPlayer();
    carInIcon->SetActive(isShown && IsDriving());
    // With isShown false both icons go dark; otherwise exactly one of them is on.
    carOutIcon->SetActive(isShown && !IsDriving());
}

void GamePlayView::DisableAllControls() {
    commonGamePlayGroup->ManageEnterOrExitButton(false);
    gamePlayCharacterItemGroup->Object().SetActive(false);
    gamePlayCarItemGroup->Object().SetActive(false);
}

void GamePlayView::OnDroneControlView() {
    // Unlike Pause, this sets no pause flag and leaves the banner alone, so showing the HUD again
    // does not resume anything on its account.
    Hide(false, false);
    ContextUIManager()->ShowView<DroneControlView>();
}

}  // namespace NORV::Velkor
