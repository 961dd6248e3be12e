/*
 * Steers the orbit cameras of gameplay and garage and fits showroom shots to the window's shape.
 * The base class turns touch movement into axis values, the gameplay class takes the rig from the
 * player for a challenge's opening swing, and the garage class zooms to suit the car's segment.
 * Tweens are registered under the rig's address, so they can be stopped together. ShowroomFraming
 * works separately and reapplies distance and offset in every frame.
 */
#include "camera_character/camera/camera_orbits.h"

#include "car/car_properties.h"
#include "car/garage/data/car_configuration.h"
#include "car/garage/data/car_data_assets.h"
#include "car/garage/data/car_events.h"
#include "gameplay/missions/data/challenge_events.h"
#include "platform/input/input.h"
#include "platform/localization/localization.h"
#include "platform/render/window.h"
#include "platform/tween/tween.h"

namespace NORV::Velkor {
namespace {

// The pose held before a challenge's countdown. The swing starts from the same values, so the
// picture does not jump when it begins.
constexpr float SideViewVertical = 0.25f, SideViewHorizontal = 160, SideViewDutch = -12;

}  // namespace

void CameraRigFreeLookOrbitBase::OnCreate() {
    Asset(Events::CameraTouchToggle)->AddListener(this, [this](bool isTouched) { m_TouchState = isTouched; });
}

// Gives the first touch's movement along x for axis 0 and y for axis 1, and 0 for any other axis.
// A movement of 0.8 or exactly 1 gives 0, while -3 is passed on whole. The list of touches is
// checked for being empty before its front is read.
float CameraRigFreeLookOrbitBase::GetAxisValue(int axis) {
    // A resting finger trembles by up to a pixel. The mouse is a touch while its left button is held.
    constexpr float Tremble = 1;
    if (!m_TouchState || !m_EnableTouchOrbit || Input::Touches().empty() || axis < 0 || axis > 1) return 0;
    const float moved = Input::Touches().front().delta[axis];
    return std::abs(moved) > Tremble ? moved : 0;
}

void CameraRigFreeLookOrbitGameplay::OnCreate() {
    // The base call adds the listener that keeps the touch state; without it, this class would not
    // follow touches.
    CameraRigFreeLookOrbitBase::OnCreate();
    Asset<GamePlayChallengeStartEvent>()->AddListener(this, &CameraRigFreeLookOrbitGameplay::OnGameChallengeStarted);
    Asset<GamePlayChallengeCompleteEvent>()->AddListener(this, [this] { SetPlayerInControl(true); });
}

// Recentring and touch are switched together, since either could pull the axes away from a pose
// set by code.
void CameraRigFreeLookOrbitGameplay::SetPlayerInControl(bool isInControl) {
    GetFreeLookCamera().vertical.recentering.enabled = isInControl;
    GetFreeLookCamera().horizontal.recentering.enabled = isInControl;
    ToggleTouchOrbit(isInControl);
}

void CameraRigFreeLookOrbitGameplay::OnGameChallengeStarted(Ref<ChallengeMode> challenge) {
    FreeLookCamera& rig = GetFreeLookCamera();
    rig.vertical.value = SideViewVertical;
    rig.horizontal.value = SideViewHorizontal;
    rig.lens.dutch = SideViewDutch;
    SetPlayerInControl(false);
    if (challenge)
        challenge->onCountDownStart.Add(
            this, [this] { ChallengeCountDownStartedCallback(ChallengeMode::CountDownSeconds, 0); });
}

// Swings the rig from the side view to the middle orbit, straight behind and level, and then
// returns control. The delay applies to the tweens and is added to the final call, so control
// comes back when they are due to end.
void CameraRigFreeLookOrbitGameplay::ChallengeCountDownStartedCallback(float duration, float delay) {
    FreeLookCamera& rig = GetFreeLookCamera();
    const auto swing = [&](float* value, float from, float to, Ease ease) {
        // The inner function captures the pointer by value, because it is still called after this
        // method has returned.
        Tweens::Value(&rig, from, to, duration, [value](float next) { *value = next; }).SetDelay(delay).SetEase(ease);
    };
    swing(&rig.vertical.value, SideViewVertical, FreeLookCamera::MiddleOrbit, Ease::InOutQuad);
    swing(&rig.horizontal.value, SideViewHorizontal, 0, Ease::InOutQuad);
    swing(&rig.lens.dutch, SideViewDutch, 0, Ease::InOutSine);
    Tweens::DelayedCall(duration + delay, {this, [this] { SetPlayerInControl(true); }});
}

void CameraRigFreeLookOrbitGarage::OnCreate() {
    CameraRigFreeLookOrbitBase::OnCreate();
    Asset(Events::LobbyCamera)->AddListener(this, &CameraRigFreeLookOrbitGarage::OnLobbyCamera);
    Asset(Events::GarageCarSpawnComplete)->AddListener(this, &CameraRigFreeLookOrbitGarage::OnCarSpawnCompleted);
}

// Returns the first entry for the segment, or null if there is none. The pointer leads into
// cameraConfig and is valid only until that list changes.
const GarageCameraConfig* CameraRigFreeLookOrbitGarage::GetCameraConfig(Ref<CarSegment> segment) const {
    const auto found = std::ranges::find(cameraConfig, segment, &GarageCameraConfig::carSegment);
    return found == cameraConfig.end() ? nullptr : &*found;
}

void CameraRigFreeLookOrbitGarage::OnCarSpawnCompleted(Ref<SceneObject> car) {
    // The car on show need not be the selected one: the player may only be looking at it.
    const Ref<CarProperties> hub = car ? car->GetComponent<CarProperties>() : nullptr;
    const Ref<CarConfiguration> shown =
        hub ? hub->carConfiguration : Asset<CarContainer>()->GetCar(Asset(CarPreferences::SelectedCarId)->Value());
    if (shown) SetCameraFov(shown->carSegment);
}

void CameraRigFreeLookOrbitGarage::SetCameraFov(Ref<CarSegment> segment) {
    constexpr float ZoomSeconds = 1;
    const GarageCameraConfig* config = GetCameraConfig(segment);
    // Returning before KillAll lets a zoom already under way finish when the new segment has no
    // entry.
    if (!config) return;
    FreeLookCamera& rig = GetFreeLookCamera();
    // An earlier zoom still running would write to the same fields of view as the new one. The new
    // tweens start from the present values, so an interrupted zoom carries on without a jump.
    Tweens::KillAll(&rig);
    for (int orbit = 0; orbit < FreeLookCamera::OrbitCount; ++orbit) {
        float* fieldOfView = &rig.rigs[orbit].fieldOfView;
        Tweens::Value(&rig, *fieldOfView, config->cameraFov[orbit], ZoomSeconds, [fieldOfView](float next) {
            *fieldOfView = next;
        }).SetEase(Ease::InOutSine);
    }
}

void CameraRigFreeLookOrbitGarage::OnLobbyCamera(bool isShown) {
    GetFreeLookCamera().SetEnabled(isShown);
    // Disables this component along with the rig.
    SetEnabled(isShown);
}

ShowroomShot ShowroomFraming::Blend(const ShowroomShot& narrow, const ShowroomShot& wide, float aspect) {
    // The share is 0 at NarrowAspect, 1 at WideAspect and clamped beyond them. Halfway between
    // gives 0.5, so distances of 1 and 1.4 blend to 1.2.
    const float share = Clamp01((aspect - NarrowAspect) / (WideAspect - NarrowAspect));
    return {.distance = Lerp(narrow.distance, wide.distance, share),
            .screenOffset = Lerp(narrow.screenOffset, wide.screenOffset, share),
            .rtlScreenOffset = Lerp(narrow.rtlScreenOffset, wide.rtlScreenOffset, share)};
}

void ShowroomFraming::OnFrame() {
    // A window without height, as when minimised, gets the narrow shot instead of a division by
    // zero.
    const float aspect = Screen::Height() > 0 ? float(Screen::Width()) / float(Screen::Height()) : NarrowAspect;
    const ShowroomShot shot = Blend(narrow, wide, aspect);
    const Vector2 offset = Localization::IsRightToLeft() ? shot.rtlScreenOffset : shot.screenOffset;
    if (const Ref<VirtualCamera> camera = GetComponent<VirtualCamera>()) {
        // A virtual camera takes only the offset; the shot's distance is used for free-look rigs
        // alone.
        if (camera->composer) camera->composer->screenOffset = offset;
        return;
    }
    // Without a VirtualCamera, the object must carry a FreeLookCamera.
    FreeLookCamera& rig = *GetComponent<FreeLookCamera>();
    // The radii that the rig was built with, taken once.
    if (m_Radii.front() == 0) {
        // A first radius of 0 is taken to mean that none have been read yet.
        for (int orbit = 0; orbit < FreeLookCamera::OrbitCount; ++orbit) m_Radii[orbit] = rig.orbits[orbit].radius;
    }
    for (int orbit = 0; orbit < FreeLookCamera::OrbitCount; ++orbit) {
        // Scales the stored radius and not the current one, which would grow in every frame: 5 at
        // a distance of 1.2 stays at 6 instead of going on to 7.2.
        rig.orbits[orbit].radius = m_Radii[orbit] * shot.distance;
        rig.rigs[orbit].composer.screenOffset = offset;
    }
}

}  // namespace NORV::Velkor
