/*
 * Scores the drifts of the local player's car frame by frame and keeps the results across
 * sessions. OnFrame starts a drift when the car slides forward on asphalt, then adds points by
 * angle until the drift is lost or cancelled. LostDrift queues the points for the stored list and
 * adds them to the hourly totals, while CancelDrift subtracts them from the running totals. Both
 * start a cool-down and finish with ResetValues, which clears the session points, so those must be
 * used before it. The totals live in the shared DriftData, and a repeating call moves the queue to
 * the preferences.
 */
#include "car/driving/car_drift_calculation_controller.h"

#include "backend/data/cloud_function.h"
#include "car/driving/game_play_car_controller.h"
#include "car/garage/data/car_telemetry.h"
#include "platform/base/json_record.h"
#include "platform/base/preferences.h"
#include "platform/scene/application.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene.h"

namespace NORV::Velkor {
namespace {

constexpr char HourlyDriftTime[] = "HourlyTotalDriftTime";
constexpr char HourlyTotalDriftPoint[] = "HourlyTotalDriftPoint";
constexpr uint32_t SecondsPerHour = 3600;
constexpr float StatisticsInterval = 2;
constexpr float HoldRecoveryTime = 0.15f;
/// A slide that begins within this long of a knock is the knock's own, in seconds.
constexpr double CrashSlideSeconds = 0.5;

void SendHourlyStatistic(float points) {
    UpdateStatisticsRequest request;
    request.Statistics.push_back({"Highest Drift Point Per 1 Hour", static_cast<int>(points)});
    const auto onAnswer = [](const FunctionAnswer<BackendCommonFunctionResult>& answer) {
        if (!answer.error) Log::Info("Successfully Updated Hourly Drift Point Stats.");
    };
    CallWrapped(Constant::FunctionUpdateStatistics, request, {ApplicationOwner(), onAnswer});
}

}  // namespace

DEFINE_JSON(DriftAngleFactor, (), (angleRange, multiplier));
DEFINE_JSON(DriftPointUiConfig, (), (driftPointRange, color, shakeStrength));
DEFINE_JSON(DriftCalculationConfiguration, (),
            (minRequiredCarSpeed, pointsPerSecond, driftAngleFactors, driftPointsColors, driftLostTimeThreshold,
             driftLostAngleThreshold, driftLostSystemCoolDownTime, driftCanceledSystemCoolDownTime));

void DriftCalculationConfiguration::OnLoad() {
    LoadTuning("tuning/drift_scoring.json", *this);
}

// A missing entry reads as an empty list, and so does text that cannot be parsed, so callers need
// no error path.
std::vector<float> CarDriftCalculationController::SuccessfulDriftPoints() {
    const std::string stored = Preferences::GetString(DriftData::SuccessfulDriftPointsKey, "[]");
    return TryFromJson<std::vector<float>>(stored).value_or(std::vector<float>());
}

void CarDriftCalculationController::OnStart() {
    // Another player's car must stop here, before the shared DriftData is reset, or it would wipe
    // the local player's score.
    if (!Hub().IsMine()) return SetEnabled(false);
    DriftData& data = m_DriftData->Value();
    data.driftPoints = data.driftPointsForRisk = data.persistenceDriftPoint = data.driftSessionPoints = 0;
    data.totalNumberOfDrift = 0;
    // The hourly totals carry on from the last session, unlike the points above, which start at
    // zero.
    data.hourlyTotalDriftTime = Preferences::GetUInt(HourlyDriftTime);
    data.hourlyTotalDriftPoints = Preferences::GetFloat(HourlyTotalDriftPoint);
    CallRepeating(StatisticsInterval, StatisticsInterval, {this, &CarDriftCalculationController::UpdateDriftStatistics},
                  TimeKind::Real);
    // Registered here and not in OnEnable, because OnDisable must not remove it: this callback is
    // what switches the component on again.
    Hub().Part<GamePlayCarController>()->onVehicleEnableDisable.Add(
        this, &CarDriftCalculationController::OnVehicleEnableDisable);
    Asset(Events::EndDriftScoring)->AddListener(this, &CarDriftCalculationController::EndScoring);
}

void CarDriftCalculationController::EndScoring() {
    // A drift still running is kept as lost, not cancelled, so the player does not lose its points
    // by leaving.
    if (m_IsDrifting) LostDrift();
    // From here on OnVehicleEnableDisable can no longer switch scoring back on.
    m_IsScoringEnded = true;
    SetEnabled(false);
}

void CarDriftCalculationController::OnEnable() {
    Asset<VehicleScene>()->playerCollided.Add(this, &CarDriftCalculationController::OnPlayerCollision);
}

void CarDriftCalculationController::OnDisable() {
    Asset<VehicleScene>()->playerCollided.RemoveAll(this);
}

void CarDriftCalculationController::OnDestroy() {
    // LostDrift must come before the store below, since it adds the running drift to the list that
    // is about to be written.
    if (m_IsDrifting) LostDrift();
    UpdateDriftStatistics();
}

void CarDriftCalculationController::OnFrame() {
    // Comes first, so that a crash slide that ends in this frame no longer holds back a new drift.
    FollowCrashSlide();
    if (CanStartDriftCalculation()) StartDrift();
    if (m_IsDrifting) CalculateDriftPoints();
    static const Asset<CarTelemetryData> telemetry;
    telemetry->Value().driftSessionPoints = m_IsDrifting ? m_DriftData->Value().driftSessionPoints : 0;
}

bool CarDriftCalculationController::CanStartDriftCalculation() const {
    const CarProperties& hub = Hub();
    // Facing forward is needed only to start: a running drift may turn past sideways and go on
    // scoring. The speed must be above the minimum here, while a running drift is cancelled only
    // below it.
    return !m_CoolDownTween.IsActive() && !m_IsDrifting && !m_IsCrashSlide && hub.carController->IsDrifting() &&
           hub.state.currentSurfaceType == SurfaceType::Asphalt &&
           hub.carController->Speed() > m_Configuration->minRequiredCarSpeed && hub.state.carFaceAgainstVelocity > 0;
}

void CarDriftCalculationController::StartDrift() {
    Log::Info("<b><color=green> Drift Started </color></b>");
    DriftData& data = m_DriftData->Value();
    ++data.totalNumberOfDrift;
    data.holdTimeProgress = 1;
    m_IsDrifting = true;
    // Taken at the start so that CalculateHourlyDriftPoints can add the drift's length when it is
    // lost.
    m_HourlyDriftStartTime = Time::Now();
    Asset(Events::DriftStart)->Raise();
}

void CarDriftCalculationController::CalculateDriftPoints() {
    const VehicleController& vehicle = *Hub().carController;
    const DriftCalculationConfiguration& rules = *m_Configuration;
    // The sign is dropped, so slides to both sides score alike: a drift angle of -0.3 becomes 30.
    const float angle = std::abs(vehicle.DriftAngle()) * 100;
    // May end the drift by itself, so m_IsDrifting is tested again below. A drift that is lost in
    // this frame keeps its points even if the car has also just left the asphalt.
    CheckForDriftLost(angle);
    if (m_IsDrifting &&
        (Hub().state.currentSurfaceType != SurfaceType::Asphalt || vehicle.Speed() < rules.minRequiredCarSpeed))
        CancelDrift();
    // A drift that ended in this frame scores no more: its points were kept or taken back as they stood, and the
    // next drift starts from nothing.
    if (!m_IsDrifting) return;

    DriftData& data = m_DriftData->Value();
    data.multiplier = GetAngleFactor(angle);
    // Scaled by the frame time, so the score does not depend on the frame rate: at 15 points per
    // second and a multiplier of 2, a frame of 0.02 seconds adds 0.6.
    const float increment = data.multiplier * rules.pointsPerSecond * Time::Delta();
    data.driftSessionPoints += increment;
    data.driftPoints += increment;
    data.driftPointsForRisk += increment;
    data.persistenceDriftPoint += increment;
    // When no range fits, the colour and shake of the last match stay.
    for (const DriftPointUiConfig& look : rules.driftPointsColors) {
        if (!look.IsInRange(data.driftSessionPoints)) continue;
        data.driftPointColor = look.color;
        data.shakeStrength = look.shakeStrength;
        break;
    }
}

float CarDriftCalculationController::GetAngleFactor(float angle) const {
    const std::vector<DriftAngleFactor>& factors = m_Configuration->driftAngleFactors;
    // A car that travels backwards gets the highest multiplier of the list, whatever its angle.
    if (Hub().state.carFaceAgainstVelocity < 0 && !factors.empty()) {
        return std::ranges::max(factors, {}, &DriftAngleFactor::multiplier).multiplier;
    }
    const auto found = std::ranges::find_if(factors, [angle](const auto& factor) { return factor.IsInRange(angle); });
    // An angle outside the listed ranges scores at the plain rate.
    return found == factors.end() ? 1 : found->multiplier;
}

void CarDriftCalculationController::CheckForDriftLost(float angle) {
    DriftData& data = m_DriftData->Value();
    if (angle > m_Configuration->driftLostAngleThreshold) {
        // Only the first frame above the threshold after a low spell goes on from here. Later ones
        // find no start time and return, so the recovery tween is not started again in each frame.
        if (!std::exchange(m_LastDriftLostTime, std::nullopt)) return;
        Tweens::Value(this, data.holdTimeProgress, 1, HoldRecoveryTime, [this](float progress) {
            // The drift may end before the tween does, and the progress that ResetValues has set
            // to 0 must then stay there.
            if (m_IsDrifting) m_DriftData->Value().holdTimeProgress = progress;
        });
        return;
    }
    // Only the first low frame sets the start, so the wait runs through the whole low spell.
    if (!m_LastDriftLostTime) m_LastDriftLostTime = Time::Now();
    const float elapsed = static_cast<float>(Time::Now() - *m_LastDriftLostTime);
    // The progress falls from 1 to 0 over the threshold: with 2 seconds allowed, half a second of
    // low angle leaves 0.75.
    data.holdTimeProgress = 1 - elapsed / m_Configuration->driftLostTimeThreshold;
    if (elapsed >= m_Configuration->driftLostTimeThreshold) LostDrift();
}

void CarDriftCalculationController::LostDrift() {
    Log::Info("<b><color=yellow> Drift Lost </color></b>");
    const DriftData& data = m_DriftData->Value();
    DriftDataVariable::SetDriftPointsPref(data.driftPoints);
    CoolDownSystem(m_Configuration->driftLostSystemCoolDownTime);
    m_SuccessfulDriftPoints.push_back(data.driftSessionPoints);
    CalculateHourlyDriftPoints();
    // Raised before ResetValues, so listeners can still read the points of the drift that has just
    // ended.
    if (!Application::IsQuitting()) Asset(Events::DriftLost)->Raise();
    ResetValues();
}

void CarDriftCalculationController::CancelDrift() {
    CoolDownSystem(m_Configuration->driftCanceledSystemCoolDownTime);
    DriftData& data = m_DriftData->Value();
    // The session points are the exact share of this drift in both totals, and must be subtracted
    // before ResetValues sets them to 0.
    data.driftPoints -= data.driftSessionPoints;
    data.driftPointsForRisk -= data.driftSessionPoints;
    // A cancelled drift is not kept: it never reaches the stored list, so neither the best drift nor the
    // leaderboards count it.
    Asset(Events::DriftCanceled)->Raise();
    ResetValues();
}

void CarDriftCalculationController::ResetValues() {
    m_IsDrifting = false;
    m_LastDriftLostTime.reset();
    m_DriftData->Value().driftSessionPoints = m_DriftData->Value().holdTimeProgress = 0;
}

void CarDriftCalculationController::CoolDownSystem(float seconds) {
    // A new wait replaces a running one; the two do not add up.
    m_CoolDownTween.Kill();
    m_CoolDownTween = Tweens::DelayedCall(seconds, {this, [this] { m_CoolDownTween = {}; }});
}

void CarDriftCalculationController::CalculateHourlyDriftPoints() {
    DriftData& data = m_DriftData->Value();
    data.hourlyTotalDriftPoints += data.driftSessionPoints;
    // Counts time spent drifting, not time played, and drops the fraction of a second: a drift of
    // 4.8 seconds adds 4.
    data.hourlyTotalDriftTime += static_cast<uint32_t>(Time::Now() - m_HourlyDriftStartTime);
    // With 3595 seconds saved, a drift of 8 seconds makes 3603 and sends the total. On quitting
    // nothing is sent: the totals are only saved, and a later lost drift sends them.
    if (data.hourlyTotalDriftTime > SecondsPerHour && !Application::IsQuitting()) {
        SendHourlyStatistic(std::exchange(data.hourlyTotalDriftPoints, 0));
        data.hourlyTotalDriftTime = 0;
    }
    Preferences::SetUInt(HourlyDriftTime, data.hourlyTotalDriftTime);
    Preferences::SetFloat(HourlyTotalDriftPoint, data.hourlyTotalDriftPoints);
}

/// Appends, so that what an earlier car stored and nobody has uploaded yet is kept.
void CarDriftCalculationController::UpdateDriftStatistics() {
    if (m_SuccessfulDriftPoints.empty()) return;
    std::vector<float> stored = SuccessfulDriftPoints();
    for (const float points : m_SuccessfulDriftPoints) {
        stored.push_back(points);
        // Taking the maximum makes a repeat harmless when the same points come round again after a
        // failed store.
        m_BestDriftPoints = std::max(m_BestDriftPoints, points);
    }
    // A record of play that only the phone holds until the next start sends it: on the disk before it counts as kept,
    // so that a power cut loses none of it, and tried again at the next interval where the phone cannot keep it now.
    if (Preferences::Apply({{DriftData::SuccessfulDriftPointsKey, ToJson(stored)}})) m_SuccessfulDriftPoints.clear();
    m_DriftData->Value().lastUpdatedSuccessfulDriftPoint = static_cast<uint32_t>(m_BestDriftPoints);
}

/// A knock with no drift running has nothing to take back, and blocks no drift to come but the slide it throws the car
/// into.
void CarDriftCalculationController::OnPlayerCollision(VehicleController& vehicle, const Contact&) {
    // The event belongs to the scene, so it can also report other cars.
    if (&vehicle != Hub().carController.Get()) return;
    if (m_IsDrifting) return CancelDrift();
    // Another knock restarts the time window, even while the slide of the last one is still being
    // followed.
    m_CrashedAt = Time::Now();
    m_IsCrashSlide = true;
}

void CarDriftCalculationController::FollowCrashSlide() {
    if (!m_IsCrashSlide) return;
    // The knock's slide lasts until the car grips again; a car that does not slide soon after the knock is not
    // sliding from it.
    const bool isSoonAfter = m_CrashedAt && Time::Now() - *m_CrashedAt < CrashSlideSeconds;
    // Example: after a knock at 10.0 the flag holds until 10.5 at least. If the car is sliding
    // then and grips at 12.0, drifts stay blocked until 12.0.
    if (!isSoonAfter) m_CrashedAt.reset();
    if (!isSoonAfter && !Hub().carController->IsDrifting()) m_IsCrashSlide = false;
}

void CarDriftCalculationController::OnVehicleEnableDisable(bool isEnabled) {
    // Must come before the switch-off, since a disabled component would leave the drift open.
    if (!isEnabled && m_IsDrifting) CancelDrift();
    SetEnabled(isEnabled && !m_IsScoringEnded);
}

}  // namespace NORV::Velkor
