#pragma once

// Poses the humanoid skeleton below its object, after every OnFrame and before any OnLateFrame: first the state
// machine, then root motion, then the IK pass. Rigs (rigs.h) follow.
// Parameters that the controller lacks read as 0 and ignore writes.

#include <span>

#include "platform/animation/animator_controller.h"
#include "platform/scene/component.h"

namespace NORV {

class Animator : public Component {
public:
    explicit Animator(AnimatorControllerPtr controller = {});
    ~Animator() override;

    /// Back to the first states and the default values.
    void SetController(AnimatorControllerPtr controller);
    const AnimatorControllerPtr& Controller() const { return m_Controller; }
    /// Plays `clip` wherever the controller has the clip of that name; null brings the original back.
    void OverrideClip(std::string_view originalName, AnimationClipPtr clip);
    AnimationClipPtr OverridingClip(std::string_view originalName) const;

    /// The bones are the objects of their names below this one.
    Ref<SceneObject> GetBoneTransform(HumanBone bone) const;

    std::span<const AnimatorParameter> Parameters() const;
    float GetFloat(AnimatorId id) const;
    int GetInteger(AnimatorId id) const { return static_cast<int>(GetFloat(id)); }
    bool GetBool(AnimatorId id) const { return GetFloat(id) != 0; }
    void SetFloat(AnimatorId id, float value);
    /// Goes part of the way, so that the parameter lags about `dampTime` behind.
    void SetFloat(AnimatorId id, float value, float dampTime, float deltaTime);
    void SetInteger(AnimatorId id, int value) { SetFloat(id, static_cast<float>(value)); }
    void SetBool(AnimatorId id, bool value) { SetFloat(id, value ? 1 : 0); }
    void SetTrigger(AnimatorId id) { SetBool(id, true); }
    void ResetTrigger(AnimatorId id) { SetBool(id, false); }

    /// The state that the layer is in, or fading into.
    AnimatorStateInfo CurrentState(int layer = 0) const;
    /// By short name or full path.
    void CrossFade(AnimatorId state, float seconds, int layer = 0);
    /// The next update takes its transitions without fading.
    void Snap() { m_SnapsNextUpdate = true; }

    /// The blended travel of the clips, in world space.
    Vector3 Velocity() const { return Object().Rotation() * m_RootVelocity; }
    /// Where root motion would put the object in this frame.
    Vector3 RootPosition() const { return Object().Position() + Velocity() * m_DeltaSeconds; }

    /// For listeners of `ikPass`: places a hand or foot (see GoalToBone) in this frame.
    void SetIKGoal(HumanBone tip, const Pose& goal, float positionWeight, float rotationWeight);

    /// Advances and poses; the frame loop does this while the animator is enabled.
    void Update(float deltaSeconds);

    AvatarPtr avatar;
    float speed = 1;
    /// Moves the object by root motion, unless `rootMotion` has a listener, which then does so itself.
    bool applyRootMotion = false;
    Multicast<> rootMotion;
    /// With the layer, which is always the first.
    Multicast<int> ikPass;
    /// With the name of each clip event that is passed.
    Multicast<const std::string&> clipEvent;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct PlayingState;
    struct PlayingLayer;
    struct Goal {
        Pose pose;
        float positionWeight = 0;
        float rotationWeight = 0;
    };

    int IndexOf(AnimatorId id) const;
    const AnimationClip& Resolve(const AnimationClipPtr& clip) const;
    bool TryTransitions(int layer, const std::vector<AnimatorTransition>& transitions, bool fromAnyState);
    void Enter(int layer, int state, float seconds);
    void Advance(PlayingState& playing, bool isCurrent, float deltaSeconds);
    void BlendLayer(int layer, HumanPose& pose);
    void ApplyPose(const HumanPose& pose);
    void RunIKPass();

    AnimatorControllerPtr m_Controller;
    std::vector<AnimatorId> m_ParameterIds;
    std::vector<float> m_Values;
    std::vector<PlayingLayer> m_Layers;
    std::vector<std::pair<std::string, AnimationClipPtr>> m_Overrides;
    std::vector<std::string> m_DueEvents;
    mutable PerBone<Ref<SceneObject>> m_Bones;
    PerBone<Goal> m_Goals{};
    Vector3 m_RootVelocity;
    float m_DeltaSeconds = 0;
    bool m_SnapsNextUpdate = true;
};

}  // namespace NORV
