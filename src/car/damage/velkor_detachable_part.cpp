/*
 * Hinges a loose body part off its middle, limits its swing to one side and gives it a hull
 * collider for when it breaks away. State changes drive this: the hinge is placed anew when the
 * part starts moving, and the collider is built and switched on when it breaks. New models can
 * arrive later, so both steps can be repeated from whatever mesh is then the largest. The proxy at
 * the end copies the pose of its part each frame.
 */
#include "car/damage/velkor_detachable_part.h"

#include "car/car_properties.h"
#include "car/data/car_layers.h"
#include "platform/base/random.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

namespace NORV::Velkor {

Ref<MeshRenderer> LargestMesh(const SceneObject& object) {
    Ref<MeshRenderer> largest;
    for (const Ref<MeshRenderer>& renderer : object.GetComponentsInChildren<MeshRenderer>()) {
        if (!renderer->mesh || renderer->shadowsOnly) continue;
        if (!largest || Length(renderer->mesh->bounds.extents) > Length(largest->mesh->bounds.extents))
            largest = renderer;
    }
    return largest;
}

// The renderer must have a mesh. A collider already on the object is reused, so a second call only
// refreshes its hull.
Ref<Collider> AddDebrisCollider(MeshRenderer& renderer) {
    const Ref<MeshCollider> collider = renderer.Object().GetOrAddComponent<MeshCollider>();
    collider->excludedLayers = Layers::Mask({CarLayers::Vehicle});
    collider->SetHull(renderer.mesh->positions);
    return collider;
}

void VelkorDetachablePart::OnCreate() {
    DetachablePart::OnCreate();
    const Ref<CarProperties> hub = GetComponentInParent<CarProperties>();
    if (!hub) return;
    joint->connectedBody = hub->Body();
    // Kept in a member, so that placing the hinge again leaves it at the same end.
    m_AnchorShare = (Random::Range(0, 10) < 5 ? -1 : 1) * Random::Range(0.2f, 0.5f);
    PlaceHinge();
    stateChanged.Add(this, &VelkorDetachablePart::OnStateChanged);
}

void VelkorDetachablePart::PlaceHinge() {
    if (const Ref<MeshRenderer> largest = LargestMesh(Object())) {
        joint->centerOfMass =
            Object().InverseTransformPoint(largest->Object().TransformPoint(largest->mesh->bounds.center));
    }
    joint->anchor = joint->centerOfMass + randomAnchorAxes * m_AnchorShare;
    joint->axis = jointAngleAxis == JointAngleAxis::Z   ? Axis::Forward
                  : jointAngleAxis == JointAngleAxis::Y ? Axis::Up
                                                        : Axis::Right;
    // The sign makes a positive angle lift the part at either end. About the axis (1, 0, 0), a
    // middle 0.3 along +z from the hinge gives a cross product with y = -0.3, so the limits become
    // -20 and 0.
    const float limit = swingAngle * Sign(Cross(joint->axis, joint->centerOfMass - joint->anchor).y);
    joint->lowLimit = std::min(limit, 0.0f);
    joint->highLimit = std::max(limit, 0.0f);
}

void VelkorDetachablePart::OnStateChanged(DetachablePartState state) {
    if (state == DetachablePartState::Moving) PlaceHinge();
    if (state == DetachablePartState::Broken && BuildCollider()) ToggleCollider(true);
}

bool VelkorDetachablePart::BuildCollider() {
    const Ref<MeshRenderer> largest = LargestMesh(Object());
    if (largest) partCollider = AddDebrisCollider(*largest);
    return bool(largest);
}

void VelkorDetachablePart::AppliedVisualParts(const SceneObject& attachPoint) {
    // Models put under another attach point do not concern this part.
    if (&attachPoint != &Object()) return;
    if (m_GenerateCollider) SetupPartCollider();
    if (joint) PlaceHinge();
    Object().SetLayerRecursively(Layers::Named(CarLayers::DetachablePart));
}

void VelkorDetachablePart::SetupPartCollider() {
    // Without a mesh the flag stays set, and AppliedVisualParts tries again.
    m_GenerateCollider = !BuildCollider();
    ToggleCollider(false);
}

void VelkorDetachablePart::ToggleCollider(bool isOn) {
    if (partCollider) partCollider->SetEnabled(isOn);
}

void VelkorDetachablePart::OnRepair() {
    if (partCollider) partCollider->DestroyNow();
    DetachablePart::OnRepair();
}

void DetachablePartProxy::Initialize(VelkorDetachablePart& part) {
    // A proxy named "Bonnet_Low" binds to a part named "Bonnet".
    if (proxyTransform->Name().find(part.Object().Name()) != std::string::npos) m_DetachablePart = part.ObjectRef();
}

void DetachablePartProxy::OnLateFrame() {
    if (!m_DetachablePart) return;
    proxyTransform->SetPose(m_DetachablePart->Position(), m_DetachablePart->Rotation());
    if (Object().ChildCount() > 0) Object().Child(0)->SetActive(m_DetachablePart->IsActiveSelf());
}

}  // namespace NORV::Velkor
