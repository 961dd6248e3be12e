#pragma once

#include "camera_character/data/seat_rigs.h"
#include "platform/physics/collider.h"

namespace NORV::Velkor {

class CarProperties;
class VehicleDrive;

/// A passenger's place in a car.
struct HangoutSeat {
    const CharacterSeatData* data = nullptr;
    int index = 0;
};

/// Anything that a character can drive or sit in.
class IVehicleSource {
public:
    virtual ~IVehicleSource() = default;

    virtual Ref<CarProperties> GetCarProperties() const = 0;
    virtual Ref<SceneObject> GetSceneObject() const = 0;
    virtual Ref<SceneObject> DriverLocation() const = 0;
    virtual const std::vector<Ref<Collider>>& Colliders() const = 0;
    /// The vehicle abilities add their state to it for the animator's "AbilityIntData".
    virtual int AnimatorID() const = 0;

    /// In the order of a drive. ExitVehicle may come more than once.
    virtual void EnterVehicle(VehicleDrive& drive) = 0;
    virtual void EnteredVehicle(VehicleDrive& drive) = 0;
    virtual void EnteredVehicleAfterPhysicsStep(VehicleDrive& drive) = 0;
    virtual void ExitVehicle(VehicleDrive& drive) = 0;
    virtual void ExitedVehicle(VehicleDrive& drive) = 0;

    /// The first free one of the car's own hangout rigs, or null.
    virtual CarHangoutRigData* ValidateHangoutSeating() = 0;
    /// Chooses a seat; the passenger marks it as taken.
    virtual std::optional<HangoutSeat> ValidateHangoutSeating(bool isDrifterArrested) = 0;
};

/// On every drivable car, beside its hub: gives the driver control of it, and turns the wheel in his hands.
class CarCharacterDriveSource : public Component, public IVehicleSource {
public:
    int animatorID = 0;
    float steeringSmoothingFactor = 2.5f;

    Ref<CarProperties> GetCarProperties() const override;
    Ref<SceneObject> GetSceneObject() const override { return ObjectRef(); }
    Ref<SceneObject> DriverLocation() const override;
    const std::vector<Ref<Collider>>& Colliders() const override { return m_Colliders; }
    int AnimatorID() const override { return animatorID; }

    void EnterVehicle(VehicleDrive& drive) override;
    void EnteredVehicle(VehicleDrive& drive) override;
    void EnteredVehicleAfterPhysicsStep(VehicleDrive& drive) override { m_IsDriving = true; }
    void ExitVehicle(VehicleDrive& drive) override;
    void ExitedVehicle(VehicleDrive& drive) override {}

    CarHangoutRigData* ValidateHangoutSeating() override;
    std::optional<HangoutSeat> ValidateHangoutSeating(bool isDrifterArrested) override;

protected:
    void OnStart() override;
    /// Ahead of the rigs, which follow the wheel.
    int ExecutionOrder() const override { return -5; }

private:
    void OnFrame() override;
    void GatherColliders();

    Ref<VehicleDrive> m_VehicleDrive;
    bool m_IsDriving = false;
    float m_SmoothTargetSteerAngle = 0;
    std::vector<Ref<Collider>> m_Colliders;
    /// The materials as they were found. A parked car gets copies that don't bounce, since other cars share these.
    std::vector<std::pair<Ref<Collider>, PhysicsMaterialPtr>> m_DrivingMaterials;
};

}  // namespace NORV::Velkor
