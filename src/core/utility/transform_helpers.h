#pragma once

#include <vector>

#include "platform/scene/component.h"

namespace NORV::Velkor {

/// Slides its object along a row of targets, and eases its rotation after them.
class BlendTransform : public Component {
public:
    std::vector<Ref<SceneObject>> targets;
    /// One for each target; they are kept at their targets' positions.
    std::vector<Ref<SceneObject>> rotationTargets;
    /// 0 is the first target and 1 the last.
    float blendValue = 0.5f;

protected:
    void OnFrame() override;
};

class FollowRotation : public Component {
public:
    void AssignTarget(Ref<SceneObject> target) { followTarget = target; }

    Ref<SceneObject> followTarget;

protected:
    void OnLateFrame() override;
};

}  // namespace NORV::Velkor
