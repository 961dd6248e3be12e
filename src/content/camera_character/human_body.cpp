/*
 * Defines the joints of one shared body, builds its skeleton and solves poses for it. The skeleton
 * and Poser both read the offsets of StandardAvatar, so the two agree on lengths. Orient turns a
 * rotation in the character's space into one relative to the parent bone, using the pose so far.
 * Hips and spine must therefore be set before a limb that reaches for a place, and the limb before
 * its hand or foot.
 */
#include "content/camera_character/human_body.h"

#include "camera_character/character/character_rigs.h"

namespace NORV::Velkor {
namespace {

using enum HumanBone;

HumanBone After(HumanBone bone, int steps) {
    return static_cast<HumanBone>(static_cast<int>(bone) + steps);
}

AvatarPtr MakeAvatar() {
    auto avatar = std::make_shared<Avatar>(Avatar{"Human"});
    // Offsets are from the parent bone with nothing turned, so arms and legs hang straight down.
    // The legs fit the ground: 0.97 - 0.05 - 0.42 - 0.42 leaves 0.08, which is AnkleHeight.
    PerBone<Vector3>& offsets = avatar->offsets;
    offsets[Hips] = {0, StandingHipHeight, 0};
    offsets[Spine] = {0, 0.09f, 0};
    offsets[Chest] = {0, 0.13f, 0};
    offsets[UpperChest] = {0, 0.14f, 0};
    offsets[Neck] = {0, 0.16f, -0.01f};
    offsets[Head] = {0, 0.073f, 0.015f};
    for (const Side side : BothSides) {
        offsets[OnSide(side, LeftUpperArm)] = {0.18f * side, 0.092f, -0.005f};
        offsets[OnSide(side, LeftLowerArm)] = {0, -0.285f, 0};
        offsets[OnSide(side, LeftHand)] = {0, -0.255f, 0};
        offsets[OnSide(side, LeftFingers)] = {0, -0.09f, 0};
        offsets[OnSide(side, LeftFingerTips)] = {0, -0.042f, 0};
        offsets[OnSide(side, LeftUpperLeg)] = {0.088f * side, -0.05f, 0};
        offsets[OnSide(side, LeftLowerLeg)] = {0, -0.42f, 0};
        offsets[OnSide(side, LeftFoot)] = {0, -0.42f, 0};
    }
    return avatar;
}

}  // namespace

HumanBone OnSide(Side side, HumanBone leftBone) {
    if (side == LeftSide) return leftBone;
    // Counts on HumanBone listing the arm bones before LeftUpperLeg, and the bones of a right limb
    // in the same order as those of the left one.
    return leftBone < LeftUpperLeg ? After(RightUpperArm, int(leftBone) - int(LeftUpperArm))
                                   : After(RightUpperLeg, int(leftBone) - int(LeftUpperLeg));
}

const AvatarPtr& StandardAvatar() {
    static const AvatarPtr avatar = MakeAvatar();
    return avatar;
}

const HumanPose& ModellingPose() {
    static const HumanPose pose = [] {
        HumanPose apart{.hipsPosition = StandardAvatar()->offsets[Hips]};
        for (const Side side : BothSides) {
            apart.rotations[OnSide(side, LeftUpperArm)] = Euler(0, 0, 25.0f * side);
            apart.rotations[OnSide(side, LeftUpperLeg)] = Euler(0, 0, 1.5f * side);
            // Undoes the tilt of the leg, so that the sole stays level.
            apart.rotations[OnSide(side, LeftFoot)] = Euler(0, 0, -1.5f * side);
        }
        return apart;
    }();
    return pose;
}

std::vector<Ref<SceneObject>> BuildSkeleton(SceneObject& parent) {
    std::vector<Ref<SceneObject>> bones;
    for (int index = 0; index < HumanBoneCount; ++index) {
        const auto bone = static_cast<HumanBone>(index);
        // A parent must come before its children in HumanBone, as its object is looked up among
        // those already made.
        SceneObject& holder = bone == Hips ? parent : *bones[static_cast<int>(ParentOf(bone))];
        bones.emplace_back(holder.CreateChild(BoneName(bone)))
            ->SetLocalPose(StandardAvatar()->offsets[bone], ModellingPose().rotations[bone]);
    }
    return bones;
}

Quaternion LimbTargetRotation(HumanBone tip, Vector3 along, Vector3 outward) {
    return LookRotation(along, outward) * Inverse(CarTargetToGoal(tip));
}

Poser::Poser() {
    // The small dip brings the ankles within reach. Each is then 0.838 m from its hip joint;
    // without it that would be 0.8404 m, more than the 0.84 m of a straight leg.
    Hips({0, StandingHipHeight - 0.0025f, 0}).Stand();
    for (const Side side : BothSides) Arm(side, -2, 7, 14).Fingers(side, 0.25f);
}

Poser::Poser(const CharacterRigData& seat) : Poser() {
    const Quaternion toHips = Inverse(Euler(seat.seat.localRotation));
    const auto placeOf = [&](const RigTransformData& target) {
        return toHips * (target.localPosition - seat.seat.localPosition);
    };
    const auto orient = [&](HumanBone tip, const RigTransformData& target) {
        Orient(tip, toHips * Euler(target.localRotation) * CarTargetToGoal(tip) * GoalToBone(tip));
    };
    // Spine divides by three, so the angle must be signed first: 350 becomes -10, where each bone
    // would otherwise turn by 117 degrees.
    Hips({}).Spine({DeltaAngle(0, ToEuler(toHips * Euler(seat.spine.localRotation)).x), 0, 0});
    for (const Side side : BothSides) {
        const RigTransformData& hand = side == LeftSide ? seat.leftHand : seat.rightHand;
        const RigTransformData& foot = side == LeftSide ? seat.leftFoot : seat.rightFoot;
        Reach(side, placeOf(hand), {0.7f * side, -1, -0.4f});
        orient(OnSide(side, LeftHand), hand);
        BendLimb(OnSide(side, LeftFoot), placeOf(foot), {0.15f * side, 1, 0.6f}, 1);
        orient(OnSide(side, LeftFoot), foot);
    }
}

Vector3 Poser::PlaceOf(HumanBone bone) const {
    return StandardAvatar()->BonePose(m_Pose, bone).position;
}

void Poser::Orient(HumanBone bone, Quaternion rotation) {
    m_Pose.rotations[bone] = Inverse(StandardAvatar()->BonePose(m_Pose, ParentOf(bone)).rotation) * rotation;
}

void Poser::BendLimb(HumanBone tip, Vector3 target, Vector3 jointDirection, float front) {
    const HumanBone lower = ParentOf(tip), upper = ParentOf(lower);
    const float upperLength = Length(StandardAvatar()->offsets[lower]),
                lowerLength = Length(StandardAvatar()->offsets[tip]);
    const Vector3 line = Normalized(target - PlaceOf(upper));
    // Stops just short of the full length, so the joint keeps a slight bend and a target farther
    // off is not reached. The target must not lie on the upper joint, as the reach is a divisor
    // below.
    const float reach = std::min(Distance(target, PlaceOf(upper)), (upperLength + lowerLength) * 0.998f);
    // The law of cosines: two bones of 0.42 and a reach of 0.8 put the joint 0.4 along the line
    // and 0.128 out from it.
    const float along = (upperLength * upperLength - lowerLength * lowerLength + reach * reach) / (2 * reach);
    const Vector3 outward = Normalized(ProjectOnPlane(jointDirection, line));
    const Vector3 joint = line * along + outward * std::sqrt(std::max(upperLength * upperLength - along * along, 0.0f));

    // Through the sign of `front`, a knee pushed forwards and an elbow pushed backwards get the
    // same hinge, so both limbs face the front. Limb bones lie along their own -y, hence the minus
    // signs below.
    const Vector3 hinge = Cross(-line, outward * front);
    const auto hanging = [&](Vector3 direction) { return LookRotation(Cross(hinge, -direction), -direction); };
    Orient(upper, hanging(Normalized(joint)));
    Orient(lower, hanging(Normalized(line * reach - joint)));
}

Poser& Poser::Hips(Vector3 position, Vector3 angles) {
    m_Pose.hipsPosition = position;
    // The bone needs its full name, since the method of the same name hides it.
    m_Pose.rotations[HumanBone::Hips] = Euler(angles);
    return *this;
}

Poser& Poser::Spine(Vector3 angles) {
    for (const HumanBone bone : {HumanBone::Spine, Chest, UpperChest}) m_Pose.rotations[bone] = Euler(angles / 3.0f);
    return *this;
}

Poser& Poser::Head(Vector3 angles) {
    for (const HumanBone bone : {Neck, HumanBone::Head}) m_Pose.rotations[bone] = Euler(angles / 2.0f);
    return *this;
}

Poser& Poser::Leg(Side side, Vector3 ankle, Vector3 footAngles) {
    // Aims the knee 25 degrees above level, so that it still has a side to bend to when the leg is
    // stretched straight forwards.
    BendLimb(OnSide(side, LeftFoot), ankle, Euler(-25, footAngles.y, 0) * Axis::Forward, 1);
    Orient(OnSide(side, LeftFoot), Euler(footAngles));
    return *this;
}

Poser& Poser::Stand(float halfStance) {
    for (const Side side : BothSides) Leg(side, {halfStance * side, AnkleHeight, -0.015f}, {0, 8.0f * side, 0});
    return *this;
}

Poser& Poser::Arm(Side side, float swing, float spread, float elbow) {
    // The factor on the right acts first and twists the arm about its own length, so it does not
    // change where the arm points.
    m_Pose.rotations[OnSide(side, LeftUpperArm)] = Euler(-swing, 0, spread * side) * Euler(0, -14.0f * side, 0);
    m_Pose.rotations[OnSide(side, LeftLowerArm)] = Euler(-elbow, 0, 0);
    m_Pose.rotations[OnSide(side, LeftHand)] = {};
    return *this;
}

Poser& Poser::Reach(Side side, Vector3 wrist, Vector3 elbowDirection) {
    BendLimb(OnSide(side, LeftHand), wrist, elbowDirection, -1);
    return *this;
}

Poser& Poser::Hand(Side side, Vector3 fingerDirection, Vector3 backDirection) {
    const HumanBone hand = OnSide(side, LeftHand);
    Orient(hand, LookRotation(fingerDirection, backDirection) * GoalToBone(hand));
    return *this;
}

Poser& Poser::Fingers(Side side, float curl) {
    // A curl of 0.25 bends the two joints by 20 and 23.75 degrees, inwards on either side.
    m_Pose.rotations[OnSide(side, LeftFingers)] = Euler(0, 0, -80 * curl * side);
    m_Pose.rotations[OnSide(side, LeftFingerTips)] = Euler(0, 0, -95 * curl * side);
    return *this;
}

}  // namespace NORV::Velkor
