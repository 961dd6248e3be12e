/*
 * Defines the JSON form of the drift tuning and the network sync records.
 */
#include "car/data/car_basics.h"

#include "platform/base/json_record.h"

namespace NORV::Velkor {

// Drift tuning uses short keys, so forwardGrip is written as "fG". Readers and writers must agree
// on them.
DEFINE_JSON(DriftTuningSettings, (), (forwardGrip, steeringGrip, steeringAngle, allowDynamicSteeringGrip),
            .Rename(&R::forwardGrip, "fG")
                .Rename(&R::steeringGrip, "sG")
                .Rename(&R::steeringAngle, "sA")
                .Rename(&R::allowDynamicSteeringGrip, "dSG"));
// No key is renamed here, so the member names themselves matter.
DEFINE_JSON(CarPhysicsSyncParameters, (),
            (maxSnapDistance, networkTimeout, positionLerpSpeed, rotationLerpSpeed, acceleration, deceleration,
             yawAcceleration, timeMultiplier, duplicateDataThreshold, duplicateMagnitudeCheckAmount,
             velocitySnapThreshold, angularVelSnapThreshold));

}  // namespace NORV::Velkor
