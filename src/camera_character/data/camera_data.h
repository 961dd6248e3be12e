#pragma once

/// What cameras know of a car, and the events that switch and steer them.

#include <boost/describe/enum.hpp>

#include "core/data/scriptable_event.h"
#include "platform/scene/component.h"

namespace NORV {
class Camera;
}

namespace NORV::Velkor {

class CarProperties;

enum class CameraSystemType { Car = 0, Character = 1, CharacterHangout = 2, Drone = 3, CutScene = 4 };
BOOST_DESCRIBE_ENUM(CameraSystemType, Car, Character, CharacterHangout, Drone, CutScene)

/// Places in the list of car cameras. Those before the chase rig are the modes of the vehicle camera.
namespace CarCameraIndex {
inline constexpr int Interior = 1;
inline constexpr int Chase = 6;
}  // namespace CarCameraIndex

struct VehicleTpsCameraConfig {
    void Reset() { *this = {}; }

    float cameraDistance = 0;
    float cameraHeight = 0;
    float cameraPitchAngle = 0;  ///< degrees
    Vector3 cameraOffset;
};

struct CarCameraProperties {
    /// Keeps the interior point.
    void Reset() { *this = {.interiorCameraPoint = interiorCameraPoint}; }

    Vector3 carDimensions;
    /// From the target to the chase camera: y is the orbit's height and |z| its radius.
    Vector3 cameraOffsetConfig;
    Ref<SceneObject> cameraTarget;
    Ref<SceneObject> interiorCameraPoint;
    VehicleTpsCameraConfig vehicleTpsCameraConfig;
};

struct ChangeGameplayCameraEventArgs {
    bool IsInteriorView() const {
        return cameraSystemType == CameraSystemType::Car && cameraIndex == CarCameraIndex::Interior;
    }

    CameraSystemType cameraSystemType = CameraSystemType::Car;
    int cameraIndex = 0;
};
class ChangeGameplayCameraEvent : public ScriptableEvent<ChangeGameplayCameraEventArgs> {};

struct ChangeHangoutCarEventEventArgs {
    Ref<CarProperties> carProperties;
};
class ChangeHangoutCarEvent : public ScriptableEvent<ChangeHangoutCarEventEventArgs> {};

/// An overlay camera asks to be drawn over the scene.
class RegisterCameraOverlayScriptableEvent : public ScriptableEvent<Ref<Camera>> {};

namespace Events {
/// The camera button: asks for the next view of the active system.
inline constexpr AssetKey<SimpleScriptableEvent> ChangeGameplayCameraUI{"ChangeGameplayCameraUI"};
/// True while the drone is in use.
inline constexpr AssetKey<BoolScriptableEvent> DroneStatusChanged{"DroneStatusChanged"};
/// True while a finger is on the screen's camera area.
inline constexpr AssetKey<BoolScriptableEvent> CameraTouchToggle{"CameraTouchToggle"};
/// False while a screen covers the garage view.
inline constexpr AssetKey<BoolScriptableEvent> LobbyCamera{"LobbyCamera"};
/// The texts that cut sequences send.
inline constexpr AssetKey<StringScriptableEvent> CutSequenceMessage{"CutSequenceMessage"};
}  // namespace Events

namespace CutSequenceMessages {
inline constexpr char CameraStarted[] = "CutSceneCameraStarted";
inline constexpr char CameraEnded[] = "CutSceneCameraEnded";
}  // namespace CutSequenceMessages

}  // namespace NORV::Velkor
