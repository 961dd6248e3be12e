#pragma once

#include "car/car_properties.h"
#include "car/data/drift_data.h"
#include "platform/base/json.h"
#include "platform/tween/tween.h"

namespace NORV::Velkor {

struct DriftAngleFactor {
    bool IsInRange(float angle) const { return angleRange.x <= angle && angle <= angleRange.y; }

    Vector2 angleRange;
    float multiplier = 1;
};

struct DriftPointUiConfig {
    bool IsInRange(float points) const { return driftPointRange.x <= points && points <= driftPointRange.y; }

    Vector2 driftPointRange;
    Color color;
    int shakeStrength = 0;
};

/// From assets/tuning/drift_scoring.json. Angles run from 0 to 100 for a right angle; times are in seconds.
class DriftCalculationConfiguration : public DataAsset {
public:
    float minRequiredCarSpeed = 20;
    float pointsPerSecond = 15;
    /// In both lists the first entry that fits counts.
    std::vector<DriftAngleFactor> driftAngleFactors;
    std::vector<DriftPointUiConfig> driftPointsColors;
    float driftLostTimeThreshold = 2;
    float driftLostAngleThreshold = 5;
    float driftLostSystemCoolDownTime = 1;
    float driftCanceledSystemCoolDownTime = 2;

private:
    void OnLoad() override;
};
DECLARE_JSON(DriftCalculationConfiguration);

/// On the player's car: scores its drifts into DriftData. A drift is lost, with its points kept, when the car has run
/// straight for a while; it is cancelled, with its points taken back and counted nowhere as kept, by a crash, sand or
/// slowing down.
class CarDriftCalculationController : public Component, public CarComponent {
public:
    bool IsDrifting() const { return m_IsDrifting; }
    /// The ended drifts that wait to be uploaded.
    static std::vector<float> SuccessfulDriftPoints();

protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    /// After the surface and the car's facing have been worked out.
    int ExecutionOrder() const override { return 20; }

private:
    void OnFrame() override;
    bool CanStartDriftCalculation() const;
    void StartDrift();
    void CalculateDriftPoints();
    float GetAngleFactor(float angle) const;
    void CheckForDriftLost(float angle);
    void LostDrift();
    void CancelDrift();
    void ResetValues();
    void CoolDownSystem(float seconds);
    void CalculateHourlyDriftPoints();
    void UpdateDriftStatistics();
    void OnPlayerCollision(VehicleController& vehicle, const Contact& contact);
    /// Ends the slide of a knock once the car grips again.
    void FollowCrashSlide();
    void OnVehicleEnableDisable(bool isEnabled);
    void EndScoring();

    Asset<DriftCalculationConfiguration> m_Configuration;
    Asset<DriftDataVariable> m_DriftData;
    bool m_IsDrifting = false;
    /// Play is being left.
    bool m_IsScoringEnded = false;
    /// When the angle fell too low, while it stays so.
    std::optional<double> m_LastDriftLostTime;
    /// The last knock that came with no drift running, and whether the car may still be in the slide that it began:
    /// that slide starts no drift.
    std::optional<double> m_CrashedAt;
    bool m_IsCrashSlide = false;
    double m_HourlyDriftStartTime = 0;
    Tween m_CoolDownTween;
    /// Of the drifts that have ended since the last store.
    std::vector<float> m_SuccessfulDriftPoints;
    float m_BestDriftPoints = 0;
};

}  // namespace NORV::Velkor
