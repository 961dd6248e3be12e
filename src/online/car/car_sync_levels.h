#pragma once

// How another player's car follows the state that arrives for it. Its car sync owns one level of each type, picks the
// current one by distance, and calls it every frame and every physics step:
//
//     levels[index]->Init(networkData, hub, *Asset<CarSyncParameterConfig>());
//     levels[index]->OnCarSyncLevelActive();      // only when the index changes
//     levels[index]->OnPhysicsStep();
//
// High and Mid blend a dynamic body toward the received pose; Low and Invisible move a kinematic one, which takes no
// part in collisions. The computations are plain records, so that a test can run them without a scene.

#include <vector>

#include "car/data/car_basics.h"
#include "platform/scene/component.h"

namespace NORV {
class GroundMaterials;
class SkidMarks;
class VehicleController;
class VehicleSettings;
class WheelCollider;
}  // namespace NORV

namespace NORV::Velkor {

class CarProperties;
class SkidFxController;

enum class CarSyncLevelType : uint8_t { High, Mid, Low, Invisible };
inline constexpr int CarSyncLevelCount = 4;

/// One wheel's received state, and what the applying side keeps of it between steps.
struct NetworkCarWheelValue {
    int16_t networkSteerAngle = 0;  ///< Degrees.
    /// Degrees; eases toward the received angle.
    float currentSteerAngle = 0;
    /// Degrees that the model has rolled.
    float lastWheelRotationValue = 0;
    int16_t networkWheelRpm = 0;
    float networkSlip = 0;  ///< 0..1
    /// Into the scene's ground materials, as the owner's wheel reported it. It may lie outside this game's table.
    uint8_t networkGroundIndex = 0;
};

/// The parts of one of the car's own wheels that a level moves.
struct NetworkWheelCollider {
    /// The end of the skid strip that this wheel is laying, or -1 for none.
    int lastSkidMark = 0;
    Ref<SkidFxController> skidFxController;
    Ref<WheelCollider> wheelCollider;
    Ref<SceneObject> wheelColliderTransform;
};

/// The last received state of a remote car, as its car sync holds it.
class INetworkCarData {
public:
    virtual Vector3 GetAngularVelocity() const = 0;  ///< rad/s
    virtual Vector3 GetLinearVelocity() const = 0;   ///< m/s
    virtual Vector3 GetNetworkPosition() const = 0;
    virtual Quaternion GetNetworkRotation() const = 0;
    /// Game time of the last receipt, in seconds.
    virtual double GetNetworkUpdateTime() const = 0;
    /// In the order of the car controller's wheels.
    virtual std::vector<NetworkWheelCollider>& GetWheelColliders() = 0;
    /// In the same order; its length is the owner's wheel count, which may differ from this car's.
    virtual std::vector<NetworkCarWheelValue>& GetNetworkWheelColliders() = 0;

protected:
    ~INetworkCarData() = default;
};

/// Moves a body toward the received pose: blends within `maxSnapDistance` and snaps beyond it, predicting the received
/// position forward by the received velocity and the age of the state. A state older than `networkTimeout` leaves the
/// pose, though the velocities still blend.
struct CarPhysicsSyncJob {
    float deltaTime = 0;  ///< s
    double currentTime = 0;
    double networkUpdateTime = 0;
    Vector3 currentPosition;
    Quaternion currentRotation;
    Vector3 currentLinearVelocity;
    Vector3 currentAngularVelocity;
    Vector3 networkPosition;
    Quaternion networkRotation;
    Vector3 networkLinearVelocity;
    Vector3 networkAngularVelocity;
    CarPhysicsSyncParameters parameters;
    /// Where the last step aimed, if it predicted. A state that arrives late would aim behind it.
    std::optional<Vector3> previousTarget;

    Vector3 outPosition;
    Quaternion outRotation;
    Vector3 outLinearVelocity;
    Vector3 outAngularVelocity;
    /// Empty when the state was not extrapolated.
    std::optional<Vector3> outTarget;

    /// Below this horizontal speed, in m/s, the received position is not extrapolated.
    static constexpr float PredictionSpeed = 0.25f;
    /// A late state may put the aim back by up to this many seconds of travel, which is then kept ahead; more than that
    /// is a true correction.
    static constexpr float LateStateSeconds = 1;

    void Execute();
};

/// Steers and spins one wheel's model from the received values over one step.
struct NetworkCarWheelJob {
    /// Of the steering angle's approach, per second.
    static constexpr float SteerRate = 5;

    /// Returns the model's rotation from the wheel collider's world rotation.
    static Quaternion Execute(NetworkCarWheelValue& wheel, Quaternion colliderRotation, float deltaTime);
};

/// The per-frame ease of a far car toward its received pose.
struct CarSyncLevelLowJob {
    static constexpr float Rate = 5;  ///< Per second.

    static Pose Execute(const Pose& current, const Pose& received, float frameTime);
};

class CarSyncLevel {
public:
    virtual ~CarSyncLevel() = default;

    virtual void Init(INetworkCarData& networkCarData, CarProperties& hub, const CarSyncParameterConfig& config);
    /// The owner calls it only when its current level changes to this one.
    virtual void OnCarSyncLevelActive() {}
    virtual void OnPhysicsStep() {}
    virtual void Release() {}
    virtual void OnFrame() {}

    virtual CarSyncLevelType Type() const = 0;
    bool IsAvoidingSync() const { return m_AvoidSyncing; }

protected:
    VehicleController& CarController() const;
    /// The received position has moved less than `duplicateMagnitudeCheckAmount` (compared with the squared distance)
    /// since the last step.
    bool IsDataDuplicate() const;
    /// Counts steps without movement, and stops a car whose state has stopped arriving.
    void BasePhysicsStep();
    void PhysicsSync();
    /// Switches the colliders and the body as the level needs them.
    void SetUp(bool isDynamic, bool hasDoorsAndParts);
    void StopSkidParticles();

    Ref<CarProperties> m_CarProperties;
    const CarSyncParameterConfig* m_CarSyncParameterConfig = nullptr;
    Ref<SceneObject> m_CarTransform;
    int m_DuplicateCount = 0;
    bool m_AvoidSyncing = false;
    INetworkCarData* networkCarData = nullptr;
    Vector3 m_LastNetworkPosition;
    Quaternion m_LastNetworkRotation;
    Vector3 m_LastNetworkVelocity;
    CarPhysicsSyncJob m_Job;
};

/// Physics sync of the body, with the wheels steering and spinning, skid marks and tyre smoke.
class CarSyncLevelHigh : public CarSyncLevel {
public:
    void Init(INetworkCarData& networkCarData, CarProperties& hub, const CarSyncParameterConfig& config) override;
    void OnCarSyncLevelActive() override { SetUp(true, true); }
    void OnPhysicsStep() override;
    void Release() override;
    CarSyncLevelType Type() const override { return CarSyncLevelType::High; }

private:
    void UpdateWheels();
    void LaySkidMark(size_t index, const NetworkCarWheelValue& value, NetworkWheelCollider& wheel) const;

    std::vector<Ref<SceneObject>> m_WheelColliderTransforms;
    std::vector<Ref<SceneObject>> m_WheelModelTransform;
    uint8_t m_WheelCounts = 0;
    std::vector<Quaternion> m_WheelColliderRotation;
    std::vector<Vector3> m_WheelModelRight;
    Asset<VehicleSettings> m_VehicleSettings;
    Asset<GroundMaterials> m_GroundMaterials;
    bool m_IsWheelInitialized = false;
};

/// Physics sync of the body and tyre smoke; doors and loose parts collide no more.
class CarSyncLevelMid : public CarSyncLevel {
public:
    void OnCarSyncLevelActive() override { SetUp(true, false); }
    void OnPhysicsStep() override;
    CarSyncLevelType Type() const override { return CarSyncLevelType::Mid; }
};

/// A kinematic body that eases toward the received pose each frame.
class CarSyncLevelLow : public CarSyncLevel {
public:
    void OnCarSyncLevelActive() override;
    void OnPhysicsStep() override { BasePhysicsStep(); }
    void OnFrame() override;
    CarSyncLevelType Type() const override { return CarSyncLevelType::Low; }
};

/// A kinematic body placed exactly on the received pose each physics step.
class CarSyncLevelInvisible : public CarSyncLevel {
public:
    void OnCarSyncLevelActive() override;
    void OnPhysicsStep() override;
    CarSyncLevelType Type() const override { return CarSyncLevelType::Invisible; }
};

/// High, Mid, Low and Invisible, at their indices.
std::vector<std::unique_ptr<CarSyncLevel>> MakeCarSyncLevels();

}  // namespace NORV::Velkor
