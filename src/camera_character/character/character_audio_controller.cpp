/*
 * Plays a character's footsteps, jumps and landings. With footAudioOnAnimationEvent set, footsteps
 * come from FootPlaced events and each physics step reads the surface below; otherwise each
 * physics step casts a ray from every foot and plays a step as it touches down. Jump and landing
 * sounds come from events in both modes, and sounds started by events carry the last surface read.
 */
#include "camera_character/character/character_audio_controller.h"

#include "camera_character/data/character_parameters.h"
#include "platform/character/character_locomotion.h"

namespace NORV::Velkor {

void CharacterAudioController::OnStart() {
    // One flag for each foot, indexed by ListenToFeet, so feet must not be added afterwards.
    m_PreviousFootGroundedState.assign(footTransforms.size(), false);
    if (footStepBank && !footStepBank->HasBankLoaded()) footStepBank->Load();
}

void CharacterAudioController::AddListeners() {
    CharacterEvents& events = CharacterEvents::Of(characterLocomotionController->Object());
    // Left out when the rays listen to the feet, or each step could sound twice.
    if (footAudioOnAnimationEvent)
        events.Register(CharacterEvent::FootPlaced, {this, &CharacterAudioController::OnFootPlaced});
    events.Register(CharacterEvent::Jumped, {this, &CharacterAudioController::OnJump});
    events.Register(CharacterEvent::Grounded, {this, &CharacterAudioController::OnGrounded});
}

void CharacterAudioController::RemoveListeners() {
    const Ref<CharacterEvents> events =
        characterLocomotionController ? characterLocomotionController->GetComponent<CharacterEvents>() : nullptr;
    // The character or its events may already be gone, and then there is nothing to unregister
    // from.
    if (!events) return;
    events->Unregister(CharacterEvent::FootPlaced, {this, &CharacterAudioController::OnFootPlaced});
    events->Unregister(CharacterEvent::Jumped, {this, &CharacterAudioController::OnJump});
    events->Unregister(CharacterEvent::Grounded, {this, &CharacterAudioController::OnGrounded});
}

void CharacterAudioController::OnPhysicsStep() {
    if (footAudioOnAnimationEvent) {
        ReadSurface();
    } else {
        ListenToFeet();
    }
}

void CharacterAudioController::ReadSurface() {
    constexpr int UnknownMaterial = 0, NoMaterial = 1;
    const std::optional<RayHit>& ground = characterLocomotionController->GroundHit();
    // In the air the last surface is kept, so a jump still sounds like the ground it left.
    if (!ground || !ground->collider) return;
    const PhysicsMaterialPtr& material = ground->collider->material;
    if (!material) {
        m_CurrentSurfaceType = NoMaterial;
        return;
    }
    const auto found = surfaceTypeMap.find(material->name);
    m_CurrentSurfaceType = found == surfaceTypeMap.end() ? UnknownMaterial : found->second;
}

void CharacterAudioController::ListenToFeet() {
    constexpr float FirstFootDown = 0.99f, SecondFootDown = 0.31f;
    const float legIndex =
        characterLocomotionController->Monitor()->GetAnimator().GetFloat(AnimatorParameters::LegIndex);
    for (size_t foot = 0; foot < footTransforms.size(); ++foot) {
        const Vector3 position = footTransforms[foot]->Position();
        // The ray starts above the foot so that a sole slightly inside the ground still hits. An
        // offset of 0.2 and a distance of 0.5 reach 0.3 below the foot.
        const bool isDown =
            Physics::Raycast(position + Object().Up() * raycastOffset, -Object().Up(), raycastDistance, {groundLayer})
                .has_value();
        // The animator's leg index must agree with the ray: the first foot sounds from 0.99 up,
        // the second from 0.31 down, and further feet stay silent.
        const bool isItsTurn = (foot == 0 && legIndex >= FirstFootDown) || (foot == 1 && legIndex <= SecondFootDown);
        if (isDown && !m_PreviousFootGroundedState[foot] && isItsTurn) footStepsEvent.PlayOneShot(position);
        // Stored even when the foot was out of turn, so it has to lift before it can sound.
        m_PreviousFootGroundedState[foot] = isDown;
    }
}

void CharacterAudioController::OnFootPlaced() {
    PlayOnSurface(footStepsEvent);
}

void CharacterAudioController::OnJump() {
    m_IsJumped = true;
    PlayOnSurface(jumpStartEvent);
}

void CharacterAudioController::OnGrounded(const CharacterEventArgs& event) {
    // The jump flag is cleared only on touching down, not by the event for leaving the ground. A
    // fall without a jump lands silently.
    if (event.state && std::exchange(m_IsJumped, false)) PlayOnSurface(landEvent);
}

void CharacterAudioController::PlayOnSurface(const SoundEvent& sound) const {
    sound.PlayOneShotWithParameter(Object().Position(),
                                   {{SurfaceTypeParameter, static_cast<float>(m_CurrentSurfaceType)}});
}

}  // namespace NORV::Velkor
