#pragma once

/// The one body that all characters share, 1.78 m tall, and the means to pose it for a clip.

#include "camera_character/data/seat_rigs.h"
#include "platform/animation/humanoid.h"

namespace NORV::Velkor {

/// The sign of x on one side of the body.
using Side = int;
inline constexpr Side LeftSide = -1, RightSide = 1;
inline constexpr std::array BothSides{LeftSide, RightSide};

/// The bone on that side, given the left one.
HumanBone OnSide(Side side, HumanBone leftBone);

const AvatarPtr& StandardAvatar();
/// Arms and legs a little apart: the pose that meshes are made in.
const HumanPose& ModellingPose();
/// Makes the bones below `parent`, in the modelling pose, and returns them in the order of HumanBone.
std::vector<Ref<SceneObject>> BuildSkeleton(SceneObject& parent);

inline constexpr float StandingHipHeight = 0.97f;
inline constexpr float AnkleHeight = 0.08f;

/// The rotation of a rig target for a hand or foot: `along` its fingers or toes, with its back facing `outward`.
Quaternion LimbTargetRotation(HumanBone tip, Vector3 along, Vector3 outward);

/// Builds a pose from the hips outwards; it starts standing at ease. Places are in the character's space. A positive
/// pitch bends forwards.
class Poser {
public:
    Poser();
    /// Sitting as that record says, in the space of its hips' target.
    explicit Poser(const CharacterRigData& seat);

    operator HumanPose() const { return m_Pose; }
    Vector3 PlaceOf(HumanBone bone) const;

    Poser& Hips(Vector3 position, Vector3 angles = {});
    Poser& Spine(Vector3 angles);
    Poser& Head(Vector3 angles);
    /// The knee points the way the foot does.
    Poser& Leg(Side side, Vector3 ankle, Vector3 footAngles = {});
    /// Both feet flat on the ground, this far to each side.
    Poser& Stand(float halfStance = 0.11f);
    /// In degrees: forwards, outwards, and the bend of the elbow.
    Poser& Arm(Side side, float swing, float spread, float elbow);
    Poser& Reach(Side side, Vector3 wrist, Vector3 elbowDirection);
    Poser& Hand(Side side, Vector3 fingerDirection, Vector3 backDirection);
    /// 0 is flat and 1 a fist.
    Poser& Fingers(Side side, float curl);

private:
    void Orient(HumanBone bone, Quaternion rotation);
    /// `front` is 1 for a joint that bends to the limb's front, as a knee does, and -1 for an elbow.
    void BendLimb(HumanBone tip, Vector3 target, Vector3 jointDirection, float front);

    HumanPose m_Pose;
};

}  // namespace NORV::Velkor
