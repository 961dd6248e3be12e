#pragma once

/// What holds a character in a car: targets on the car, and on the character the rig layers that are posed from them.

#include <map>

#include "camera_character/data/seat_rigs.h"
#include "platform/animation/humanoid.h"
#include "platform/animation/rigs.h"

namespace NORV {
class Animator;
}

namespace NORV::Velkor {

/// On a car: its six targets, which whoever takes a seat poses first.
class CharacterCarRigTransforms : public Component {
public:
    std::map<HumanBone, Ref<SceneObject>> characterRigTransforms;
    std::map<HumanBone, Ref<SceneObject>> characterRigHintTransforms;

    void SetRigTransforms(const CharacterRigData& data);
    Ref<SceneObject> GetCharacterRigTransform(HumanBone bone) const;
    Ref<SceneObject> GetCharacterRigHintTransform(HumanBone bone) const;
};

/// Something that holds a character's chest and hands, and can let go of them for an emote.
class IBoneWeights {
public:
    virtual ~IBoneWeights() = default;
    virtual void SetWeight(HumanBone bone, float weight) = 0;

    /// From the weight curves of the emote that the animator plays.
    void FollowEmoteWeights(const Animator& animator);
    void ResetEmoteWeights();
};

/// On the object of one rig layer.
class CharacterRigController : public Component, public IBoneWeights {
public:
    Ref<RigBuilder> rigBuilder;
    int rigIndex = 0;
    Ref<MultiParentConstraint> seatingConstraint;
    Ref<ChainIKConstraint> spineConstraint;
    Ref<TwoBoneIKConstraint> leftHandConstraint, rightHandConstraint, leftFootConstraint, rightFootConstraint;

    virtual void SetRig(const SeatRigData& seat);
    /// The car's targets must have been posed for this record.
    virtual void SetRig(const CharacterRigData& data, const CharacterCarRigTransforms& car);
    virtual void EnableRig(bool status);
    /// Of a hand, a foot or the upper chest, while its constraint is enabled.
    void SetWeight(HumanBone bone, float weight) override;
    /// For the template's builder: finds the constraints by name and binds them to the bones.
    virtual void SetupComponents();

private:
    Ref<TwoBoneIKConstraint> LimbConstraint(HumanBone tip) const;
    void PoseLimb(HumanBone tip, bool isHeld, Ref<SceneObject> place);
};

/// On a character: its rig layers by pose.
class CharacterRigComponentData : public Component {
public:
    Ref<RigBuilder> rigBuilder;
    std::map<CharacterRigType, Ref<CharacterRigController>> characterRigControllers;

    /// Empty for a pose that it has no rig for.
    Ref<CharacterRigController> Find(CharacterRigType type) const;
    /// All of the rigs at once.
    void EnableRig(bool enable) { rigBuilder->SetEnabled(enable); }
    /// For the template's builder.
    void SetupComponent();
};

/// Holds only hands and feet, through the animator's IK pass: cheaper than a rig, for other players' characters.
class CharacterIKController : public Component, public IBoneWeights {
public:
    Ref<Animator> animator;

    virtual void EnableRig(bool status) { m_IKEnabled = status; }
    void SetWeight(HumanBone bone, float weight) override { m_IKWeights[bone] = weight; }
    float GetWeight(HumanBone bone) const { return m_IKWeights.contains(bone) ? m_IKWeights.at(bone) : 0; }
    void SetCarRigTransforms(const CharacterCarRigTransforms& car);

protected:
    void OnCreate() override;

private:
    void OnAnimatorIK();

    std::map<HumanBone, float> m_IKWeights{
        {HumanBone::LeftHand, 1}, {HumanBone::RightHand, 1}, {HumanBone::LeftFoot, 1}, {HumanBone::RightFoot, 1}};
    std::map<HumanBone, Ref<SceneObject>> m_IKTransforms;
    bool m_IKEnabled = false;
};

/// The IK goal of a hand or foot (see GoalToBone) is its car target's rotation times this.
Quaternion CarTargetToGoal(HumanBone tip);
/// Binds a constraint to the limb that ends in that hand or foot.
void BindLimb(TwoBoneIKConstraint& constraint, const Animator& animator, HumanBone tip);

}  // namespace NORV::Velkor
