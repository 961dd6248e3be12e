/*
 * Pulls already posed objects towards targets and sources. Enabled builders register with one
 * system, which evaluates them in each Animate phase in the order in which they were enabled.
 * Evaluate turns weights into a share, and Apply moves the objects by that share. Constraints read
 * world poses that earlier ones may have changed, so their order affects the result.
 */
#include "platform/animation/rigs.h"

#include "platform/scene/application.h"
#include "platform/scene/data_asset.h"

namespace NORV {
namespace {

constexpr float Tiny = 1e-4f;

class ConstraintSystem final : public DataAsset {
public:
    // These are plain pointers, so a builder must take itself out before it goes away; OnDisable
    // does that.
    std::vector<RigBuilder*> builders;

private:
    /// After the animators.
    static constexpr int UpdateOrder = 20;

    void OnLoad() override {
        const auto evaluate = [this] { std::ranges::for_each(builders, &RigBuilder::Evaluate); };
        Application::AddSystem(FramePhase::Animate, {this, evaluate}, UpdateOrder);
    }
};

/// The mean pose of the sources, and their summed weight held to 1.
std::pair<Pose, float> MeanOf(const std::vector<WeightedSource>& sources) {
    Pose mean;
    float total = 0;
    for (const auto& [object, weight] : sources) {
        if (!object || weight <= 0) continue;
        total += weight;
        // A running mean: with weights 1 and 3, the first source replaces the default pose (1/1)
        // and the second pulls it three quarters of the way (3/4). Without a usable source the sum
        // stays 0, and the callers then leave the object where it is.
        mean = {Lerp(mean.position, object->Position(), weight / total),
                Lerp(mean.rotation, object->Rotation(), weight / total)};
    }
    return {mean, std::min(total, 1.0f)};
}

void Turn(SceneObject& object, Quaternion worldTurn) {
    object.SetRotation(Normalized(worldTurn * object.Rotation()));
}

}  // namespace

void SolveTwoBones(SceneObject& root, SceneObject& mid, const SceneObject& tip, Vector3 target,
                   std::optional<Vector3> hint, float hintWeight) {
    const Vector3 origin = root.Position();
    const Vector3 upper = mid.Position() - origin, lower = tip.Position() - mid.Position();
    const float upperLength = Length(upper), lowerLength = Length(lower);
    const float reach = Distance(origin, target);
    if (upperLength < Tiny || lowerLength < Tiny || reach < Tiny) return;

    // The joint opens or closes about the axis that it is already bent around, so an elbow stays a hinge.
    Vector3 hinge = Normalized(Cross(upper / upperLength, lower / lowerLength));
    // A straight limb has no cross product to give an axis, so the joint's own right stands in.
    if (hinge == Vector3(0)) hinge = mid.Right();
    // By the law of cosines, this is the cosine of the angle between the two bones' directions, 0
    // degrees being straight. Two bones of length 1 and a reach of 1 give -0.5, so 120 degrees.
    const float cosine =
        (reach * reach - upperLength * upperLength - lowerLength * lowerLength) / (2 * upperLength * lowerLength);
    constexpr float NearlyStraight = 0.9995f;
    // A target out of reach gives a cosine above 1, which acos can't take. Stopping short of
    // straight also leaves a slight bend to read the hinge from next time. Only the difference
    // from the present angle is turned.
    const Quaternion bend =
        AngleAxis(std::acos(Clamp(cosine, -NearlyStraight, NearlyStraight)) * RadToDeg - Angle(upper, lower), hinge);

    const Vector3 line = (target - origin) / reach;
    Quaternion swing = FromToRotation(upper + bend * lower, line);
    if (hint) {
        const Vector3 joint = ProjectOnPlane(swing * upper, line), wanted = ProjectOnPlane(*hint - origin, line);
        // Turning about the line from root to target moves the joint towards the hint but leaves
        // the tip in place.
        swing = AngleAxis(SignedAngle(joint, wanted, line) * hintWeight, line) * swing;
    }
    // The hinge is a world axis measured before the swing, so the middle joint must turn first;
    // the root then carries the bent limb along.
    Turn(mid, bend);
    Turn(root, swing);
}

void TwoBoneIKConstraint::Apply(float share) {
    if (!root || !mid || !tip || !target) return;
    // Worked out before the solve, which drags the tip along with its parents, and set after it.
    const Quaternion rotation = Slerp(tip->Rotation(), target->Rotation() * tipRotationOffset, share);
    SolveTwoBones(*root, *mid, *tip, Lerp(tip->Position(), target->Position(), share),
                  hint ? std::optional(hint->Position()) : std::nullopt, share);
    tip->SetRotation(rotation);
}

void ChainIKConstraint::Apply(float share) {
    // Unless the root is above the tip, the walk up the parents below would never meet it.
    if (!root || !tip || !target || root == tip || !tip->IsChildOf(root)) return;
    const Vector3 goal = Lerp(tip->Position(), target->Position(), share);
    const Quaternion rotation = Slerp(tip->Rotation(), target->Rotation(), share);

    // From the tip back: each joint turns part of the way, and the root the rest, which spreads the bend.
    constexpr float JointShare = 0.25f;
    for (Ref<SceneObject> joint = tip->Parent();; joint = joint->Parent()) {
        // Positions are read anew for each joint, since the turns before have moved the tip.
        const Quaternion turn = FromToRotation(tip->Position() - joint->Position(), goal - joint->Position());
        Turn(*joint, joint == root ? turn : Slerp({}, turn, JointShare));
        if (joint == root) break;
    }
    tip->SetRotation(rotation);
}

void MultiPositionConstraint::Apply(float share) {
    if (!constrainedObject) return;
    const auto [mean, total] = MeanOf(sourceObjects);
    const Ref<SceneObject> parent = constrainedObject->Parent();
    const Vector3 goal = mean.position + (parent ? parent->TransformDirection(offset) : offset);
    constrainedObject->SetPosition(Lerp(constrainedObject->Position(), goal, share * total));
}

void MultiParentConstraint::Apply(float share) {
    if (!constrainedObject) return;
    const auto [mean, total] = MeanOf(sourceObjects);
    constrainedObject->SetPose(Lerp(constrainedObject->Position(), mean.position, share * total),
                               Slerp(constrainedObject->Rotation(), mean.rotation, share * total));
}

void RigBuilder::Build() {
    m_Constraints.clear();
    // A layer without a rig still gets an empty list, so that both vectors share their indices.
    for (const RigLayer& layer : layers) {
        m_Constraints.push_back(layer.rig ? layer.rig->GetComponentsInChildren<RigConstraint>(Search::IncludeInactive)
                                          : std::vector<Ref<RigConstraint>>());
    }
}

void RigBuilder::Evaluate() {
    // Layers added since the last Build have no list yet and are passed over.
    for (size_t index = 0; index < layers.size() && index < m_Constraints.size(); ++index) {
        const RigLayer& layer = layers[index];
        if (!layer.active || !layer.rig) continue;
        for (const Ref<RigConstraint>& constraint : m_Constraints[index]) {
            if (!constraint || !constraint->IsActiveAndEnabled()) continue;
            if (const float share = Clamp01(constraint->weight * layer.rig->weight); share > 0)
                constraint->Apply(share);
        }
    }
}

void RigBuilder::OnEnable() {
    Build();
    DataAssets::Get<ConstraintSystem>().builders.push_back(this);
}

void RigBuilder::OnDisable() {
    std::erase(DataAssets::Get<ConstraintSystem>().builders, this);
}

}  // namespace NORV
