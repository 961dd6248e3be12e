/*
 * Runs the HUD of a driving player: light and police buttons, repair, reset and the nitro count.
 * Enabling it picks the phone or the tablet cluster, and the handlers then work on that cluster.
 * Every frame looks for the player's car until it is found, and after that times how long it has
 * been slow. The highlights in the cluster double as the state of the lights: a press flips the
 * highlight, and the car is told the result. Without a car, the light and police handlers do
 * nothing.
 */
#include "ui/screens/hud/game_play_car_group.h"

#include "car/audio/police_siren.h"
#include "car/car_properties.h"
#include "car/damage/car_damage_controller.h"
#include "car/data/driving_events.h"
#include "car/data/nitro_data.h"
#include "car/garage/presentation/car_light_controller.h"
#include "economy/data/game_inventory_data.h"
#include "gameplay/career/data/career_data.h"
#include "gameplay/missions/data/challenge_events.h"
#include "platform/canvas/text.h"
#include "platform/render/window.h"
#include "platform/tween/transform_tweens.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene.h"
#include "ui/screens/hud/common_game_play_group.h"
#include "ui/screens/hud/game_play_character_group.h"
#include "ui/screens/hud/game_play_view.h"

namespace NORV::Velkor {
namespace {

constexpr float TabletInches = 7;
constexpr float AssumedDpi = 160;
/// The reset buttons appear after the car has been below this speed, in km/h, for so long.
constexpr float SlowSpeed = 5;
// Soon enough that a stuck player is back on the road within 5 s.
constexpr float SlowSeconds = 3;

void SetAllActive(const std::vector<Ref<SceneObject>>& objects, bool active) {
    for (const Ref<SceneObject>& object : objects) object->SetActive(active);
}

/// Returns the new state.
bool Flip(SceneObject& highlight) {
    highlight.SetActive(!highlight.IsActiveSelf());
    return highlight.IsActiveSelf();
}

}  // namespace

bool GamePlayCarGroup::IsTablet(Vector2 screenPixels, float dpi) {
    // The diagonal in inches. 2400 x 1080 at 400 dpi is 2632 / 400 = 6.6, a phone. A dpi of 0 or
    // less counts as unknown and is replaced by the assumed one.
    return Length(screenPixels) / (dpi > 0 ? dpi : AssumedDpi) >= TabletInches;
}

void GamePlayCarGroup::OnCreate() {
    Asset<GamePlayChallengeStartEvent>()->AddListener(this, &GamePlayCarGroup::OnChallengeStart);
    Asset<GamePlayChallengeCompleteEvent>()->AddListener(
        this, [this] { gamePlayView->commonGamePlayGroup->ManageEnterOrExitButton(true); });
    Asset<NitroData>()->onConsumedNitro.Add(this, &GamePlayCarGroup::ShowNitroCount);
    // Only a drifter listens to the wanted level below. Whatever is added after this line is
    // skipped for other careers.
    if (Asset<CareerData>()->GetActiveCareerType() != CareerType::Drifter) return;
    Asset<WantedSystemEventCollection>()->OnDrifterWantedLevelChanged.AddListener(
        this, [this](const DrifterWantedLevelChangedEventArgs& level) {
            SetAllActive(droneBtns, level.currentWantedStars < 1);
        });
}

void GamePlayCarGroup::OnEnable() {
    m_IsTablet = IsTablet({Screen::Width(), Screen::Height()}, Screen::Dpi());
    SetAllActive({phone.leftItems, phone.rightItems}, !m_IsTablet);
    SetAllActive({tablet.leftItems, tablet.rightItems}, m_IsTablet);
    SetAllActive(policeButtons, Asset<CareerData>()->GetActiveCareerType() == CareerType::Police);
    // Damage not yet repaired starts the button's animation again. This has to come after
    // m_IsTablet is set, since OnCarDamage plays it on the cluster in use.
    if (m_IsRepairButtonAnimationPlaying) OnCarDamage();
    const Inventory* nitro = Asset<GameInventoryData>()->GetPlayerInventory<SimpleNitro>();
    ShowNitroCount(nitro ? nitro->count : 0);
}

void GamePlayCarGroup::OnFrame() {
    if (!m_CarProperties) return FindCar();
    // For such a car the timer and the reset buttons stay as they were.
    if (m_CarProperties->Settings().carControl == CarControl::Other) return;
    // Counts only an unbroken spell: a single frame at 5 km/h or more starts it again from 0.
    m_SecondsSlow = m_CarProperties->carController->Speed() < SlowSpeed ? m_SecondsSlow + Time::Delta() : 0;
    SetAllActive(carResetButtons, m_SecondsSlow > SlowSeconds);
}

// Runs only while m_CarProperties is empty, which keeps the damage listener from being added again
// in every frame.
void GamePlayCarGroup::FindCar() {
    const Ref<VehicleController> vehicle = Asset<VehicleScene>()->PlayerVehicle();
    if (vehicle) m_CarProperties = vehicle->GetComponent<CarProperties>();
    const Ref<CarDamageController> damage = m_CarProperties ? m_CarProperties->Part<CarDamageController>() : nullptr;
    if (damage) damage->carDamagedAction.Add(this, &GamePlayCarGroup::OnCarDamage);
}

void GamePlayCarGroup::ShowNitroCount(int count) {
    numberOfBoostsText->SetText(std::to_string(count));
}

void GamePlayCarGroup::OnChallengeStart() {
    // The player may have been running by himself when the challenge began, and the driving
    // controls are about to take over.
    gamePlayView->gamePlayCharacterItemGroup->StopAutoRun();
    gamePlayControls->SetActive(true);
    gamePlayView->commonGamePlayGroup->ManageEnterOrExitButton(false);
}

Ref<CarLightController> GamePlayCarGroup::Lights() const {
    return m_CarProperties ? m_CarProperties->Part<CarLightController>() : nullptr;
}

void GamePlayCarGroup::ToggleIndicator(bool isLeft) {
    const Ref<CarLightController> lights = Lights();
    if (!lights) return;
    const Clusters& buttons = InUse();
    // Hazards and a single indicator exclude each other. Switching the hazards off also clears
    // both arrows, so the flip below then lights the chosen one.
    if (buttons.selectedParkingLight->IsActiveSelf()) OnParkingLight();
    (isLeft ? buttons.selectedRightIndicator : buttons.selectedLeftIndicator)->SetActive(false);
    // With the left one lit, a press on the right puts the left out and lights the right; a second
    // press on the right leaves both out.
    Flip(isLeft ? *buttons.selectedLeftIndicator : *buttons.selectedRightIndicator);
    // Both sides are sent, because the opposite one may just have been put out.
    lights->SetLeftIndicatorOn(buttons.selectedLeftIndicator->IsActiveSelf());
    lights->SetRightIndicatorOn(buttons.selectedRightIndicator->IsActiveSelf());
}

void GamePlayCarGroup::OnParkingLight() {
    if (!Lights()) return;
    Lights()->SetHazardIndicatorOn(Flip(*InUse().selectedParkingLight));
    // Done whether the hazards go on or off, so the next arrow press starts with neither lit.
    SetAllActive({InUse().selectedLeftIndicator, InUse().selectedRightIndicator}, false);
}

void GamePlayCarGroup::OnFullLight() {
    if (Lights()) Lights()->SetMainLightOn(Flip(*InUse().selectedFullLight));
}

Ref<PoliceSiren> GamePlayCarGroup::Siren() const {
    return m_CarProperties ? m_CarProperties->GetPoliceSiren() : nullptr;
}

void GamePlayCarGroup::TogglePoliceFlasher() {
    const Ref<PoliceSiren> siren = Siren();
    if (!siren) return;
    siren->IsFlasherActive() ? siren->StopPoliceFlasher() : siren->StartPoliceFlasher();
    // The state is read back from the siren, so listeners hear what it is after the switch.
    m_CarProperties->onPoliceFlasherToggled(siren->IsFlasherActive());
}

void GamePlayCarGroup::TogglePoliceSiren() {
    const Ref<PoliceSiren> siren = Siren();
    if (!siren) return;
    siren->IsSirenActive() ? siren->StopPoliceSiren() : siren->StartPoliceSiren();
    m_CarProperties->onPoliceSirenToggled(siren->IsSirenActive());
}

void GamePlayCarGroup::PlayPoliceHorn() {
    const Ref<PoliceSiren> siren = Siren();
    // A press while the horn sounds is ignored, as is a stop while it is silent, so listeners get
    // true and false in turn.
    if (!siren || siren->IsHornActive()) return;
    siren->StartPoliceHorn();
    m_CarProperties->onPoliceHornToggled(true);
}

void GamePlayCarGroup::StopPoliceHorn() {
    const Ref<PoliceSiren> siren = Siren();
    if (!siren || !siren->IsHornActive()) return;
    siren->StopPoliceHorn();
    m_CarProperties->onPoliceHornToggled(false);
}

void GamePlayCarGroup::OnCarDamage() {
    m_IsRepairButtonAnimationPlaying = true;
    InUse().carRepairButtonScaleAnimation->Play();
    InUse().carRepairButtonColorAnimation->Play();
}

void GamePlayCarGroup::OnRepair() {
    m_IsRepairButtonAnimationPlaying = false;
    InUse().carRepairButtonScaleAnimation->Rewind();
    InUse().carRepairButtonColorAnimation->Pause();
    // Comes after the pause, as a colour animation still running would paint over it.
    InUse().carRepairImage->SetColor(Colors::White.WithAlpha(0.3f));
    Asset(Events::RepairCar)->Raise();
}

void GamePlayCarGroup::OnCarReset() {
    Asset(Events::ResetCar)->Raise();
    // Hides the reset buttons in the next frame, and they return only after another 3 s of slow
    // driving.
    m_SecondsSlow = 0;
}

}  // namespace NORV::Velkor
