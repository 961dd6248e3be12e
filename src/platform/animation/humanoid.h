#pragma once

// The skeleton that every animated character shares. With all rotations at identity it stands upright facing +z, arms
// hanging with the palms inwards: the spine runs along +y, limbs and fingers along -y, and feet along +z.

#include <array>
#include <bitset>
#include <memory>
#include <string>

#include "platform/base/math.h"

namespace NORV {

/// A parent always comes before its children.
enum class HumanBone {
    Hips,
    Spine,
    Chest,
    UpperChest,
    Neck,
    Head,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    LeftFingers,
    LeftFingerTips,
    RightUpperArm,
    RightLowerArm,
    RightHand,
    RightFingers,
    RightFingerTips,
    LeftUpperLeg,
    LeftLowerLeg,
    LeftFoot,
    RightUpperLeg,
    RightLowerLeg,
    RightFoot,
};
inline constexpr int HumanBoneCount = static_cast<int>(HumanBone::RightFoot) + 1;

/// Also the name of its object.
const char* BoneName(HumanBone bone);
/// The hips are their own parent.
HumanBone ParentOf(HumanBone bone);

template <class T>
struct PerBone : std::array<T, HumanBoneCount> {
    using std::array<T, HumanBoneCount>::operator[];
    T& operator[](HumanBone bone) { return (*this)[static_cast<int>(bone)]; }
    const T& operator[](HumanBone bone) const { return (*this)[static_cast<int>(bone)]; }
};

using BoneMask = std::bitset<HumanBoneCount>;
/// A bone with all that hangs on it.
BoneMask BonesFrom(HumanBone root);

struct HumanPose {
    /// From the animator's object.
    Vector3 hipsPosition;
    /// Each relative to its parent.
    PerBone<Quaternion> rotations{};

    /// Moves the masked bones that share of the way to `other`.
    void BlendTo(const HumanPose& other, float share, const BoneMask& mask = BoneMask().set());
};

/// The proportions of one body.
struct Avatar {
    /// Where a bone is in that pose, relative to the animator's object.
    Pose BonePose(const HumanPose& pose, HumanBone bone) const;

    std::string name;
    /// From each bone's parent; the hips' from the ground.
    PerBone<Vector3> offsets{};
};
using AvatarPtr = std::shared_ptr<Avatar>;

/// Hands and feet, which inverse kinematics can place.
inline constexpr std::array LimbTips{HumanBone::LeftHand, HumanBone::RightHand, HumanBone::LeftFoot,
                                     HumanBone::RightFoot};

/// A goal for a hand or foot looks along its fingers or toes, with its up on the back of the hand or the top of the
/// foot. The bone's rotation is the goal's times this.
Quaternion GoalToBone(HumanBone tip);

}  // namespace NORV
