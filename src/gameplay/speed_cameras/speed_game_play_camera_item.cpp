/*
 * Keeps one camera object in step with its record. SetData begins a showing and sets the look
 * outright, while UpdateData compares old and new health and changes the look only at the ends;
 * both raise the update event. SetData also remembers the object's pose, to which ShowBroken
 * returns it, so the object must be placed first. Touches go out through the callbacks, filtered
 * by the stored health.
 */
#include "gameplay/speed_cameras/speed_game_play_camera_item.h"

#include "gameplay/career/data/career_data.h"
#include "gameplay/speed_cameras/data/speed_camera_events.h"
#include "platform/base/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/renderer.h"

namespace NORV::Velkor {

void SpeedGamePlayCameraItem::SetData(int index, const Record& record) {
    itemIndex = index;
    m_CameraHealthData = record;
    m_CachedCameraPosition = Object().Position();
    m_CachedCameraRotation = Object().Rotation();
    RaiseUpdated();
    if (record.health > 0) {
        ShowNormal();
    } else {
        ShowBroken();
    }
    UpdateRangeIndicator();
}

void SpeedGamePlayCameraItem::UpdateData(const Record& record) {
    // Read before the record is replaced, since both tests need the old health. Going 100, 60, 0,
    // only the last step changes the look.
    const uint8_t before = m_CameraHealthData.health;
    if (before > 0 && record.health == 0) ShowBroken();
    // A camera that the police have not fully mended keeps lying there.
    if (before == 0 && record.health == Record::Intact) ShowNormal();
    m_CameraHealthData = record;
    UpdateRangeIndicator();
    RaiseUpdated();
}

void SpeedGamePlayCameraItem::DisableCamera() {
    isItemInUse = false;
    // The item is already out of use when listeners run, but itemIndex still names the camera it
    // showed.
    OnDisableCamera.Invoke();
    Object().SetActive(false);
    // A body that kept its motion would carry it into the next camera it shows.
    if (itemRigidbody && !itemRigidbody->IsKinematic()) {
        itemRigidbody->SetVelocity(Vector3(0));
        itemRigidbody->SetAngularVelocity(Vector3(0));
    }
}

void SpeedGamePlayCameraItem::ShowNormal() {
    if (cameraBody && normalMaterial) cameraBody->SetMaterial(normalMaterial);
    if (cameraBodyBoxCollider) cameraBodyBoxCollider->SetEnabled(true);
    if (itemRigidbody) itemRigidbody->SetKinematic(false);
}

void SpeedGamePlayCameraItem::ShowBroken() {
    if (itemRigidbody) itemRigidbody->SetKinematic(true);
    Vector3 position = m_CachedCameraPosition;
    // Starting 0.2 m up still finds ground slightly above the camera's base; the ray ends 9.8 m
    // below it. On a miss the remembered height stays.
    const Vector3 origin = m_CachedCameraPosition + Vector3(0, BrokenCameraRayStart, 0);
    if (const auto ground = Physics::Raycast(origin, Axis::Down, BrokenCameraRayLength, {.layers = groundMask}))
        position.y = ground->point.y;
    if (itemRigidbody) {
        itemRigidbody->SetPose(position, m_CachedCameraRotation);
    } else {
        Object().SetPosition(position);
        Object().SetRotation(m_CachedCameraRotation);
    }
    if (cameraBody && brokenMaterial) cameraBody->SetMaterial(brokenMaterial);
    if (cameraBodyBoxCollider) cameraBodyBoxCollider->SetEnabled(false);
    Log::Info("On Speed Camera Broken.");
}

void SpeedGamePlayCameraItem::UpdateRangeIndicator() {
    if (!rangeIndicator) return;
    const bool isShown = Asset<CareerData>()->GetActiveCareerType() == CareerType::Police && IsBroken();
    rangeIndicator->SetActive(isShown);
    if (isShown) rangeIndicator->SetRotation(m_IndicationRotaion);
}

void SpeedGamePlayCameraItem::OnLateFrame() {
    // The marker turns with the body, so it is levelled again while the body moves; a sleeping
    // body has not turned it.
    if (rangeIndicator && rangeIndicator->IsActive() && itemRigidbody && !itemRigidbody->IsSleeping())
        rangeIndicator->SetRotation(m_IndicationRotaion);
}

void SpeedGamePlayCameraItem::RaiseUpdated() {
    Asset<OnUpdateSpeedCameraItemEvent>()->Raise(Ref<SpeedGamePlayCameraItem>(this));
}

void SpeedGamePlayCameraItem::OnContactBegin(const Contact& contact) {
    if (contact.ownCollider != Ref<Collider>(cameraBodyBoxCollider)) return;
    if (IsBroken()) return Log::Info("Camera already destroyed, ignoring collision");
    if (onDrifterContact) onDrifterContact(itemIndex, contact);
}

void SpeedGamePlayCameraItem::OnTriggerEnter(Collider& other) {
    if (!IsBroken()) return Log::Info("Camera not destroyed yet, ignoring trigger enter");
    if (onRepairZoneEntered) onRepairZoneEntered(itemIndex, other);
}

void SpeedGamePlayCameraItem::OnTriggerExit(Collider& other) {
    // Health is not tested here, so a collider leaving after the repair is still taken off the
    // controller's list.
    if (onRepairZoneLeft) onRepairZoneLeft(itemIndex, other);
}

}  // namespace NORV::Velkor
