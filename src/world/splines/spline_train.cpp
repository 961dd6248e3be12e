/*
 * Turns a distance in metres into a share of the spline's length each frame, and places the object
 * there, shifted sideways and up by `localOffset`. A train without a leader advances its own
 * distance in Drive, while a follower derives its distance from its leader's. The length is
 * measured once at the start, and without a spline or a length the object stays where it is.
 */
#include "world/splines/spline_train.h"

#include "platform/spline/spline.h"

namespace NORV::Velkor {

void SplineTrain::OnStart() {
    if (leader) splineContainer = leader->splineContainer;
    if (splineContainer) m_SplineLength = splineContainer->Length();
}

void SplineTrain::Drive() {
    m_SpeedMultiplier = speedCurve.Evaluate(Clamp01(currentDistance / m_SplineLength));
    currentDistance += Time::Delta() * m_SpeedMultiplier * maxSpeed * m_Direction;
    if (loopMode == LoopMode::PingPong && currentDistance >= m_SplineLength) m_Direction = -1;
    if (loopMode == LoopMode::PingPong && currentDistance <= 0) m_Direction = 1;
    // On a length of 100, a step to 103 becomes 3 when looping. A ping-pong train is held at 100,
    // its direction already turned for the next frame.
    currentDistance = loopMode == LoopMode::Loop ? Repeat(currentDistance, m_SplineLength)
                                                 : Clamp(currentDistance, 0, m_SplineLength);
}

void SplineTrain::OnFrame() {
    if (!splineContainer || m_SplineLength <= 0) return;
    if (leader) {
        currentDistance = leader->currentDistance + localOffset.z;
    } else {
        Drive();
    }
    // A follower's sum has not been wrapped yet: with the leader at 2 and an offset of -5, a loop
    // of 100 gives 97.
    const float distance = loopMode == LoopMode::Loop ? Repeat(currentDistance, m_SplineLength) : currentDistance;
    const SplinePoint point = splineContainer->Evaluate(distance / m_SplineLength);
    Object().SetPosition(point.position + Normalized(Cross(point.up, point.tangent)) * localOffset.x +
                         point.up * localOffset.y);
    if (alignToPath && point.tangent != Vector3(0)) Object().SetRotation(LookRotation(point.tangent, point.up));
}

}  // namespace NORV::Velkor
