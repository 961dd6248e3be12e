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

/// How far a showroom orbit stands and where on the screen it puts the car, for one shape of screen.
struct ShowroomShot {
    /// As a multiple of the orbits' own radii; a camera that is no orbit keeps its distance.
    float distance = 1;
    /// Where the car's middle appears (see Composer), on a screen that reads left to right, and on one that reads
    /// right to left: the panels beside the car swap sides, but the car and the character beside it do not.
    Vector2 screenOffset;
    Vector2 rtlScreenOffset;
};

/// Keeps the car on show, and the character beside it, in the part of the screen that the garage's panels leave
/// free. The panels keep their size at the screen's sides, so a wider screen leaves more of its middle free: `narrow`
/// holds for screens of 16:9 and narrower, which see the picture of one of 16:9, `wide` for 21:9 and wider, and the
/// shapes between take a share of each. On a free-look rig or on a virtual camera with a composer.
class ShowroomFraming : public Component {
public:
    static constexpr float NarrowAspect = 16.f / 9, WideAspect = 21.f / 9;

    ShowroomShot narrow;
    ShowroomShot wide;

    /// The shot for a screen of that shape, blended between the two.
    static ShowroomShot Blend(const ShowroomShot& narrow, const ShowroomShot& wide, float aspect);

protected:
    void OnFrame() override;

private:
    std::array<float, FreeLookCamera::OrbitCount> m_Radii{};
};

}  // namespace NORV::Velkor
