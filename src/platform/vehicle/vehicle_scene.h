#pragma once

// Which car is the player's, and which camera looks at it. Reach it through Asset<VehicleScene>.

#include "platform/base/delegate.h"
#include "platform/base/math.h"
#include "platform/scene/data_asset.h"

namespace NORV {

class ObjectTemplate;
class SkidMarks;
class VehicleCamera;
class VehicleCinematicCamera;
class VehicleController;
class VehicleFixedCamera;
struct Contact;

struct VehicleSpawnOptions {
    bool isPlayer = true;
    bool canControl = true;
    bool isEngineRunning = true;
};

class VehicleScene : public DataAsset {
public:
    /// Empty when the template has no VehicleController on its root.
    Ref<VehicleController> Spawn(const ObjectTemplate& car, const Pose& pose, const VehicleSpawnOptions& options = {});

    /// The car that keys, pad and on-screen controls drive.
    Ref<VehicleController> PlayerVehicle() const { return m_PlayerVehicle; }
    void SetPlayerVehicle(Ref<VehicleController> vehicle);

    Multicast<> playerVehicleChanged;
    /// The player's car has begun to touch something.
    Multicast<VehicleController&, const Contact&> playerCollided;

    // Each of these enters itself. The scene's main camera is Camera::Main().
    Ref<VehicleCamera> playerCamera;
    Ref<VehicleFixedCamera> fixedCamera;
    Ref<VehicleCinematicCamera> cinematicCamera;
    Ref<SkidMarks> skidMarks;

private:
    Ref<VehicleController> m_PlayerVehicle;
};

}  // namespace NORV
