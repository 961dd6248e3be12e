/*
 * Implements the JSON forms, the stored drift points and the nitro tuning load for records whose
 * headers only declare them.
 */
#include "car/data/car_behaviour_type.h"
#include "car/data/drift_data.h"
#include "car/data/nitro_data.h"
#include "platform/base/json_record.h"
#include "platform/base/preferences.h"

namespace NORV::Velkor {

DEFINE_JSON(NitroTuning, (), (nitroUseSpeed, increaseSpeedRatio, returnToMainSpeedTime, coolDownTime));
DEFINE_JSON(DefaultArabDriftSettings, (), (horizontalComMultiplier, verticalComMultiplier));

float DriftDataVariable::DriftPointsPref() {
    return static_cast<float>(Preferences::GetInt(DriftData::DriftPointsKey));
}

void DriftDataVariable::SetDriftPointsPref(float points) {
    // The cast drops the fraction: 99.9 points are stored as 99 and read back as 99.0.
    Preferences::SetInt(DriftData::DriftPointsKey, static_cast<int>(points));
}

void NitroData::OnLoad() {
    LoadTuning("tuning/nitro.json", m_Tuning);
}

}  // namespace NORV::Velkor
