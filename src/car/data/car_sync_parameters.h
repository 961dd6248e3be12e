/*
 * Carries the tuning for following remote cars and the damage layer filter, each wrapped in a data
 * asset so that components can share one instance.
 */
#pragma once

#include "platform/base/json.h"
#include "platform/scene/data_asset.h"
#include "platform/scene/layers.h"

namespace NORV::Velkor {

/// How other players' cars follow what the network says. From the title data "CarJobSyncParameters".
struct CarPhysicsSyncParameters {
    // Zeros are placeholders until the record is read, not usable tuning.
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

class CarSyncParameterConfig : public DataAsset {
public:
    CarPhysicsSyncParameters carPhysicsSyncParameters;
};

class CarSharedConfiguration : public DataAsset {
public:
    // Starts with every layer, so an asset that sets nothing filters nothing out.
    LayerMask damageFilter = Layers::Everything;
};

}  // namespace NORV::Velkor
