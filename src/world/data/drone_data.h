#pragma once

#include "core/data/scriptable_data.h"
#include "platform/base/delegate.h"
#include "platform/scene/catalogue.h"

namespace NORV::Velkor {

/// The drone screen calls these, and the drone listens. Each value holds until the next one is sent.
struct DroneInputWrapper {
    /// 1 climbs, -1 descends.
    Multicast<float> throttleInput;
    /// x is sideways, y forward.
    Multicast<Vector2> moveInput;
    /// The horizontal drag.
    Multicast<float> yawInput;
    /// The vertical drag, which pitches the camera.
    Multicast<float> rollInput;
    /// 0 is the narrowest view, 1 the widest.
    Multicast<float> cameraZoom;
};

struct DroneDataConfig {
    /// A template with the drone's body, controller and virtual camera.
    AssetReference droneAssetReference = "World/Drone";
    DroneInputWrapper droneInputWrapper;
};

class DroneData : public BaseScriptableData<DroneDataConfig> {
public:
    /// Once in each flight, when the drone comes near the edge of its box.
    Multicast<> droneNearToBoundRange;
};

}  // namespace NORV::Velkor
