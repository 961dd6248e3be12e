/*
 * Moves the character on foot and holds it still while it is attached to something or too far from
 * the camera. Attach and Freeze both switch simulation off; Detach and thawing both go through
 * EnableCharacter, which switches it on again and starts a routine that restores on-foot movement.
 * AfterMovement freezes and thaws by distance but leaves a character in a vehicle alone.
 * AdventureCombat turns stick input into a movement vector and a yaw step, and changes the vector
 * while the character aims or uses something that faces a target.
 */
#include "camera_character/abilities/character_locomotion_controller.h"

#include "camera_character/abilities/vehicle_drive.h"
#include "camera_character/abilities/vehicle_hangout.h"
#include "camera_character/data/character_parameters.h"
#include "car/data/car_layers.h"
#include "core/data/game_settings.h"
#include "platform/character/character_events.h"
#include "platform/render/camera.h"

namespace NORV::Velkor {
namespace {

constexpr char InteriorAreaTag[] = "InteriorArea";

}  // namespace

std::optional<float> DistanceToCamera(const SceneObject& object) {
    const Ref<Camera> camera = Camera::Main();
    return camera ? std::optional(Distance(camera->Object().Position(), object.Position())) : std::nullopt;
}

std::optional<RayHit> FindGroundBelow(Vector3 point) {
    constexpr float Depth = 50;
    return Physics::Raycast(point, Axis::Down, Depth, {Layers::Mask({CarLayers::Ground})});
}

void CharacterLocomotionController::OnStart() {
    CharacterLocomotion::OnStart();
    // The listener below hears only later changes, so the present settings are applied once by
    // hand.
    ApplyCharacterSettings();
    m_CharacterSettingsChangedEvent->AddListener(this, &CharacterLocomotionController::ApplyCharacterSettings);
}

void CharacterLocomotionController::ApplyCharacterSettings() {
    constexpr float Slowest = 0.05f, Fastest = 0.15f;
    // A sensitivity of 0 gives 0.05, 0.5 gives 0.10 and 1 gives 0.15.
    motorRotationSpeed =
        Lerp(Slowest, Fastest, Asset<GameSettingScriptableData>()->Value().characterConfig.lookRotationSensitivity);
}

Ref<Animator> CharacterLocomotionController::GetAnimator() const {
    return &Monitor()->GetAnimator();
}

Ref<CharacterIK> CharacterLocomotionController::CharacterIkComponent() const {
    return Monitor()->GetComponent<CharacterIK>();
}

void CharacterLocomotionController::SetAnimatorForwardMovement(float value) {
    GetAnimator()->SetFloat(AnimatorParameters::ForwardMovement, value);
}

void CharacterLocomotionController::SetAnimatorHorizontalMovement(float value) {
    GetAnimator()->SetFloat(AnimatorParameters::HorizontalMovement, value);
}

bool CharacterLocomotionController::IsInVehicle() const {
    return IsAbilityActive<VehicleDrive>() || IsAbilityActive<VehicleHangout>();
}

void CharacterLocomotionController::EnableSimulation() {
    // A request to simulate is dropped while attached, or the character would move apart from its
    // attach point.
    if (!m_AttachedTransform) CharacterLocomotion::EnableSimulation();
}

void CharacterLocomotionController::Attach(Ref<SceneObject> attachPoint) {
    DisableSimulation();
    // Only the first attach records the parent. Moving from one point straight to another would
    // otherwise record the first point, and Detach would return the character there.
    if (!m_AttachedTransform) m_OriginalParent = Object().Parent();
    m_AttachedTransform = attachPoint;
    Object().SetParent(attachPoint, Keep::Local);
    Object().SetLocalPose({}, {});
}

void CharacterLocomotionController::Detach() {
    // Must be cleared before EnableCharacter, since EnableSimulation does nothing while it is set.
    m_AttachedTransform = {};
    Object().SetParent(m_OriginalParent);
    EnableCharacter();
}

void CharacterLocomotionController::EnableCharacter() {
    if (IsEnabled() && !IsSimulated()) EnableSimulation();
    if (isControllable) StartRoutine(RepairMovementType());
}

// Looks at the end of up to five frames, because a vehicle ability can still be active when Detach
// is called. It sets the movement type once, at the first look that finds another type outside a
// vehicle, and otherwise ends without a change.
Routine CharacterLocomotionController::RepairMovementType() {
    constexpr int Looks = 5;
    for (int look = 0; look < Looks; ++look) {
        co_await EndOfFrame();
        if (ActiveMovementType() != TypeId::Of<AdventureCombat>() && !IsInVehicle()) {
            SetMovementType<AdventureCombat>();
            co_return;
        }
    }
}

void CharacterLocomotionController::Teleport(Vector3 position, Quaternion rotation) {
    SetPositionAndRotation(position, rotation, false);
    // Frozen at any distance; a later AfterMovement releases it, even next to the camera, only
    // once ground is found.
    Freeze();
}

void CharacterLocomotionController::Freeze() {
    m_IsFrozen = true;
    DisableSimulation();
    CharacterIkComponent()->SetEnabled(false);
}

void CharacterLocomotionController::AfterMovement() {
    constexpr float ProbeLift = 0.5f;
    const std::optional<float> distance = DistanceToCamera(Object());
    // Without a main camera, or in a vehicle, the frozen state stays as it is.
    if (!distance || IsInVehicle()) return;
    // At exactly 450 the character freezes. At 449 it thaws only if the probe, which starts 0.5
    // above it, hits ground; until then each pass tries again.
    if (*distance >= CharacterFreezeDistance) {
        if (!m_IsFrozen) Freeze();
    } else if (m_IsFrozen && FindGroundBelow(Object().Position() + Axis::Up * ProbeLift)) {
        m_IsFrozen = false;
        EnableCharacter();
        CharacterIkComponent()->SetEnabled(true);
    }
}

void CharacterLocomotionController::SetIsInsideArea(bool isInside) {
    // Listeners hear only changes: a second true in a row invokes nothing.
    if (std::exchange(m_IsInsideArea, isInside) != isInside) onInsideArea.Invoke(isInside);
}

void CharacterLocomotionController::OnTriggerEnter(Collider& other) {
    CharacterLocomotion::OnTriggerEnter(other);
    if (other.Tag() == InteriorAreaTag) SetIsInsideArea(true);
}

void CharacterLocomotionController::OnTriggerExit(Collider& other) {
    CharacterLocomotion::OnTriggerExit(other);
    if (other.Tag() == InteriorAreaTag) SetIsInsideArea(false);
}

void AdventureCombat::OnCreate() {
    const auto onAim = [this](const CharacterEventArgs& event) {
        // Aiming that does not come from input leaves the flag alone.
        if (event.isFromInput) m_AimActive = event.state;
    };
    const auto onUse = [this](const CharacterEventArgs& event) {
        // Erasing first keeps an ability from being listed twice when its start is reported again,
        // and is all that an event with a false state needs.
        std::erase(m_ActiveUseFaceTargets, event.ability);
        if (event.state && event.ability->facesTarget) m_ActiveUseFaceTargets.push_back(event.ability);
    };
    CharacterEvents& events = CharacterEvents::Of(Locomotion().Object());
    events.Register(CharacterEvent::AimAbilityStart, {this, onAim});
    events.Register(CharacterEvent::UseAbilityStart, {this, onUse});
}

// Sideways input is folded into forward movement, because GetDeltaYawRotation turns the character
// to the stick's direction. The length is capped at the larger axis or 1: (1, 1) gives (0, 1)
// rather than 1.41, (0.3, 0.4) gives (0, 0.5), and (2, 0) keeps its 2. Aiming, facing a target and
// backing away need the sideways part, so input passes unchanged.
Vector2 AdventureCombat::GetInputVector(Vector2 input) const {
    if (m_AimActive || !m_ActiveUseFaceTargets.empty() || input.y < 0) return input;
    return {0, std::min(Length(input), std::max({std::abs(input.x), std::abs(input.y), 1.0f}))};
}

float AdventureCombat::GetDeltaYawRotation(float horizontal, float forward) const {
    // No input means no turn, and there would be no direction to normalize.
    if (horizontal == 0 && forward == 0) return 0;
    const Vector3 wanted =
        Locomotion().LookRotation() * (forward < 0 ? Axis::Forward : Normalized(Vector3(horizontal, 0, forward)));
    // The wanted heading is taken relative to the character's own rotation, and DeltaAngle makes
    // it the shorter turn, so 270 degrees becomes -90.
    return DeltaAngle(0,
                      ToEuler(Inverse(Locomotion().Object().Rotation()) * LookRotation(wanted, Locomotion().Up())).y);
}

}  // namespace NORV::Velkor
