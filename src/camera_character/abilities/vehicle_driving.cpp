/*
 * Poses a seated driver's arms while the ability is active. Starting turns on the hand timer, the
 * rig layer and the camera listener, and stopping undoes all three.
 */
#include "camera_character/abilities/vehicle_driving.h"

#include "platform/character/character_animation.h"

namespace NORV::Velkor {

void VehicleDriving::OnCreate() {
    RememberSpineRestPose();
    animator->clipEvent.Add(this, [this](const std::string& name) { OnAnimationEventTrigger(name); });
}

void VehicleDriving::AbilityStarted() {
    ShowBody(true);
    StartRandomHandTimer();
    SetLayerActive(true);
    m_ChangeGameplayCameraEvent->AddListener(this, &VehicleDriving::OnCameraChanged);
}

void VehicleDriving::AbilityStopped(bool) {
    CancelRandomHandTimer();
    SetLayerActive(false);
    m_ChangeGameplayCameraEvent->RemoveListener(this, &VehicleDriving::OnCameraChanged);
}

void VehicleDriving::SetLayerActive(bool active) {
    // Throws if driverRigIndex is outside the builder's layers.
    RigLayer& layer = rigBuilder->layers.at(driverRigIndex);
    layer.active = active;
    layer.rig->weight = active ? 1 : 0;
}

void VehicleDriving::Update() {
    if (!IsSeated()) return;
    const float openness = Steer();
    // Only the stored copy is limited: an openness of 1.3 is kept as 1 but passed on as 1.3.
    m_FloatData = Clamp01(openness);
    Monitor().SetAbilityFloatData(openness, Time::Delta());
}

void VehicleDriving::OnCameraChanged(const ChangeGameplayCameraEventArgs& camera) {
    // The body shows from outside the car and in the hangout camera, and is hidden in any other
    // view.
    const bool isOutsideCarView = camera.cameraSystemType == CameraSystemType::Car && !camera.IsInteriorView();
    ShowBody(isOutsideCarView || camera.cameraSystemType == CameraSystemType::CharacterHangout);
}

}  // namespace NORV::Velkor
