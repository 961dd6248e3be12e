#pragma once

#include "platform/vehicle/detachable_part.h"

namespace NORV {
class MeshRenderer;
}

namespace NORV::Velkor {

/// The values are sent to other players.
enum class JointAngleAxis : uint8_t { None = 0, X = 1, Y = 2, Z = 4 };

/// Of the active ones under the object, by the diagonal of the bounds.
Ref<MeshRenderer> LargestMesh(const SceneObject& object);
/// The mesh's hull, as something that lies on the road and that cars drive through.
Ref<Collider> AddDebrisCollider(MeshRenderer& renderer);

/// A bonnet, boot lid or bumper. It hinges at a random end, and gets a collider when it breaks off.
class VelkorDetachablePart : public DetachablePart {
public:
    /// The hinge lies 0.2 to 0.5 of this from the part's middle, to either side.
    Vector3 randomAnchorAxes;
    JointAngleAxis jointAngleAxis = JointAngleAxis::X;
    /// How far the loose part swings, in degrees: upwards when positive, down when negative.
    float swingAngle = 20;

    /// New models have been put under `attachPoint`.
    void AppliedVisualParts(const SceneObject& attachPoint);
    /// Builds the collider ahead of a break, switched off; as soon as there is a model, if there is none yet.
    void SetupPartCollider();
    void ToggleCollider(bool isOn);
    void OnRepair() override;

protected:
    void OnCreate() override;

private:
    void OnStateChanged(DetachablePartState state);
    void PlaceHinge();
    bool BuildCollider();

    float m_AnchorShare = 0;
    bool m_GenerateCollider = false;
};

/// Keeps a piece of a less detailed model on the detachable part that it stands for.
class DetachablePartProxy : public Component {
public:
    Ref<SceneObject> proxyTransform;

    /// Binds to the part if the proxy's name contains the part's.
    void Initialize(VelkorDetachablePart& part);

private:
    void OnLateFrame() override;

    Ref<SceneObject> m_DetachablePart;
};

}  // namespace NORV::Velkor
