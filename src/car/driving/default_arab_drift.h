#pragma once

#include "car/driving/car_behaviour_controller.h"
#include "car/driving/car_behaviour_mode_blender.h"
#include "platform/tween/tween.h"

namespace NORV {
class VehicleScene;
struct HandlingPreset;
}  // namespace NORV

namespace NORV::Velkor {

/// Each range runs from a tuning of 0 to one of 1.
struct DefaultArabDriftSharedSettings : ICarBehaviourSharedSettings {
    /// km/h at which the drag is gone, and the blend is full for a car without tables.
    float maxSpeed = 120;
    AnimationCurve burnoutActivateCurve;
    float timeToActivateBurnout = 1;
    Vector2 forwardGripRange{0.1f, 0.3f};
    Vector2 steeringGripRange{0.25f, 1.5f};  ///< rad/s²
    Vector2 steeringAngleRange{20, 55};
    std::string blendFromBehaviourName;
    int blendDivisor = 10;
    float forwardStiffnessOnFullBlend = 1;
};
DECLARE_JSON(DefaultArabDriftSharedSettings);

/// The drifter's mode: applies the player's tuning, shifts the weight into the slide, and doubles the engine while the
/// car travels tail first, so that it can pull out of a spin.
class DefaultArabDrift : public ICarBehaviour {
public:
    void Initialize(CarBehaviourController& controller, CarBehaviourType& type) override;
    void OnDisabled() override;
    void FrameStep() override;
    void PhysicsStep() override;

private:
    /// The vehicle as it was when the mode started.
    struct Original {
        float asphaltStiffness = 1;
        float torque = 0;
        float finalDrive = 0;
        float shiftDownRpm = 0;
        float shiftDelay = 0;
        float linearDamping = 0;
        float downForce = 0;
        float steerHelperLinear = 0;
    };

    const DriftTuningSettings& Tuning() const;
    HandlingPreset& Preset() const;
    bool IsSlidingBackwards() const;
    void ApplyTuning();
    void UpdateGearBox();
    void ApplyBurnout();
    void SetBurnout(float amount);
    void UpdateCenterOfMass();
    void ApplySteeringTorque();

    Asset<VehicleSettings> m_Vehicles;
    Asset<VehicleScene> m_VehicleScene;
    const DefaultArabDriftSharedSettings* m_Shared = nullptr;
    DefaultArabDriftSettings m_CarSettings;
    Original m_Original;
    CarBehaviourModeBlender m_Blender;
    Tween m_Burnout;
    int m_PresetIndex = -1;
    float m_DesertDrag = 0;
    bool m_IsBurnout = false;
};

}  // namespace NORV::Velkor
