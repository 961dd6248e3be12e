#pragma once
/// The parts of a model that move with the engine: the engine itself and the dashboard.

#include "car/garage/presentation/car_lod.h"
#include "platform/base/random.h"
#include "platform/render/render_types.h"

namespace NORV {
class MeshRenderer;
}

namespace NORV::Velkor {

class FollowRotation;

/// At idle the engine drifts with noise; on the throttle it shakes with the revs.
class CarLodEngineVFXController : public CarPartLodControllerBase {
public:
    void Initialize(CarProperties& car) override;

    Ref<SceneObject> engineTransform;
    float amplitude = 0.5f;  ///< degrees
    float frequency = 20;
    float randomnessFactor = 0.2f;
    float vibrationIntensity = 0.5f;  ///< degrees
    float vibrationSpeed = 75;        ///< rad/s
    std::vector<Ref<SceneObject>> pulleysTransforms;
    float pulleySpeed = 1500;  ///< degrees a second, at idle
    Ref<SceneObject> intakeCapTransforms;
    Ref<MeshRenderer> timingBeltMesh;
    float timingBeltSpeed = 5;

private:
    void OnFrame() override;
    void Shake(float throttle, float revs);

    float m_SmoothThrottleInput = 0;
    float m_Seed = 0;
    /// A generator of its own: the shake is for the eye alone.
    RandomGenerator m_Shaking{0};
    Vector3 m_OriginalAngles;
};

struct DashboardDial {
    void Init();
    /// 1 turns the needle by its full angle.
    void SetValue(float value) const;

    Ref<SceneObject> needleTransform;
    float needleMaxAngle = 0;  ///< degrees
    Vector3 rotateAround = Axis::Forward;
    Quaternion originalRotation;
};

/// A glowing arc that fills with the value, round a reading in digits.
struct DigitalDashboardDial {
    void Init();
    void SetValue(float value, float reading) const;

    Ref<MeshRenderer> dialMeshRenderer;
    Color dialColor = Colors::White;
    float dialIntensity = 5;
    float dialThickness = 1;
    /// The share of the circle that a full value fills.
    float maxValue = 1;
    /// The digits after the reading's point.
    int decimals = 0;
};

/// Works the instruments while the camera is inside the car.
class CarLodDashboardController : public CarPartLodControllerBase {
public:
    void Initialize(CarProperties& car) override;

    DashboardDial rpmDashboardDial;
    DashboardDial speedDashboardDial;
    DashboardDial fuelDashboardDial;
    DigitalDashboardDial rpmDigitalDashboardDial;
    DigitalDashboardDial speedDigitalDashboardDial;
    Ref<FollowRotation> steeringFollowRotation;

protected:
    void OnStart() override;

private:
    void OnFrame() override;

    bool m_IsUpdateDial = false;
};

}  // namespace NORV::Velkor
