/*
 * The skeleton's tree is never stored: ParentOf derives it from the order of the enum, BonesFrom
 * fills a subtree by one forward pass over it, and BonePose climbs it to the hips by recursion.
 */
#include "platform/animation/humanoid.h"

namespace NORV {

const char* BoneName(HumanBone bone) {
    constexpr PerBone<const char*> Names{
        {"Hips",          "Spine",         "Chest",         "UpperChest",      "Neck",           "Head",
         "LeftUpperArm",  "LeftLowerArm",  "LeftHand",      "LeftFingers",     "LeftFingerTips", "RightUpperArm",
         "RightLowerArm", "RightHand",     "RightFingers",  "RightFingerTips", "LeftUpperLeg",   "LeftLowerLeg",
         "LeftFoot",      "RightUpperLeg", "RightLowerLeg", "RightFoot"}};
    return Names[bone];
}

HumanBone ParentOf(HumanBone bone) {
    switch (bone) {
        case HumanBone::Hips:
        case HumanBone::LeftUpperLeg:
        case HumanBone::RightUpperLeg:
            return HumanBone::Hips;
        case HumanBone::LeftUpperArm:
        case HumanBone::RightUpperArm:
            return HumanBone::UpperChest;
        default:
            // Each chain is listed from its base outwards, so the parent is the entry before: Neck
            // is 4 and UpperChest 3. A bone that starts a new branch needs a case above.
            return static_cast<HumanBone>(static_cast<int>(bone) - 1);
    }
}

BoneMask BonesFrom(HumanBone root) {
    BoneMask mask;
    mask.set(static_cast<int>(root));
    // Parents have lower indices, so their bits are settled first. From LeftUpperArm (6) this sets
    // 7 to 10, while RightUpperArm (11) copies the clear bit of UpperChest.
    for (int bone = static_cast<int>(root) + 1; bone < HumanBoneCount; ++bone) {
        mask[bone] = mask[static_cast<int>(ParentOf(static_cast<HumanBone>(bone)))];
    }
    return mask;
}

void HumanPose::BlendTo(const HumanPose& other, float share, const BoneMask& mask) {
    if (share <= 0) return;
    if (mask[static_cast<int>(HumanBone::Hips)]) hipsPosition = Lerp(hipsPosition, other.hipsPosition, share);
    for (int bone = 0; bone < HumanBoneCount; ++bone) {
        if (mask[bone])
            rotations[bone] = share >= 1 ? other.rotations[bone] : Lerp(rotations[bone], other.rotations[bone], share);
    }
}

Pose Avatar::BonePose(const HumanPose& pose, HumanBone bone) const {
    if (bone == HumanBone::Hips) return {pose.hipsPosition, pose.rotations[bone]};
    // The recursion ends at the hips, which are their own parent and would otherwise never return.
    const Pose parent = BonePose(pose, ParentOf(bone));
    return {parent.position + parent.rotation * offsets[bone], parent.rotation * pose.rotations[bone]};
}

Quaternion GoalToBone(HumanBone tip) {
    if (tip == HumanBone::LeftHand) return Inverse(LookRotation(Axis::Down, Axis::Left));
    if (tip == HumanBone::RightHand) return Inverse(LookRotation(Axis::Down, Axis::Right));
    return {};
}

}  // namespace NORV
