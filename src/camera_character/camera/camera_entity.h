#pragma once

/// One view of the game is a CameraEntity: a list of camera types, each of which may carry modules that tune it.

#include <memory>

#include "camera_character/data/camera_data.h"

namespace NORV::Velkor {

class ICamera {
public:
    virtual ~ICamera() = default;

    /// `cameraObject` is usually the one with the brain. There are no properties before the player has a car.
    virtual void Initialize(Ref<SceneObject> cameraObject, const CarCameraProperties* properties) {}
    /// Every frame while its entity is the active one.
    virtual void Update() {}
    virtual void ToggleCamera(bool state) {}
};

class ICameraComponent {
public:
    virtual ~ICameraComponent() = default;

    /// With the camera that its host owns.
    virtual void Initialize(Component& camera, const CarCameraProperties& properties) {}
    virtual void Update() {}
    virtual void ToggleCameraComponent(bool state) {}
};

/// Modules, run in order. Copies share them, with their smoothing.
struct CustomCameraComponents {
    template <class T>
    T& Add() {
        return static_cast<T&>(*cameraModules.emplace_back(std::make_shared<T>()));
    }

    void Initialize(Component& camera, const CarCameraProperties& properties) const {
        for (const auto& module : cameraModules) module->Initialize(camera, properties);
    }
    void Update() const {
        for (const auto& module : cameraModules) module->Update();
    }
    void Toggle(bool state) const {
        for (const auto& module : cameraModules) module->ToggleCameraComponent(state);
    }

    std::vector<std::shared_ptr<ICameraComponent>> cameraModules;
};

class CameraEntity : public Component {
public:
    template <class T>
    T& Add() {
        return static_cast<T&>(*m_CameraTypes.emplace_back(std::make_unique<T>()));
    }

    void Initialize(Ref<SceneObject> cameraObject, const CarCameraProperties* properties) {
        for (const auto& type : m_CameraTypes) type->Initialize(cameraObject, properties);
    }
    void DoUpdate() {
        for (const auto& type : m_CameraTypes) type->Update();
    }
    void ToggleCamera(bool state) {
        for (const auto& type : m_CameraTypes) type->ToggleCamera(state);
    }

private:
    std::vector<std::unique_ptr<ICamera>> m_CameraTypes;
};

}  // namespace NORV::Velkor
