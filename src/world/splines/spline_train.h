#pragma once

#include "platform/base/curve.h"
#include "platform/scene/component.h"

namespace NORV {
class SplineContainer;
}

namespace NORV::Velkor {

/// Runs its object along a spline, by itself or at an offset from a leader.
class SplineTrain : public Component {
public:
    enum class LoopMode { Once, Loop, PingPong };

    float SpeedMultiplier() const { return m_SpeedMultiplier; }

    /// A follower takes its leader's.
    Ref<SplineContainer> splineContainer;
    Ref<SplineTrain> leader;
    /// x sideways, y up, z along the path from the leader.
    Vector3 localOffset;
    float maxSpeed = 10;
    LoopMode loopMode = LoopMode::Loop;
    /// The share of `maxSpeed` over the share of the length.
    AnimationCurve speedCurve = AnimationCurve::Constant(1);
    bool alignToPath = true;
    /// Metres along the path.
    float currentDistance = 0;

protected:
    void OnStart() override;
    int ExecutionOrder() const override { return leader ? 1 : 0; }

private:
    void OnFrame() override;
    void Drive();

    float m_SplineLength = 0;
    int m_Direction = 1;
    float m_SpeedMultiplier = 1;
};

}  // namespace NORV::Velkor
