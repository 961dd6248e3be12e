#pragma once
/// One speed camera standing in the world: the object that SpeedGamePlayCameraController places for a camera of the
/// game server's list that is near the player, and hides again when it is far. It shows the record it was given, intact
/// (a solid body that a car can knock about) or broken (lying where it stood, passable, with a repair zone that police
/// players see), and hands the controller what touches it: a car's blow to its body, and colliders entering or
/// leaving the repair zone. Whether any of that counts is the controller's to decide.
///
/// The object carries a RigidBody and this component; its children are the body (`cameraBody` with
/// `cameraBodyBoxCollider`) and the repair zone (a trigger, with the flat `rangeIndicator` on the ground).

#include "platform/base/delegate.h"
#include "platform/physics/contact.h"
#include "platform/scene/component.h"
#include "platform/scene/layers.h"
#include "realtime/data/service_records.h"

namespace NORV {
class BoxCollider;
class Material;
class Renderer;
}  // namespace NORV

namespace NORV::Velkor {

/// How high above the ground a broken camera looks for it, and how far down, in metres.
inline constexpr float BrokenCameraRayStart = 0.2f;
inline constexpr float BrokenCameraRayLength = 10;

class SpeedGamePlayCameraItem final : public Component, public ContactListener {
public:
    using Record = RealtimeMultiplayer::SpeedCameraBufferElement;

    Ref<RigidBody> itemRigidbody;
    LayerMask groundMask = 0;
    Ref<Renderer> cameraBody;
    Ref<BoxCollider> cameraBodyBoxCollider;
    std::shared_ptr<Material> brokenMaterial;
    std::shared_ptr<Material> normalMaterial;
    /// The repair zone's marker; shown to police players while the camera is broken.
    Ref<SceneObject> rangeIndicator;

    /// The server index that the object shows; -1 before its first data.
    int itemIndex = -1;
    /// Whether the object shows a camera, or waits in the pool.
    bool isItemInUse = false;

    // Set by the controller. Each gets this object's index with the call.
    Action<int, const Contact&> onDrifterContact;
    Action<int, Collider&> onRepairZoneEntered;
    Action<int, Collider&> onRepairZoneLeft;
    /// Raised as the object goes back to the pool.
    Multicast<> OnDisableCamera;

    const Record& CameraHealthData() const { return m_CameraHealthData; }
    bool IsBroken() const { return m_CameraHealthData.health == 0; }

    /// Shows this record for that index, with the look of its health.
    void SetData(int index, const Record& record);
    /// A later record of the same camera: the look changes only when it breaks, or is made whole again.
    void UpdateData(const Record& record);
    /// Back to the pool: inactive, and at rest.
    void DisableCamera();

    void OnContactBegin(const Contact& contact) override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    void OnLateFrame() override;

    void ShowNormal();
    void ShowBroken();
    void UpdateRangeIndicator();
    void RaiseUpdated();

    Record m_CameraHealthData;
    /// The marker stays level whatever the body does.
    Quaternion m_IndicationRotaion{1, 0, 0, 0};
    Vector3 m_CachedCameraPosition;
    Quaternion m_CachedCameraRotation{1, 0, 0, 0};
};

}  // namespace NORV::Velkor
