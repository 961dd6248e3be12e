#pragma once

#include "car/driving/car_behaviour_controller.h"
#include "platform/physics/wheel_solver.h"

namespace NORV::Velkor {

using WheelFrictionModel = FrictionCurve;

/// The curves run over the speed in km/h, and give a weight from 0 to 1.
struct ArcadeSharedSettings : ICarBehaviourSharedSettings {
    /// Stored; an index into `sidewaysFrictions`.
    int FrictionStrength() const;
    void SetFrictionStrength(int strength);

    AnimationCurve angularDampingCurve;
    Vector2 angularDampingRange{0, 2};
    std::vector<WheelFrictionModel> sidewaysFrictions;
    AnimationCurve frictionSpeedCurve;
    WheelFrictionModel wheelFrictionCurveFrom;
    WheelFrictionModel wheelFrictionCurveTO;
    /// For the chase camera.
    float yawDamping = 0;
    Multicast<> onFrictionStrengthChanged;
};
DECLARE_JSON(ArcadeSharedSettings);

/// The grip mode: its tyres hold better, and its body is calmer, the faster it goes.
class Arcade : public ICarBehaviour {
public:
    void Initialize(CarBehaviourController& controller, CarBehaviourType& type) override;
    void OnDisabled() override;
    void FrameStep() override;
    void PhysicsStep() override;

private:
    void OnFrictionStrengthChanged();

    ArcadeSharedSettings* m_Settings = nullptr;
    FrictionCurve m_ForwardFriction;
    float m_LinearDamping = 0;
};

}  // namespace NORV::Velkor
