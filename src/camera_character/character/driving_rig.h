#pragma once

#include "camera_character/character/character_rigs.h"
#include "camera_character/character/driving_pose.h"
#include "camera_character/data/camera_data.h"
#include "car/garage/presentation/car_lod.h"
#include "platform/scene/catalogue.h"

namespace NORV::Velkor {

/// The rig of a character at the wheel. The car's drive source feeds it the steering angle.
class CharacterDrivingRigController : public CharacterRigController, public DrivingPose {
public:
    /// The car it sits in; set it before SetRig.
    Ref<CarProperties> carProperties;

    using CharacterRigController::SetRig;
    void SetRig(const CharacterRigData& data, const CharacterCarRigTransforms& car) override;
    void SetupComponents() override;

protected:
    void OnCreate() override;

private:
    void OnFrame() override;
};

/// A driver that is only for show: a figure with a rig and nothing else.
class CharacterController : public Component, public DrivingPose {
public:
    void SetRig(const CarDriverRigData& data) { PlaceInCar(data); }
    void DoDance() override;
    /// For the template's builder: binds the constraints, found by name, and makes their rig a layer of the builder.
    void SetupComponents();

protected:
    void OnStart() override;

private:
    void OnFrame() override;

    Asset<ChangeGameplayCameraEvent> m_ChangeGameplayCameraEvent;
};

/// On a car: puts such a driver into it and turns the wheel with the steering.
class CarDriverController : public Component {
public:
    AssetReference driverAssetReference;
    CarDriverRigData carDriverRigData;
    float steeringSmoothingFactor = 10;

    void ToggleDriver(bool state);

protected:
    void OnStart() override;
    void OnDestroy() override { m_DriverLoad.Release(); }

private:
    void OnFrame() override;
    void OnDriverLoaded(const InstanceHandle& load);

    InstanceHandle m_DriverLoad;
    Ref<CharacterController> m_Driver;
    float m_SmoothSteerAngle = 0;
};

/// The next angle of a steering wheel that eases after the car's steering.
float FollowSteering(float angle, const CarProperties& car, float maxSteeringAngle, float smoothingFactor);

/// Shows or hides the driver with a level of detail of the car.
class CarLodDriverController : public CarPartLodControllerBase {
public:
    void Initialize(CarProperties& car) override;

    bool enableDriver = true;
};

}  // namespace NORV::Velkor
