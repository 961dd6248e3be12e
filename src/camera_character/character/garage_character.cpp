/*
 * Moves the garage character on foot with a navigation agent and root motion, and hands it over to
 * the driving rig when it takes its seat. SetTargetPosition gives the agent a destination and
 * starts a routine that waits for arrival; meanwhile OnFrame turns the agent's lead into animator
 * speed, and OnAnimatorMove feeds the clip's movement back to the agent. AnimatorForwarder brings
 * the animator's callbacks to the controller. ToggleDrivingRig switches between the two modes, and
 * the agent is disabled while the character sits, which also shuts out new targets and root
 * motion.
 */
#include "camera_character/character/garage_character.h"

#include "camera_character/character/character_visual_controller.h"
#include "camera_character/character/driving_rig.h"
#include "camera_character/data/character_parameters.h"
#include "car/car_properties.h"
#include "car/garage/data/car_configuration.h"
#include "platform/navigation/nav_mesh.h"

namespace NORV::Velkor {
namespace {

/// Slower than this counts as standing.
constexpr float StandingSpeed = 0.5f;

}  // namespace

void AnimatorForwarder::OnCreate() {
    // An assigned component that doesn't take the callbacks counts as none, and the search goes on
    // through the parents.
    Ref<IAnimatorCallbacks> receiver = targetReceiverComponent.As<IAnimatorCallbacks>();
    if (!receiver) receiver = GetComponentInParent<IAnimatorCallbacks>();
    if (!receiver) {
        SetEnabled(false);
        Log::Error("AnimatorForwarder on {} could not find IAnimatorCallbacks in parents.", Object().Name());
        return;
    }
    GetComponent<Animator>()->rootMotion.Add(receiver, &IAnimatorCallbacks::OnAnimatorMove);
    GetComponent<Animator>()->ikPass.Add(receiver, &IAnimatorCallbacks::OnAnimatorIK);
}

Animator& GarageCharacterController::GetAnimator() const {
    return *characterVisualController->animator;
}

void GarageCharacterController::OnCreate() {
    GetAnimator().applyRootMotion = true;
    // The agent must not move the object itself, or it would compete with the root motion that
    // OnAnimatorMove applies. It still turns the character.
    navMeshAgent->updatePosition = false;
    navMeshAgent->updateRotation = true;
    m_DrivingRigController = characterVisualController->characterRigComponentData->Find(CharacterRigType::Driving)
                                 .As<CharacterDrivingRigController>();
}

void GarageCharacterController::SetInitialTarget(Ref<SceneObject> target) {
    // Later targets are ignored, because the first is also the place where the character is put
    // when it leaves the car.
    if (!m_InitialTargetTransform) m_InitialTargetTransform = target;
    SetTargetPosition(m_InitialTargetTransform->Position());
}

void GarageCharacterController::SetTargetPosition(Vector3 position) {
    if (!navMeshAgent->IsEnabled()) return;
    navMeshAgent->SetDestination(position);
    m_CanAgentMove = true;
    // Stops the check of the previous walk, which could otherwise report arrival and end the new
    // one.
    m_ArrivalCheck.Stop();
    m_ArrivalCheck = StartRoutine(AwaitArrival());
}

Routine GarageCharacterController::AwaitArrival() {
    // Without this wait, a character that stands still would meet the speed condition with its old
    // velocity before the new walk has begun.
    co_await NextFrame();
    co_await Until([this] {
        return Length(m_Velocity) <= StandingSpeed &&
               navMeshAgent->RemainingDistance() <= navMeshAgent->stoppingDistance;
    });
    m_CanAgentMove = false;
}

void GarageCharacterController::OnFrame() {
    constexpr float SmoothingSeconds = 0.1f;
    // A zero time step is left out because the velocity below is divided by it.
    if (!m_CanAgentMove || Time::Delta() <= 0) return;
    const Vector3 ahead = ProjectOnPlane(navMeshAgent->nextPosition - Object().Position(), Axis::Up);
    const float share = Clamp01(Time::Delta() / SmoothingSeconds);
    // The lead is split into the character's own right and forward, and smoothed over about a
    // tenth of a second. At 0.02 seconds the share is 0.2, and a smoothed lead of 0.03 becomes a
    // speed of 1.5.
    m_SmoothDeltaPosition =
        Lerp(m_SmoothDeltaPosition, {Dot(ahead, Object().Right()), Dot(ahead, Object().Forward())}, share);
    m_Velocity = m_SmoothDeltaPosition / Time::Delta();

    const float remaining = navMeshAgent->RemainingDistance();
    const bool isThere = remaining <= navMeshAgent->stoppingDistance;
    // Slows the walk inside the stopping distance: with 0.1 of 0.4 left, a speed of 1.5 drops to
    // 0.375. That is below the standing speed, which lets AwaitArrival finish.
    if (isThere) m_Velocity *= Clamp01(remaining / navMeshAgent->stoppingDistance);
    GetAnimator().SetBool(AnimatorParameters::Moving, Length(m_Velocity) > StandingSpeed && !isThere);
    GetAnimator().SetFloat(AnimatorParameters::ForwardMovement, Length(m_Velocity));

    // Root motion can fall behind the agent. Once the gap is more than half the agent's radius,
    // the character is drawn part of the way toward it.
    if (Length(ahead) > navMeshAgent->radius / 2)
        Object().SetPosition(Lerp(GetAnimator().RootPosition(), navMeshAgent->nextPosition, share));
}

void GarageCharacterController::OnAnimatorMove() {
    if (!navMeshAgent->IsEnabled()) return;
    const Vector3 root = GetAnimator().RootPosition();
    // The clip decides where the character goes on the ground, while the height stays the agent's,
    // so that the character follows the floor.
    navMeshAgent->nextPosition = {root.x, navMeshAgent->nextPosition.y, root.z};
    Object().SetPosition(navMeshAgent->nextPosition);
}

// Resets the animator by hand, because OnFrame no longer writes to it once m_CanAgentMove is false
// and the walk would play on. ToggleDrivingRig calls this while the agent is still enabled.
void GarageCharacterController::StopWalking() {
    GetAnimator().SetBool(AnimatorParameters::Moving, false);
    GetAnimator().SetFloat(AnimatorParameters::ForwardMovement, 0);
    m_ArrivalCheck.Stop();
    m_CanAgentMove = false;
    navMeshAgent->isStopped = true;
}

void GarageCharacterController::ToggleDrivingRig(bool enable, Ref<CarProperties> car) {
    // Seating needs a car and a rig that isn't already on. Leaving needs neither, so it can be
    // called without a car.
    if (!m_DrivingRigController || (enable && (m_DrivingRigController->IsEnabled() || !car))) return;
    m_DrivingRigController->carProperties = car;
    if (enable) {
        StopWalking();
        Object().SetParent(car->ObjectRef());
        Object().SetLocalPose({}, {});
    } else {
        Object().SetParent({});
        if (m_InitialTargetTransform)
            Object().SetPose(m_InitialTargetTransform->Position(), m_InitialTargetTransform->Rotation());
        // The agent keeps a position of its own, so it is moved along before it is enabled again.
        navMeshAgent->nextPosition = Object().Position();
    }
    navMeshAgent->SetEnabled(!enable);
    GetAnimator().SetBool(AnimatorParameters::Driving, enable);

    if (const CharacterDriveRigData* seat = car ? car->carConfiguration->characterCarRigData.DriveRigData() : nullptr) {
        // The car's targets are set from the seat data before the rig reads them, and
        // carProperties was set above because SetRig takes the wheel from it. The rig is enabled
        // last, when it is already in place.
        car->characterCarRigTransforms->SetRigTransforms(*seat);
        m_DrivingRigController->SetRig(*seat, *car->characterCarRigTransforms);
    }
    m_DrivingRigController->EnableRig(enable);
}

}  // namespace NORV::Velkor
