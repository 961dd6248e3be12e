#pragma once

#include "platform/scene/component.h"

namespace NORV {
class VehicleWheel;
}

namespace NORV::Velkor {

class GarageWheelCollider;

/// The visible suspension of one wheel. Each of its three parts hangs on the one before.
class SuspensionWheelData : public Owner {
public:
    void Initialize();
    void UpdateHub();
    bool IsInitialized() const { return bool(m_WheelTransform); }

    /// Moves with the wheel and leans with its camber.
    Ref<SceneObject> wheelCamberTransform;
    /// Steers.
    Ref<SceneObject> wheelHubTransform;
    /// Rolls.
    Ref<SceneObject> wheelSpinTransform;
    /// One of the two is set.
    Ref<GarageWheelCollider> garageWheelCollider;
    Ref<VehicleWheel> vehicleWheelCollider;

private:
    void OnWheelGenerated(Ref<SceneObject> wheel);

    Ref<SceneObject> m_WheelTransform;
};

/// Makes the suspension's parts follow the wheels, once all four exist.
class Suspension : public Component {
public:
    /// Front left, front right, rear left, rear right.
    std::array<SuspensionWheelData, 4> wheels;

protected:
    void OnCreate() override;
    void OnStart() override { StartRoutine(AwaitWheels()); }

private:
    void OnLateFrame() override;
    Routine AwaitWheels();

    bool m_IsRigBuilt = false;
};

}  // namespace NORV::Velkor
