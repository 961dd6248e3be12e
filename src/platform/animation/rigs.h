#pragma once

// Constraints that correct a pose after the animators have run and before any OnLateFrame. A RigBuilder evaluates its
// layers in order, and within a Rig the constraints below it in the order of the tree. A constraint's effect is its
// weight times its rig's, and a disabled one has none. They work on any objects, not only on a humanoid.

#include <optional>

#include "platform/scene/component.h"

namespace NORV {

class RigConstraint : public Component {
public:
    float weight = 1;

    /// `share` is above 0.
    virtual void Apply(float share) = 0;
};

struct WeightedSource {
    Ref<SceneObject> object;
    float weight = 1;
};

/// Bends a limb so that its tip reaches the target and takes its rotation.
class TwoBoneIKConstraint : public RigConstraint {
public:
    Ref<SceneObject> root, mid, tip;
    Ref<SceneObject> target;
    /// The joint bends towards it; without one it keeps to the side that it was animated on.
    Ref<SceneObject> hint;
    /// The tip's rotation in the target's space.
    Quaternion tipRotationOffset;

    void Apply(float share) override;
};

/// Curves the bones from root to tip towards the target, and gives the tip its rotation.
class ChainIKConstraint : public RigConstraint {
public:
    Ref<SceneObject> root, tip;
    Ref<SceneObject> target;

    void Apply(float share) override;
};

/// Moves an object to the weighted mean of its sources.
class MultiPositionConstraint : public RigConstraint {
public:
    Ref<SceneObject> constrainedObject;
    std::vector<WeightedSource> sourceObjects;
    /// In the space of the constrained object's parent.
    Vector3 offset;

    void Apply(float share) override;
};

/// Gives an object the weighted mean of its sources' positions and rotations.
class MultiParentConstraint : public RigConstraint {
public:
    Ref<SceneObject> constrainedObject;
    std::vector<WeightedSource> sourceObjects;

    void Apply(float share) override;
};

class Rig : public Component {
public:
    float weight = 1;
};

struct RigLayer {
    Ref<Rig> rig;
    bool active = true;
};

class RigBuilder : public Component {
public:
    std::vector<RigLayer> layers;

    /// Gathers the constraints. Enabling does so; call it again after adding layers or constraints.
    void Build();
    /// The frame loop does this while the builder is enabled.
    void Evaluate();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    /// By layer.
    std::vector<std::vector<Ref<RigConstraint>>> m_Constraints;
};

/// Turns `root` and `mid` so that `tip` comes as near to the target as it can.
void SolveTwoBones(SceneObject& root, SceneObject& mid, const SceneObject& tip, Vector3 target,
                   std::optional<Vector3> hint = {}, float hintWeight = 1);

}  // namespace NORV
