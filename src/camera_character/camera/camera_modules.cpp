/*
 * Adjusts cameras from the car's state: its input, the driver's head, follow offset, mixing
 * weights, field of view and shake. Modules built on CameraModuleOf turn telemetry into a blend
 * from 0 to 1 or a weight of their own, and write it through Blend, which replaces or adds. The
 * other two take over a car or character and depend on the on and off calls.
 */
#include "camera_character/camera/camera_modules.h"

#include "core/data/player_actor_data.h"
#include "platform/base/random.h"
#include "platform/character/character_animation.h"
#include "platform/character/character_locomotion.h"
#include "platform/vehicle/vehicle_controller.h"

namespace NORV::Velkor {

void VcDisableCarInputModule::Initialize(Component&, const CarCameraProperties& properties) {
    // Gives the held setting back to the old car before m_Car is replaced.
    ToggleCameraComponent(false);
    m_Car = properties.cameraTarget ? properties.cameraTarget->GetComponentInParent<VehicleController>() : nullptr;
}

void VcDisableCarInputModule::ToggleCameraComponent(bool state) {
    // Restoring comes before taking. If the module is switched on twice, the car's own true is put
    // back and recorded again, instead of the false set here.
    if (m_Car && m_DefaultInputState) m_Car->canControl = *m_DefaultInputState;
    m_DefaultInputState.reset();
    if (m_Car && state) m_DefaultInputState = std::exchange(m_Car->canControl, false);
}

void VcOverrideFpsCameraTargetModule::Initialize(Component& camera, const CarCameraProperties& properties) {
    m_Camera = dynamic_cast<VirtualCamera*>(&camera);
    m_CarTarget = properties.cameraTarget;
    const Ref<CharacterLocomotion> character = Asset<PlayerActorData>()->Value().gameplayCharacter;
    if (!m_Camera || !character || !follow) return;
    follow->SetParent(character->Monitor()->GetAnimator().GetBoneTransform(HumanBone::Head));
    lookAt->SetParent(follow);
    ResetTargets();
}

void VcOverrideFpsCameraTargetModule::ResetTargets() const {
    m_Camera->follow = follow;
    m_Camera->lookAt = lookAt;
    follow->SetLocalPose({}, {});
    lookAt->SetLocalPosition({});
}

void VcOverrideFpsCameraTargetModule::Update() {
    if (!m_Camera || !m_CarTarget || !lookAt) return;
    // The target hangs below the head bone, so its world rotation is set in each update to keep
    // head animation from turning the view.
    lookAt->SetRotation(m_CarTarget->Rotation());
    m_Camera->Object().Parent()->SetRotation(m_CarTarget->Rotation());
}

void VcOverrideFpsCameraTargetModule::ToggleCameraComponent(bool state) {
    if (!state || !m_Camera || !follow) return;
    ResetTargets();
    m_Camera->Object().SetLocalRotation({});
}

void VcFollowOffsetModule::SetUp(VirtualCamera& camera, const CarCameraProperties& properties) {
    // A car gives its distance with either sign; the camera belongs behind it.
    m_DefaultFollowOffset = properties.cameraOffsetConfig;
    m_DefaultFollowOffset.z = -std::abs(m_DefaultFollowOffset.z);
    if (camera.followStage) camera.followStage->followOffset = m_DefaultFollowOffset;
}

void VcFollowOffsetModule::Tune(VirtualCamera& camera) {
    if (!camera.followStage) return;
    // With a default z of -6, a target z of -2 and a blend of 0.5, Override sets -4, while
    // Additive starts from zero and adds -1.
    Blend(camera.followStage->followOffset,
          Lerp(IsOverride() ? m_DefaultFollowOffset : Vector3(0), targetOffset, NextBlend()));
}

void MixingAngularVelocityCameraModule::Tune(MixingCamera& camera) {
    const float t = NextBlend();
    // Additive moves weight between the children without changing the sum: a blend of 0.25 adds
    // -0.75 to the first and 0.75 to the second. Override sets 0.25 and 0.75.
    Blend(camera.weights.at(0), IsOverride() ? t : t - 1);
    Blend(camera.weights.at(1), 1 - t);
}

void MixingGroundedCameraModule::Tune(MixingCamera& camera) {
    const bool isGrounded = Telemetry().isGrounded;
    // Closes a share of the gap in each frame. At 60 frames a second and a rate of 8, the first
    // airborne frame takes the weight from 1 to about 0.87.
    m_Weight =
        Lerp(m_Weight, isGrounded ? 1 : 0, Time::Delta() * (isGrounded ? groundedSmoothTime : flyweightSmoothTime));
    Blend(camera.weights.at(0), m_Weight);
    Blend(camera.weights.at(1), 1 - m_Weight);
}

void VehicleTPSFovModule::Tune(VehicleCamera& camera) {
    // Read once for both limits, because each call to NextBlend advances the smoothing.
    const float t = NextBlend();
    Blend(camera.minFieldOfView, Within(tpsMinFovRange, t));
    Blend(camera.maxFieldOfView, Within(tpsMaxFovRange, t));
}

void VehicleTPSNoiseModule::Tune(VehicleCamera& camera) {
    // The shift is at most amplitude times blend: 0.2 and 0.5 give up to 0.1 metres.
    Blend(camera.offset, Random::InsideUnitSphere() * NextBlend() * amplitude);
}

}  // namespace NORV::Velkor
