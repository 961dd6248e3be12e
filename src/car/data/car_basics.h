#pragma once
/// Small records that the garage, the driven car and the network all speak of.

#include "platform/base/json.h"
#include "platform/scene/data_asset.h"
#include "platform/scene/layers.h"

namespace NORV::Velkor {

/// Whose car it is: the local player's follows its configuration, another's follows what its owner publishes.
BOOST_DEFINE_ENUM_CLASS(CarControl, Mine, Other)

/// In the order of the ground-material table.
BOOST_DEFINE_ENUM_CLASS(SurfaceType, Asphalt, Rock, Gravel, Soil, Sand, Pebbles, SandHard)
inline constexpr int SurfaceTypeCount = 7;

struct DriftTuningSettings {
    static DriftTuningSettings GetDefaultDriftTuningSettings() { return {0.25f, 1, 1, false}; }
    bool operator==(const DriftTuningSettings&) const = default;

    float forwardGrip = 0;
    float steeringGrip = 0;
    float steeringAngle = 0;
    bool allowDynamicSteeringGrip = false;
};
DECLARE_JSON(DriftTuningSettings);

class CarSharedConfiguration : public DataAsset {
public:
    LayerMask damageFilter = Layers::Everything;
};

/// How another player's car follows the positions that arrive for it.
struct CarPhysicsSyncParameters {
    float maxSnapDistance = 0;
    float networkTimeout = 0;
    float positionLerpSpeed = 0;
    float rotationLerpSpeed = 0;
    float acceleration = 0;
    float deceleration = 0;
    float yawAcceleration = 0;
    float timeMultiplier = 0;
    int duplicateDataThreshold = 0;
    float duplicateMagnitudeCheckAmount = 0;
    float velocitySnapThreshold = 0;
    float angularVelSnapThreshold = 0;
};
DECLARE_JSON(CarPhysicsSyncParameters);

/// Filled from the title data at sign-in.
class CarSyncParameterConfig : public DataAsset {
public:
    CarPhysicsSyncParameters carPhysicsSyncParameters;
};

}  // namespace NORV::Velkor
