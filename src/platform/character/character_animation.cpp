/*
 * Writes a character's state into its animator's parameters, sends the names of clip events on to
 * the character's listeners, and corrects the pose in the animator's IK pass. There the feet
 * follow the ground while the character is simulated, and the head turns in either case. Foot
 * lifts and head turn are kept between passes and eased, so neither jumps when the ground or the
 * target changes.
 */
#include "platform/character/character_animation.h"

#include "platform/character/character_events.h"
#include "platform/character/character_locomotion.h"

namespace NORV {
namespace {

constexpr float MovementDampTime = 0.1f;

}  // namespace

Animator& AnimatorMonitor::GetAnimator() const {
    // Looked up on first use, so the setters also work before OnCreate. An Animator must sit on
    // the same object.
    if (!m_Animator) m_Animator = GetComponent<Animator>();
    return *m_Animator;
}

void AnimatorMonitor::SetMoving(bool moving) {
    GetAnimator().SetBool(CharacterParameter::Moving, moving);
}

void AnimatorMonitor::SetForwardMovement(float value) {
    GetAnimator().SetFloat(CharacterParameter::ForwardMovement, value, MovementDampTime, Time::Delta());
}

void AnimatorMonitor::SetHorizontalMovement(float value) {
    GetAnimator().SetFloat(CharacterParameter::HorizontalMovement, value, MovementDampTime, Time::Delta());
}

void AnimatorMonitor::SetAbilityIndex(int index) {
    // The locomotion calls this after each start and stop of an ability, often with the same
    // index. Returning early keeps the trigger from firing without a change.
    if (GetAnimator().GetInteger(CharacterParameter::AbilityIndex) == index) return;
    GetAnimator().SetInteger(CharacterParameter::AbilityIndex, index);
    SetAbilityChange();
}

void AnimatorMonitor::SetAbilityChange() {
    GetAnimator().SetTrigger(CharacterParameter::AbilityChange);
}

void AnimatorMonitor::SetAbilityIntData(int value) {
    GetAnimator().SetInteger(CharacterParameter::AbilityIntData, value);
}

void AnimatorMonitor::SetAbilityFloatData(float value, float dampTime) {
    GetAnimator().SetFloat(CharacterParameter::AbilityFloatData, value, dampTime, Time::Delta());
}

bool AnimatorMonitor::Moving() const {
    return GetAnimator().GetBool(CharacterParameter::Moving);
}

float AnimatorMonitor::ForwardMovement() const {
    return GetAnimator().GetFloat(CharacterParameter::ForwardMovement);
}

float AnimatorMonitor::HorizontalMovement() const {
    return GetAnimator().GetFloat(CharacterParameter::HorizontalMovement);
}

void AnimatorMonitor::OnCreate() {
    GetAnimator().clipEvent.Add(this, [this](const std::string& name) { CharacterEvents::Of(Object()).Execute(name); });
}

void CharacterIK::OnEnable() {
    m_Animator = GetComponent<Animator>();
    m_Locomotion = GetComponentInParent<CharacterLocomotion>();
    // Starts from level ground rather than from where the feet stood when this was last enabled.
    m_FootLifts = {};
    m_Animator->ikPass.Add(this, &CharacterIK::OnAnimatorIK);
}

void CharacterIK::OnDisable() {
    if (m_Animator) m_Animator->ikPass.RemoveAll(this);
}

void CharacterIK::OnAnimatorIK() {
    if (m_Locomotion && m_Locomotion->IsSimulated()) PlaceFeet();
    TurnHead();
}

void CharacterIK::PlaceFeet() {
    constexpr float Reach = 0.3f, FollowPerSecond = 15, Negligible = 0.003f;
    constexpr std::array Feet{HumanBone::LeftFoot, HumanBone::RightFoot};
    const float floor = Object().Position().y;
    std::array<Pose, Feet.size()> goals;
    for (size_t side = 0; side < Feet.size(); ++side) {
        goals[side] = m_Animator->GetBoneTransform(Feet[side])->WorldPose();
        // The ray runs from 0.3 above the character's position to 0.3 below it, so ground further
        // off leaves the foot to the clip.
        const Vector3 above(goals[side].position.x, floor + Reach, goals[side].position.z);
        const auto ground = m_Locomotion->IsGrounded()
                                ? Physics::Raycast(above, Axis::Down, 2 * Reach, m_Locomotion->SolidFilter())
                                : std::nullopt;
        // In the air or without ground the lift eases back to 0. At 60 frames per second the share
        // is 0.25, so a step 0.2 high lifts the foot by 0.05 in the first frame.
        m_FootLifts[side] =
            Lerp(m_FootLifts[side], ground ? ground->point.y - floor : 0, FollowPerSecond * Time::Delta());
        goals[side].position.y += m_FootLifts[side];
    }
    if (std::abs(m_FootLifts[0]) + std::abs(m_FootLifts[1]) < Negligible) return;

    SceneObject& hips = *m_Animator->GetBoneTransform(HumanBone::Hips);
    // Lowers the hips by the deeper foot's drop so that its leg can reach: lifts of 0.1 and -0.2
    // lower them by 0.2. The 0 keeps them from rising when both feet are lifted. The goals were
    // taken before this, so they do not sink along.
    hips.SetPosition(hips.Position() + Axis::Up * std::min({m_FootLifts[0], m_FootLifts[1], 0.0f}));
    for (size_t side = 0; side < Feet.size(); ++side) m_Animator->SetIKGoal(Feet[side], goals[side], 1, 1);
}

void CharacterIK::TurnHead() {
    constexpr float LargestTurn = 60, FollowPerSecond = 6;
    SceneObject& head = *m_Animator->GetBoneTransform(HumanBone::Head);
    Quaternion wanted;
    if (m_LookAtPosition != Vector3(0)) {
        // The direction is taken in the head's own space and the turn is cut at 60 degrees: a
        // target 90 degrees to the side turns it by 60.
        wanted = RotateTowards({}, LookRotation(head.InverseTransformDirection(m_LookAtPosition - head.Position())),
                               LargestTurn);
    }
    m_HeadTurn = Slerp(m_HeadTurn, wanted, FollowPerSecond * Time::Delta());
    head.SetLocalRotation(head.LocalRotation() * m_HeadTurn);
}

}  // namespace NORV
