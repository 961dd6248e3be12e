/*
 * Turns stored seat poses into targets that a character's hips, chest and limbs follow. For a car,
 * SetRigTransforms first poses the car's targets; then either a rig's SetRig copies them to its
 * constraints, or SetCarRigTransforms copies those of the limbs for the animator's IK pass. Both
 * ways turn hands and feet by CarTargetToGoal. Emotes change the weights of chest and hands
 * through the shared IBoneWeights methods.
 */
#include "camera_character/character/character_rigs.h"

#include "camera_character/data/character_parameters.h"
#include "core/utility/scene_object_extension.h"

namespace NORV::Velkor {
namespace {

// Pairs each target with its field in the record, so that the pose loops need no case per bone.
constexpr std::array<std::pair<HumanBone, RigTransformData CharacterRigData::*>, 6> RecordOfBone{{
    {HumanBone::Hips, &CharacterRigData::seat},
    {HumanBone::UpperChest, &CharacterRigData::spine},
    {HumanBone::LeftHand, &CharacterRigData::leftHand},
    {HumanBone::RightHand, &CharacterRigData::rightHand},
    {HumanBone::LeftFoot, &CharacterRigData::leftFoot},
    {HumanBone::RightFoot, &CharacterRigData::rightFoot},
}};

template <class Map>
typename Map::mapped_type FindOrEmpty(const Map& map, typename Map::key_type key) {
    const auto found = map.find(key);
    return found == map.end() ? nullptr : found->second;
}

void CopyPose(const SceneObject& from, SceneObject& to) {
    to.SetPose(from.Position(), from.Rotation());
}

// A field that is already set is kept, so a reference assigned beforehand wins over the search by
// name. Otherwise a child with that name part must exist.
template <class T>
void FillFromChild(Ref<T>& field, SceneObject& parent, std::string_view namePart) {
    if (!field) field = FindDeepChild(parent, namePart, NameMatch::Part)->template GetComponent<T>();
}

}  // namespace

// The right hand takes Left as its second axis; the left hand and both feet take Right. Callers
// multiply the result on the right of a target's rotation, so it turns within the target's own
// axes.
Quaternion CarTargetToGoal(HumanBone tip) {
    return LookRotation(Axis::Up, tip == HumanBone::RightHand ? Axis::Left : Axis::Right);
}

// The chain is found upwards from the tip: for a hand, its parent, the lower arm, is the middle
// and the upper arm is the root.
void BindLimb(TwoBoneIKConstraint& constraint, const Animator& animator, HumanBone tip) {
    constraint.root = animator.GetBoneTransform(ParentOf(ParentOf(tip)));
    constraint.mid = animator.GetBoneTransform(ParentOf(tip));
    constraint.tip = animator.GetBoneTransform(tip);
    // Leads from the car target to the IK goal and on from the goal to the bone, so that a
    // target's rotation can be copied from the car unchanged.
    constraint.tipRotationOffset = CarTargetToGoal(tip) * GoalToBone(tip);
}

// The record's poses are local to each target's parent, with rotations as Euler angles. Each of
// the six bones must have a target in the map.
void CharacterCarRigTransforms::SetRigTransforms(const CharacterRigData& data) {
    for (const auto& [bone, record] : RecordOfBone) {
        GetCharacterRigTransform(bone)->SetLocalPose((data.*record).localPosition, Euler((data.*record).localRotation));
    }
}

Ref<SceneObject> CharacterCarRigTransforms::GetCharacterRigTransform(HumanBone bone) const {
    return FindOrEmpty(characterRigTransforms, bone);
}

Ref<SceneObject> CharacterCarRigTransforms::GetCharacterRigHintTransform(HumanBone bone) const {
    return FindOrEmpty(characterRigHintTransforms, bone);
}

void IBoneWeights::FollowEmoteWeights(const Animator& animator) {
    SetWeight(HumanBone::UpperChest, animator.GetFloat(AnimatorParameters::SpineWeight));
    SetWeight(HumanBone::RightHand, animator.GetFloat(AnimatorParameters::RHWeight));
    SetWeight(HumanBone::LeftHand, animator.GetFloat(AnimatorParameters::LHWeight));
}

void IBoneWeights::ResetEmoteWeights() {
    for (const HumanBone bone : {HumanBone::RightHand, HumanBone::LeftHand, HumanBone::UpperChest}) SetWeight(bone, 1);
}

Ref<TwoBoneIKConstraint> CharacterRigController::LimbConstraint(HumanBone tip) const {
    switch (tip) {
        case HumanBone::LeftHand:
            return leftHandConstraint;
        case HumanBone::RightHand:
            return rightHandConstraint;
        case HumanBone::LeftFoot:
            return leftFootConstraint;
        case HumanBone::RightFoot:
            return rightFootConstraint;
        default:
            return {};
    }
}

void CharacterRigController::PoseLimb(HumanBone tip, bool isHeld, Ref<SceneObject> place) {
    TwoBoneIKConstraint& constraint = *LimbConstraint(tip);
    constraint.weight = isHeld ? 1 : 0;
    // A disabled constraint also ignores SetWeight, so ResetEmoteWeights cannot bring a free limb
    // back to 1 after an emote.
    constraint.SetEnabled(isHeld);
    if (place) CopyPose(*place, *constraint.target);
}

void CharacterRigController::SetRig(const SeatRigData& seat) {
    CopyPose(*seat.seatTransform, *seatingConstraint->sourceObjects.front().object);
    CopyPose(*seat.spineTransform, *spineConstraint->target);
    const std::array places{seat.leftHandTransform, seat.rightHandTransform, seat.leftFootTransform,
                            seat.rightFootTransform};
    // Pairs by index, so LimbTips must run in the order of places: left hand, right hand, left
    // foot, right foot. A limb for which the seat has no transform is let go, and its target stays
    // where it was.
    for (size_t limb = 0; limb < LimbTips.size(); ++limb) PoseLimb(LimbTips[limb], bool(places[limb]), places[limb]);
}

void CharacterRigController::SetRig(const CharacterRigData& data, const CharacterCarRigTransforms& car) {
    CopyPose(*car.GetCharacterRigTransform(HumanBone::Hips), *seatingConstraint->sourceObjects.front().object);
    CopyPose(*car.GetCharacterRigTransform(HumanBone::UpperChest), *spineConstraint->target);
    for (const auto& [bone, record] : RecordOfBone) {
        // Hips and upper chest have no limb constraint and are skipped, as they were placed above.
        // A limb that is not enabled in the record still has its target moved, but gets weight 0.
        if (LimbConstraint(bone)) PoseLimb(bone, (data.*record).enable, car.GetCharacterRigTransform(bone));
    }
}

void CharacterRigController::EnableRig(bool status) {
    RigLayer& layer = rigBuilder->layers.at(rigIndex);
    layer.active = status;
    layer.rig->weight = status ? 1 : 0;
    SetEnabled(status);
}

void CharacterRigController::SetWeight(HumanBone bone, float weight) {
    const Ref<RigConstraint> constraint =
        bone == HumanBone::UpperChest ? Ref<RigConstraint>(spineConstraint) : Ref<RigConstraint>(LimbConstraint(bone));
    if (constraint && constraint->IsEnabled()) constraint->weight = weight;
}

void CharacterRigController::SetupComponents() {
    const Animator& animator = *GetComponentInParent<Animator>();
    rigBuilder = GetComponentInParent<RigBuilder>();
    FillFromChild(seatingConstraint, Object(), "Seating Parent");
    FillFromChild(spineConstraint, Object(), "Spine Chain IK");
    FillFromChild(leftHandConstraint, Object(), "Left Hand IK");
    FillFromChild(rightHandConstraint, Object(), "Right Hand IK");
    FillFromChild(leftFootConstraint, Object(), "Left Foot IK");
    FillFromChild(rightFootConstraint, Object(), "Right Foot IK");

    seatingConstraint->constrainedObject = animator.GetBoneTransform(HumanBone::Hips);
    spineConstraint->root = animator.GetBoneTransform(HumanBone::Spine);
    spineConstraint->tip = animator.GetBoneTransform(HumanBone::UpperChest);
    // LimbConstraint returns the fields filled above, so the search by name has to come first.
    for (const HumanBone tip : LimbTips) BindLimb(*LimbConstraint(tip), animator, tip);
}

Ref<CharacterRigController> CharacterRigComponentData::Find(CharacterRigType type) const {
    return FindOrEmpty(characterRigControllers, type);
}

void CharacterRigComponentData::SetupComponent() {
    // The two window poses differ only in the data that is applied, so they share a rig.
    constexpr std::pair<CharacterRigType, const char*> RigObjects[] = {
        {CharacterRigType::Driving, "Driving Rig"},
        {CharacterRigType::HangoutIdle, "Hangout Idle Rig"},
        {CharacterRigType::HangoutOnWindow, "Hangout On Window Rig"},
        {CharacterRigType::HangoutOutOfWindow, "Hangout On Window Rig"},
    };
    for (const auto& [type, name] : RigObjects) {
        characterRigControllers[type] = FindDeepChild(Object(), name)->GetComponent<CharacterRigController>();
    }
}

void CharacterIKController::OnCreate() {
    for (const HumanBone tip : LimbTips)
        m_IKTransforms[tip] = Object().CreateChild(fmt::format("{0}_IK_Target", BoneName(tip)));
    animator->ikPass.Add(this, &CharacterIKController::OnAnimatorIK);
}

void CharacterIKController::OnAnimatorIK() {
    if (!m_IKEnabled) return;
    // This map holds just the limb tips, so a chest weight set by an emote is stored but does not
    // reach the animator.
    for (const auto& [tip, target] : m_IKTransforms) {
        if (target) animator->SetIKGoal(tip, target->WorldPose(), GetWeight(tip), GetWeight(tip));
    }
}

void CharacterIKController::SetCarRigTransforms(const CharacterCarRigTransforms& car) {
    for (const auto& [tip, target] : m_IKTransforms) {
        const Pose place = car.GetCharacterRigTransform(tip)->WorldPose();
        target->SetPose(place.position, place.rotation * CarTargetToGoal(tip));
    }
}

}  // namespace NORV::Velkor
