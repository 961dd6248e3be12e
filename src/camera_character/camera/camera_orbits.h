#pragma once

/// What turns a free-look rig: the first finger's drag, while it is on the screen's camera area.

#include "camera_character/data/camera_data.h"
#include "platform/camera_rig/free_look_camera.h"

namespace NORV::Velkor {

class CarSegment;
class ChallengeMode;

/// On the rig's object.
class CameraRigFreeLookOrbitBase : public Component, public IAxisInputProvider {
public:
    float GetAxisValue(int axis) override;
    void ToggleTouchOrbit(bool enable) { m_EnableTouchOrbit = enable; }
    FreeLookCamera& GetFreeLookCamera() const { return *GetComponent<FreeLookCamera>(); }

protected:
    void OnCreate() override;

private:
    bool m_EnableTouchOrbit = true;
    bool m_TouchState = false;
};
using CameraRigVirtualPovCameraBase = CameraRigFreeLookOrbitBase;

/// Also opens a challenge on a side view, which swings behind the car during the countdown.
class CameraRigFreeLookOrbitGameplay : public CameraRigFreeLookOrbitBase {
public:
    void ChallengeCountDownStartedCallback(float duration, float delay);

protected:
    void OnCreate() override;

private:
    void OnGameChallengeStarted(Ref<ChallengeMode> challenge);
    void SetPlayerInControl(bool isInControl);
};

struct GarageCameraConfig {
    Ref<CarSegment> carSegment;
    /// Top, middle and bottom.
    std::array<float, FreeLookCamera::OrbitCount> cameraFov{};
};

/// Also fits the field of view to the class of the car on show.
class CameraRigFreeLookOrbitGarage : public CameraRigFreeLookOrbitBase {
public:
    std::vector<GarageCameraConfig> cameraConfig;

    /// Null for a segment that has none.
    const GarageCameraConfig* GetCameraConfig(Ref<CarSegment> segment) const;
    void SetCameraFov(Ref<CarSegment> segment);

protected:
    void OnCreate() override;

private:
    void OnCarSpawnCompleted(Ref<SceneObject> car);
    void OnLobbyCamera(bool isShown);
};

}  // namespace NORV::Velkor
