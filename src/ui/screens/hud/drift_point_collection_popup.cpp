/*
 * Shows the points of a running drift and, once it ends, its outcome for a moment. A drift start
 * shows the view and switches on a copy of the drift data, made in every frame, into the texts,
 * the slider and the telemetry. A loss or cancel stops that copy, colours the final points and
 * hides the view after a delay. The effects read the telemetry, so it has to be written before
 * they are updated.
 */
#include "ui/screens/hud/drift_point_collection_popup.h"

#include "platform/base/text_format.h"
#include "platform/canvas/text.h"
#include "platform/localization/localization.h"
#include "platform/tween/transform_tweens.h"
#include "ui/screens/hud/hud_layouts.h"
#include "ui/screens/hud/hud_parts.h"
#include "world/effects/vfx_modules.h"

namespace NORV::Velkor {
namespace {

constexpr float GentlestShake = 0.015f;
constexpr float HardestShake = 0.05f;
constexpr int SwingsPerStrength = 5;
/// How long the outcome of an ended drift stays.
constexpr float OutcomeSeconds = 1.2f;

/// The whole points, as the missions count them.
std::string WholePoints(float points) {
    // Floored first, so 99.9 reads 99, where rounding would show 100.
    return FormatNumber(std::floor(points), "0");
}

}  // namespace

void DriftPointsUiVfxController::UpdateVfx() {
    UpdateShake(m_DriftData->Value().shakeStrength);
    vfxGroup->UpdateValue(*m_Telemetry);
}

void DriftPointsUiVfxController::DisableVfx() {
    ResetShake();
    if (vfxGroup) vfxGroup->UpdateValue(*m_Telemetry);
}

void DriftPointsUiVfxController::UpdateShake(int strength) {
    // The shake loops by itself, so it is rebuilt only when the strength changes; restarting it in
    // every frame would keep it at its beginning.
    if (strength == m_LastShakeIntensity) return;
    ResetShake();
    // Strength 50 gives a shake of 0.0325 and 250 swings.
    const ShakeSettings shake{.strength = Vector3(Lerp(GentlestShake, HardestShake, strength / 100.0f)),
                              .vibrato = SwingsPerStrength * strength,
                              .fadeOut = false};
    m_ShakeTween = Tweens::ShakeScale(shakeRect, 1, shake).SetEase(Ease::Linear).SetLoops(EndlessLoops);
    // Must follow ResetShake, which sets the remembered strength to 0.
    m_LastShakeIntensity = strength;
}

void DriftPointsUiVfxController::ResetShake() {
    m_ShakeTween.Kill();
    m_LastShakeIntensity = 0;
    if (shakeRect) shakeRect->SetLocalScale(Vector3(1));
}

void DriftPointCollectionPopup::OnViewCreate() {
    Asset(Events::DriftStart)->AddListener(this, &DriftPointCollectionPopup::OnDriftStart);
    Asset(Events::DriftLost)->AddListener(this, &DriftPointCollectionPopup::OnDriftLost);
    Asset(Events::DriftCanceled)->AddListener(this, &DriftPointCollectionPopup::OnDriftCanceled);
    Object().SetActive(false);
}

void DriftPointCollectionPopup::OnDisable() {
    if (vfxController) vfxController->DisableVfx();
}

void DriftPointCollectionPopup::OnFrame() {
    if (m_IsDrifting) SetData();
}

void DriftPointCollectionPopup::OnDriftStart() {
    // A drift that starts within 1.2 s of the last one would otherwise be hidden by that one's
    // delayed call.
    m_HideTween.Kill();
    m_IsDrifting = true;
    outcomeText->Object().SetActive(false);
    pointText->SetColor(Colors::White);
    Show();
    SetData();
}

void DriftPointCollectionPopup::OnDriftLost() {
    EndDrift(true);
}

void DriftPointCollectionPopup::OnDriftCanceled() {
    EndDrift(false);
}

void DriftPointCollectionPopup::EndDrift(bool isKept) {
    // Cleared ahead of the check below, so a cancel outside a drift clears it too, and ahead of
    // DisableVfx, which hands this telemetry to the effects.
    m_Telemetry->Value().driftSessionPoints = 0;
    // Every collision cancels, also outside a drift.
    if (!std::exchange(m_IsDrifting, false)) return;
    vfxController->DisableVfx();
    // The points as they stood when the drift ended, which is what was kept or taken back.
    pointText->SetText(WholePoints(m_DriftData->Value().driftSessionPoints));
    pointText->SetColor(isKept ? Colors::White : Kit::Palette::Bad);
    outcomeText->SetText(Localized(isKept ? "Drift Kept" : "Drift Cancelled"));
    outcomeText->SetColor(isKept ? Kit::Palette::Good : Kit::Palette::Bad);
    outcomeText->Object().SetActive(true);
    m_HideTween.Kill();
    m_HideTween = Tweens::DelayedCall(OutcomeSeconds, {this, [this] { Hide(false, false); }});
}

void DriftPointCollectionPopup::SetData() {
    const DriftData& drift = m_DriftData->Value();
    pointText->SetText(WholePoints(drift.driftSessionPoints));
    multiplierText->SetText("<sub>X</sub>" + FormatNumber(drift.multiplier, "0.0"));
    driftSlider->SetColor(drift.driftPointColor);
    driftSlider->SetFillAmount(drift.holdTimeProgress);
    // UpdateVfx passes the telemetry on, so this has to come first or the effects lag a frame
    // behind.
    m_Telemetry->Value().driftSessionPoints = drift.driftSessionPoints;
    vfxController->UpdateVfx();
}

}  // namespace NORV::Velkor
