#pragma once

/// The kinds of camera that a CameraEntity is made of.

#include "camera_character/camera/camera_entity.h"

namespace NORV {
class CameraBrain;
class FreeLookCamera;
class MixingCamera;
class VehicleCamera;
class VirtualCamera;
}  // namespace NORV

namespace NORV::Velkor {

class GamePlayCarController;

/// Switches the brain on and off with its view, and no more: a cut sequence's timeline does the rest.
class TimelineSequenceCameraModule : public ICamera {
public:
    void Initialize(Ref<SceneObject> cameraObject, const CarCameraProperties* properties) override;
    void ToggleCamera(bool state) override;

protected:
    Ref<CameraBrain> m_Brain;
};
using BrainCameraType = TimelineSequenceCameraModule;

struct FreeLookCameraComponentData {
    Ref<FreeLookCamera> freeLookCamera;
    CustomCameraComponents cameraComponent;
};

class CameraRigFreeLookCameraComponent : public BrainCameraType {
public:
    std::vector<FreeLookCameraComponentData> freeLookCameraModuleData;

    void Initialize(Ref<SceneObject> cameraObject, const CarCameraProperties* properties) override;
    void Update() override;
    void ToggleCamera(bool state) override;
};

/// A free-look rig that takes its lens and orbits from another.
class CopyCameraRigFreeLookCameraComponent : public ICamera {
public:
    Ref<FreeLookCamera> freeLookCameraReference;
    Ref<FreeLookCamera> freeLookCamera;

    void Initialize(Ref<SceneObject> cameraObject, const CarCameraProperties* properties) override;
    void Update() override;
    void ToggleCamera(bool state) override;
};

class CameraRigVirtualCameraModule : public BrainCameraType {
public:
    Ref<VirtualCamera> virtualCamera;
    CustomCameraComponents cameraComponents;
    /// The view starts where the screen's camera is.
    bool hardLockToCameraWhenEnabled = false;

    void Initialize(Ref<SceneObject> cameraObject, const CarCameraProperties* properties) override;
    void Update() override { cameraComponents.Update(); }
    void ToggleCamera(bool state) override;
};
/// For a view whose modules no other shares.
using CameraRigVirtualCameraModuleInline = CameraRigVirtualCameraModule;

class CameraRigMixingCameraComponent : public ICamera {
public:
    Ref<MixingCamera> mixingCamera;
    CustomCameraComponents cameraComponent;

    void Initialize(Ref<SceneObject> cameraObject, const CarCameraProperties* properties) override;
    void Update() override;
    void ToggleCamera(bool state) override;
};

/// The vehicle camera's third-person view, fitted to the car. Its camera object is the vehicle camera's.
class VehicleTpsOverrideCameraComponent : public ICamera {
public:
    CustomCameraComponents cameraComponents;

    void Initialize(Ref<SceneObject> cameraObject, const CarCameraProperties* properties) override;
    void Update() override { cameraComponents.Update(); }
    void ToggleCamera(bool state) override;

private:
    Ref<VehicleCamera> m_Camera;
    Ref<SceneObject> m_CarTarget;
};

class CharacterOnFootCameraModule : public ICamera {
public:
    void Initialize(Ref<SceneObject> cameraObject, const CarCameraProperties* properties) override;
    void ToggleCamera(bool state) override;
};

/// Sends the drone up behind the character, and parks the car meanwhile.
class DroneCameraModule : public BrainCameraType {
public:
    Ref<SceneObject> drone;

    void ToggleCamera(bool state) override;

private:
    /// Set while the drone keeps a car that the player was driving.
    Ref<GamePlayCarController> m_StoppedCar;
};

/// Holds a place in a list for a view that something else shows.
class NullCameraModule : public ICamera {};

}  // namespace NORV::Velkor
