#include "car/data/car_behaviour_type.h"
#include "car/data/car_sync_parameters.h"
#include "car/data/drift_data.h"
#include "car/data/nitro_data.h"
#include "car/data/rpm_limiter.h"
#include "platform/base/json_record.h"
#include "platform/base/preferences.h"

namespace NORV::Velkor {

DEFINE_JSON(CarPhysicsSyncParameters, (),
            (maxSnapDistance, networkTimeout, positionLerpSpeed, rotationLerpSpeed, acceleration, deceleration,
             yawAcceleration, timeMultiplier, duplicateDataThreshold, duplicateMagnitudeCheckAmount,
             velocitySnapThreshold, angularVelSnapThreshold));
DEFINE_JSON(NitroDataConfig, (), (nitroUseSpeed, increaseSpeedRatio, returnToMainSpeedTime, coolDownTime));
DEFINE_JSON(DefaultArabDriftSettings, (), (horizontalComMultiplier, verticalComMultiplier));
DEFINE_JSON(DriftTuningSettings, (), (forwardGrip, steeringGrip, steeringAngle, allowDynamicSteeringGrip));
DEFINE_JSON(EngineRpmLimiterSetting, (),
            (limiterType, enableLimiterBlast, limiterDeviation, limiterAtActive, limiterAtRest));

float DriftDataVariable::DriftPointsPref() {
    return static_cast<float>(Preferences::GetInt(DriftData::DriftPointsKey));
}

void DriftDataVariable::SetDriftPointsPref(float points) {
    Preferences::SetInt(DriftData::DriftPointsKey, static_cast<int>(points));
}

void NitroData::OnLoad() {
    LoadTuning("tuning/nitro.json", Value());
}

bool DriftTuningSettings::HasChanges(const DriftTuningSettings* other) const {
    return !other || !Approximately(forwardGrip, other->forwardGrip) ||
           !Approximately(steeringGrip, other->steeringGrip) || !Approximately(steeringAngle, other->steeringAngle) ||
           allowDynamicSteeringGrip != other->allowDynamicSteeringGrip;
}

}  // namespace NORV::Velkor
