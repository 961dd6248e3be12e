#pragma once

#include "platform/scene/component.h"

namespace NORV {
class Animator;
class NavMeshAgent;
}  // namespace NORV

namespace NORV::Velkor {

class CarProperties;
class CharacterDrivingRigController;
class CharacterVisualController;

/// Where the garage character appears, stands on the home screen, and strolls to.
class CharacterSpawnPointController : public Component {
public:
    Ref<SceneObject> characterInitialTransform;
    Ref<SceneObject> characterStandingTransform;
    std::vector<Ref<SceneObject>> characterOtherTransforms;
};

class IAnimatorCallbacks {
public:
    virtual ~IAnimatorCallbacks() = default;
    virtual void OnAnimatorMove() = 0;
    virtual void OnAnimatorIK(int layerIndex) = 0;
};

/// On an animator's object: hands its root motion and its IK pass to a controller further up.
class AnimatorForwarder : public Component {
public:
    /// Without one that takes the callbacks, the first in the parents does.
    Ref<Component> targetReceiverComponent;

protected:
    void OnCreate() override;
};

/// Walks the player's character around the garage, and seats it in the car on show. The agent finds the way and turns
/// the character; the walk clip moves it, so that its feet don't slide.
class GarageCharacterController : public Component, public IAnimatorCallbacks {
public:
    Ref<CharacterVisualController> characterVisualController;
    Ref<NavMeshAgent> navMeshAgent;

    /// Walks to the first target that was ever given.
    void SetInitialTarget(Ref<SceneObject> target);
    void SetTargetPosition(Vector3 position);
    void ToggleDrivingRig(bool enable, Ref<CarProperties> car = {});

    void OnAnimatorMove() override;
    void OnAnimatorIK(int layerIndex) override {}

protected:
    void OnCreate() override;

private:
    void OnFrame() override;
    Routine AwaitArrival();
    void StopWalking();
    Animator& GetAnimator() const;

    bool m_CanAgentMove = false;
    Vector2 m_Velocity;
    Vector2 m_SmoothDeltaPosition;
    RoutineHandle m_ArrivalCheck;
    Ref<CharacterDrivingRigController> m_DrivingRigController;
    Ref<SceneObject> m_InitialTargetTransform;
};

}  // namespace NORV::Velkor
