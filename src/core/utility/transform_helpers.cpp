/*
 * Places an object between neighbouring targets by a blend value, and copies one object's rotation
 * to another, frame by frame.
 */
#include "core/utility/transform_helpers.h"

namespace NORV::Velkor {

void BlendTransform::OnFrame() {
    constexpr float TurnRate = 8;
    for (size_t index = 0; index < rotationTargets.size(); ++index) {
        rotationTargets[index]->SetPosition(targets.at(index)->Position());
    }
    if (targets.size() < 2) return;

    blendValue = Clamp01(blendValue);
    // Five targets and a blend of 0.625 give place 2.5, halfway between indices 2 and 3. A blend
    // of 1 gives 4 for both ends, so no index passes the last.
    const float place = blendValue * static_cast<float>(targets.size() - 1);
    const int from = FloorToInt(place);
    const int to = CeilToInt(place);
    const float t = place - static_cast<float>(from);
    const Quaternion wanted = Slerp(rotationTargets.at(from)->Rotation(), rotationTargets.at(to)->Rotation(), t);
    Object().SetPose(Lerp(targets[from]->Position(), targets[to]->Position(), t),
                     Slerp(Object().Rotation(), wanted, Time::Delta() * TurnRate));
}

void FollowRotation::OnLateFrame() {
    if (followTarget) Object().SetRotation(followTarget->Rotation());
}

}  // namespace NORV::Velkor
