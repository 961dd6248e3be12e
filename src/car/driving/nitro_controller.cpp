/*
 * Runs the nitro boost of the player's car from the press to the end of the cooldown. OnFrame
 * first blocks boost that is not on offer, then ControlOneShotNitro keeps a started boost going,
 * and last ManageNitro reacts to presses and releases. That order matters, because holding the
 * input at 1 is what makes ManageNitro see one long press.
 */
#include "car/driving/nitro_controller.h"

#include "platform/tween/tween.h"
#include "platform/vehicle/vehicle_controller.h"

namespace NORV::Velkor {
namespace {

/// The HUD offers a boost from this level of the tank.
constexpr float ReadyTank = 90;

}  // namespace

void NitroController::OnCreate() {
    const NitroState& nitro = m_NitroData->Value();
    Hub().carController->nitrous.isEnabled = nitro.enableNitroSystem && nitro.availableNitroCount > 0;
}

void NitroController::OnStart() {
    if (!Hub().IsMine()) return SetEnabled(false);
    m_NitroData->Value().nitroCooldownProgress = 1;
}

void NitroController::OnDestroy() {
    // The nitro data is not owned by the car, so its flags are cleared when the car goes.
    if (Hub().IsMine()) m_NitroData->Value().isNitroCooldown = m_NitroData->Value().canUseNitro = false;
}

void NitroController::OnFrame() {
    VehicleController& vehicle = *Hub().carController;
    // A key, unlike the HUD's button, can be pressed at any time.
    const NitroState& nitro = m_NitroData->Value();
    const bool isOffered = vehicle.nitrous.isEnabled && m_CanUseNitro && !nitro.isNitroCooldown && !nitro.isOutOfNitro;
    if (!m_IsNitroUseTriggered && !isOffered) vehicle.inputs.boost = vehicle.applied.boost = 0;
    // The boost has ended but the button is still held. The input is left alone, so that
    // ManageNitro can still notice the release.
    if (m_IsNitroUseTriggered && !m_IsStartedUseNitro) vehicle.applied.boost = 0;
    ControlOneShotNitro(vehicle);
    ManageNitro(vehicle);
}

void NitroController::ControlOneShotNitro(VehicleController& vehicle) {
    // The &= can end a boost but never start one; ManageNitro does that on a press.
    m_IsStartedUseNitro &= vehicle.nitrous.tank > Nitrous::EmptyTank && m_CanUseNitro && vehicle.canControl;
    if (m_IsStartedUseNitro) vehicle.inputs.boost = vehicle.applied.boost = vehicle.applied.throttle = 1;
}

void NitroController::ManageNitro(VehicleController& vehicle) {
    NitroState& nitro = m_NitroData->Value();
    const NitroTuning& tuning = m_NitroData->Tuning();
    const bool isPressed = vehicle.inputs.boost > 0;
    m_CanUseNitro = vehicle.gearbox.direction > 0 && vehicle.Speed() > tuning.nitroUseSpeed;
    nitro.canUseNitro = m_CanUseNitro && vehicle.nitrous.tank >= ReadyTank;
    // The gauge follows the tank while boosting; the cooldown later fills it from 0 to 1.
    if (isPressed) nitro.nitroCooldownProgress = vehicle.nitrous.tank / Nitrous::FullTank;
    // Past this line the pressed state has just changed, so each branch runs once for a press or a
    // release.
    if (!m_CanUseNitro || nitro.isNitroCooldown || isPressed == m_IsNitroUseTriggered) return;

    m_IsNitroUseTriggered = isPressed;
    if (isPressed) {
        m_IsStartedUseNitro = true;
        // Recorded once, so a later boost cannot overwrite it with a raised value. A ratio of 20
        // lifts 250 to 300.
        if (!m_OriginalMaxSpeed) m_OriginalMaxSpeed = vehicle.maxSpeed;
        vehicle.maxSpeed *= 1 + tuning.increaseSpeedRatio / 100.0f;
        Asset(Events::ConsumeNitro)->Raise(1);
    } else {
        StartNitroCooldown();
        Tweens::DelayedCall(tuning.returnToMainSpeedTime, {this, &NitroController::DecreaseSpeedToOriginal});
    }
}

void NitroController::StartNitroCooldown() {
    m_NitroData->Value().isNitroCooldown = true;
    Tweens::Value(this, 0.0f, 1.0f, m_NitroData->Tuning().coolDownTime, [this](float progress) {
        m_NitroData->Value().nitroCooldownProgress = progress;
    }).OnComplete(this, [this] { m_NitroData->Value().isNitroCooldown = false; });
}

void NitroController::DecreaseSpeedToOriginal() {
    // The value is present by now: this is scheduled on a release, which needs an earlier press.
    Hub().carController->maxSpeed = *m_OriginalMaxSpeed;
}

}  // namespace NORV::Velkor
