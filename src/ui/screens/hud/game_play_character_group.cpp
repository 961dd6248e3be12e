/*
 * Runs the HUD of a player on foot or riding along: the emote panel, recalling the car, and which
 * buttons show in special areas, under arrest or in a ride. Each recall request carries an answer,
 * and the buttons change only when that answer reports success. Placing the car starts a timer by
 * name, which outlives this component's being disabled, so OnEnable can pick the cooldown up
 * again. Opening the emote panel fills m_CurrentEmotes, and the slots are indexes into that list.
 */
#include "ui/screens/hud/game_play_character_group.h"

#include "backend/data/remote_settings.h"
#include "camera_character/abilities/character_locomotion_controller.h"
#include "camera_character/abilities/emote.h"
#include "camera_character/abilities/vehicle_drive.h"
#include "camera_character/abilities/vehicle_hangout.h"
#include "car/data/driving_events.h"
#include "core/data/player_actor_data.h"
#include "core/data/player_config.h"
#include "core/data/variables.h"
#include "gameplay/career/data/career_data.h"
#include "gameplay/tutorial/data/tutorial.h"
#include "online/data/wanted_system_events.h"
#include "platform/canvas/image.h"
#include "platform/canvas/pointer_events.h"
#include "platform/input/input.h"
#include "platform/render/texture.h"
#include "ui/screens/hud/controls/character_controls.h"
#include "ui/screens/hud/game_play_view.h"
#include "ui/shell/global_ui_manager.h"

namespace NORV::Velkor {
namespace {

constexpr char RecallCarTimer[] = "RecallCarTimer";
/// The camera drag's factor at the two ends of the sensitivity setting.
constexpr float SlowestDrag = 0.02f;
constexpr float FastestDrag = 0.08f;

float RecallDelaySeconds() {
    return Asset<RemoteSettingsData>()->remoteSettings.gameSettings.carRecallDelaySec;
}

Ref<CharacterLocomotionController> PlayerCharacter() {
    return Asset<PlayerActorData>()->Value().gameplayCharacter.As<CharacterLocomotionController>();
}

}  // namespace

void GamePlayCharacterGroup::OnCreate() {
    Asset(Events::CharacterSpawnComplete)->AddListener(this, &GamePlayCharacterGroup::ListenToCharacter);
    Asset(Events::CharacterSettingsChanged)->AddListener(this, &GamePlayCharacterGroup::ApplyCharacterSettings);
    Asset<CharacterHangoutStatusChangedEvent>()->AddListener(this, &GamePlayCharacterGroup::OnHangoutStatusChanged);
    if (Asset<CareerData>()->GetActiveCareerType() == CareerType::Drifter) {
        Asset<WantedSystemEventCollection>()->OnDrifterWantedLevelChanged.AddListener(
            this, [this](const DrifterWantedLevelChangedEventArgs& level) {
                droneButton->SetActive(level.currentWantedStars < 1);
            });
    }
    if (!Asset<PlayerConfigScriptableData>()->Value().isTutorialCompleted) {
        // Until the tutorial is completed, each of its steps also ends a run that goes on by
        // itself.
        Asset<TutorialEvents>()->ExecutedTutorialStep.Add(this, &GamePlayCharacterGroup::StopAutoRun);
    }
    ApplyCharacterSettings();
}

void GamePlayCharacterGroup::OnEnable() {
    // The character may have spawned before this was enabled, in which case the spawn event will
    // not tell of it.
    ListenToCharacter();
    if (!m_Timers->HasTimer(RecallCarTimer)) return;
    const ScriptableTimer& timer = m_Timers->GetTimer(RecallCarTimer);
    // Resumes from the time the timer has left, not from the full delay.
    if (timer.IsRunning()) m_RecallGauge = StartRoutine(ShowRecallCooldown(timer.GetTimeSpan().TotalSeconds()));
}

void GamePlayCharacterGroup::OnDisable() {
    if (hangOutButton) hangOutButton->SetActive(false);
    StopAutoRun();
}

void GamePlayCharacterGroup::OnDestroy() {
    // The timer outlives the scene, and its id would stay taken.
    if (m_Timers->HasTimer(RecallCarTimer)) m_Timers->DisposeTimer(RecallCarTimer);
}

void GamePlayCharacterGroup::ApplyCharacterSettings() {
    const float sensitivity = Asset<GameSettingScriptableData>()->Value().characterConfig.cameraSensitivity;
    // A sensitivity of 0.5 gives a factor of 0.05.
    characterCameraDragInput->SetSmoothFactor(Lerp(SlowestDrag, FastestDrag, sensitivity));
}

void GamePlayCharacterGroup::ListenToCharacter() {
    const auto character = PlayerCharacter();
    // The character is checked first, so the flag is set only once there is one to listen to.
    // After that, further calls from a spawn or an enable add no second listener.
    if (!character || std::exchange(m_IsInsideAreaListenerSet, true)) return;
    character->onInsideArea.Add(this, &GamePlayCharacterGroup::OnInsideArea);
}

void GamePlayCharacterGroup::OnInsideArea(bool isInside) {
    // Remembered because the recall button is also shown from ShowRecallUnderWay and AllowRecall,
    // which must leave it hidden in here.
    m_IsInsideArea = isInside;
    recallCarButton->Object().SetActive(!isInside);
    droneButton->SetActive(!isInside);
    // The place button is active only while a recall is under way, so it tells whether there is
    // one to cancel.
    if (isInside && placeRecallCarButton->IsActiveSelf()) OnCancelRecall();
}

void GamePlayCharacterGroup::StopAutoRun() {
    if (characterOnScreenStick) characterOnScreenStick->StopRunConstantly();
}

void GamePlayCharacterGroup::OnDroneControlView() {
    StopAutoRun();
    gamePlayView->OnDroneControlView();
}

void GamePlayCharacterGroup::SetPlayerArrestedUI(bool isArrested) {
    recallCarButton->Object().SetActive(!isArrested);
    droneButton->SetActive(!isArrested);
    characterControls->SetActive(true);
    // The ride in the police car left its pose button up; in a cell he rides in nothing, so it would do nothing.
    if (isArrested) hangOutButton->SetActive(false);
}

// Riding along

void GamePlayCharacterGroup::ManageHangoutControls(bool isInHangout) {
    hangOutButton->SetActive(isInHangout);
    characterControls->SetActive(!isInHangout);
    StopAutoRun();
}

void GamePlayCharacterGroup::OnHangoutStatusChanged(const CharacterHangoutStatusChangedEventArgs& status) {
    // Only a finished exit brings the walking controls back, and not when the player has ended up
    // at the wheel.
    if (status.hangoutState != HangoutState::ExitComplete || gamePlayView->IsDriving()) return;
    // During an investigation the controls are left as they are.
    if (!Asset<CareerData>()->IsInvestigationOngoing()) ManageHangoutControls(false);
}

void GamePlayCharacterGroup::OnPlayerHangout() {
    if (!gamePlayView->IsPassenger()) return Log::Error("Character is not in hangout state.");
    gamePlayView->GetVehicleHangOut()->ToggleHangoutPoseState();
    emotePanel->SetActive(false);
}

// Emotes

EmoteCategory GamePlayCharacterGroup::CurrentEmoteCategory() const {
    // Comes first, as the hangout state below is read only for a passenger.
    if (!gamePlayView->IsPassenger()) return EmoteCategory::FreeRoam;
    switch (gamePlayView->GetVehicleHangOut()->CurrentHangoutState()) {
        case HangoutState::OutOfWindow:
            return EmoteCategory::HangoutOutOfWindow;
        case HangoutState::OnWindow:
            return EmoteCategory::HangoutOnWindow;
        default:
            return EmoteCategory::HangoutIdle;
    }
}

void GamePlayCharacterGroup::OnOpenEmotePanel() {
    if (!gamePlayView->GetVehicleDrive() || !gamePlayView->GetVehicleHangOut()) {
        return Log::Error("Vehicle Drive or Hangout reference is missing in gameplay view.");
    }
    if (gamePlayView->IsDriving()) return Log::Info("Player is on driving seat.");

    // Starts again from the full list each time, since the category depends on how the player is
    // riding now.
    m_CurrentEmotes = Asset<CharacterEmoteConfiguration>()->emoteConfigurations;
    std::erase_if(m_CurrentEmotes, [category = CurrentEmoteCategory()](const EmoteConfiguration& emote) {
        return emote.category != category;
    });
    // Slot and emote share an index, on which OnEmotePlay relies. With 8 slots and 5 emotes, slots
    // 5 to 7 are hidden; emotes beyond the last slot are not offered.
    for (size_t index = 0; index < emoteSlots.size(); ++index) {
        emoteSlots[index].item->SetActive(index < m_CurrentEmotes.size());
        if (index < m_CurrentEmotes.size())
            ShowEmotePreview(emoteSlots[index], m_CurrentEmotes[index].emotePreviewAsset);
    }
    emotePanel->SetActive(true);
}

// A touch anywhere but on the open panel or its button closes the panel, and still reaches what it lands on: a tap on
// Crouch or the stick both closes the emotes and crouches or walks.
void GamePlayCharacterGroup::OnFrame() {
    if (!emotePanel->IsActive()) return;
    for (const Touch& touch : Input::TouchEvents()) {
        // Only a new touch counts, so a finger already resting on the stick does not close the
        // panel.
        if (touch.phase != TouchPhase::Began) continue;
        const auto isOnPanel = [this](const Ref<SceneObject>& hit) {
            return hit->IsChildOf(emotePanel) || hit->IsChildOf(playEmoteButton->ObjectRef());
        };
        if (std::ranges::none_of(Pointers::HitAll(touch.position), isOnPanel)) return emotePanel->SetActive(false);
    }
}

void GamePlayCharacterGroup::ShowEmotePreview(EmoteSlot& slot, const AssetReference& preview) {
    // Opening the panel again with the same emote in this slot keeps the loaded picture.
    if (std::exchange(slot.shown, preview) == preview) return;
    // The former load is given back before its handle is overwritten, and the icon is emptied so
    // that the old emote does not show under the new one while it loads.
    slot.load.Release();
    slot.icon->SetSprite(nullptr);
    slot.load = Catalogue::LoadAsync<Sprite>(this, preview);
    slot.load.OnCompleted(
        {slot.icon, [icon = slot.icon](const AssetHandle<Sprite>& load) { icon->SetSprite(load.Result()); }});
}

void GamePlayCharacterGroup::OnEmotePlay(int slot) {
    if (slot >= std::ssize(m_CurrentEmotes)) return Log::Error("Got Greater Index Than Emote List.");
    // Looked up on the first emote only, which also keeps the listener that frees the button from
    // being added twice.
    if (!m_VehicleEmote) {
        m_VehicleEmote = PlayerCharacter()->GetAbility<Emote>();
        m_VehicleEmote->onEmoteOver.Add(this, [this] { playEmoteButton->SetInteractable(true); });
    }
    emotePanel->SetActive(false);
    // Stays off until the ability reports that the emote is over.
    playEmoteButton->SetInteractable(false);
    Asset(Events::PlayCharacterEmote)->Raise(m_CurrentEmotes[slot].emoteId);
}

// Recalling the car

void GamePlayCharacterGroup::ShowRecallUnderWay(bool isUnderWay) {
    crouchButton->SetActive(!isUnderWay);
    jumpButton->SetActive(!isUnderWay);
    recallCarButton->Object().SetActive(!isUnderWay && !m_IsInsideArea);
    cancelRecallCarButton->SetActive(isUnderWay);
    placeRecallCarButton->SetActive(isUnderWay);
}

void GamePlayCharacterGroup::OnRecallCar() {
    const auto answer = [this](bool isSuccess, const std::string& message) {
        isSuccess ? ShowRecallUnderWay(true) : GlobalUI()->ShowToastMessageView(message);
    };
    // Nothing changes on screen yet: the place and cancel buttons appear on success, and a refusal
    // shows its message instead.
    Asset<RecallPlayerCarEvent>()->Raise({.responseAction = {this, answer}});
}

void GamePlayCharacterGroup::OnPlaceCar() {
    const auto answer = [this](bool isSuccess, const std::string& message) {
        // A refused place leaves the recall under way, so the player can try another spot or
        // cancel.
        if (!isSuccess) return GlobalUI()->ShowToastMessageView(message);
        ShowRecallUnderWay(false);
        StartRecallCooldown();
    };
    Asset<RecallPlayerCarEvent>()->Raise({.isPlaceCar = true, .responseAction = {this, answer}});
}

void GamePlayCharacterGroup::OnCancelRecall() {
    const auto answer = [this](bool isSuccess, const std::string&) {
        // A cancel that fails leaves the buttons up and shows no message.
        if (isSuccess) ShowRecallUnderWay(false);
    };
    Asset<RecallPlayerCarEvent>()->Raise({.isCancelRecall = true, .responseAction = {this, answer}});
}

void GamePlayCharacterGroup::StartRecallCooldown() {
    const DateTime now = Asset<DateTimeVariable>()->Value();
    ScriptableTimer& timer = m_Timers->StartTimer(RecallCarTimer, now, now.AddSeconds(RecallDelaySeconds()));
    // If the timer is not running after its start, there is nothing to wait for. Finishing here
    // frees its name and keeps the recall button usable.
    if (!timer.IsRunning()) return OnRecallTimerComplete();
    timer.TimerCompleteEvent().Add(this, &GamePlayCharacterGroup::OnRecallTimerComplete);
    // The timer ends the cooldown; this routine only draws it, starting from the full delay.
    m_RecallGauge = StartRoutine(ShowRecallCooldown(RecallDelaySeconds()));
}

void GamePlayCharacterGroup::OnRecallTimerComplete() {
    // Frees the name, so the next recall can start a timer under it.
    m_Timers->DisposeTimer(RecallCarTimer);
    // A gauge a few frames behind the timer would otherwise go on and draw over the full one.
    m_RecallGauge.Stop();
    AllowRecall();
}

Routine GamePlayCharacterGroup::ShowRecallCooldown(float secondsLeft) {
    recallCarButton->SetInteractable(false);
    for (; secondsLeft > 0; secondsLeft -= Time::Delta()) {
        // Fills up as time passes: with a delay of 60 s and 15 s left it stands at 1 - 15 / 60 =
        // 0.75. With no time left the loop is skipped, and a delay of 0 is not divided by.
        recallCooldownImage->SetFillAmount(1 - secondsLeft / RecallDelaySeconds());
        co_await NextFrame();
    }
    // The gauge may run out before the timer reports. Both then call AllowRecall, and the second
    // call changes nothing.
    AllowRecall();
}

void GamePlayCharacterGroup::AllowRecall() {
    recallCooldownImage->SetFillAmount(1);
    recallCarButton->SetInteractable(true);
    // Inside an area the button is made usable but stays hidden; OnInsideArea shows it when the
    // player leaves.
    if (!m_IsInsideArea) recallCarButton->Object().SetActive(true);
}

}  // namespace NORV::Velkor
