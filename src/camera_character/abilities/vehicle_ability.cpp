/*
 * Takes a character from the ground into a car and back out, for the abilities that use a seat.
 * Once detection has stored a car in m_VehicleSource, TakeSeat attaches the character at the
 * seat's hips, BeginEntering starts the animation or skips it, and SettleInVehicle adapts
 * collisions, root motion and meshes. FindWayOut looks for room, BeginExiting starts the exit, and
 * LeaveVehicle puts back what settling changed and sets the character on the ground. TakeSeat,
 * SettleInVehicle and FindWayOut use the car without testing it, so one must have been found
 * first.
 */
#include "camera_character/abilities/vehicle_ability.h"

#include "camera_character/abilities/arrest_abilities.h"
#include "camera_character/abilities/character_locomotion_controller.h"
#include "camera_character/abilities/emote.h"
#include "camera_character/character/character_rigs.h"
#include "camera_character/data/character_parameters.h"
#include "car/car_properties.h"
#include "platform/character/character_input.h"
#include "platform/character/stock_abilities.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/renderer.h"

namespace NORV::Velkor {
namespace {

// Rebuilds the collider's shape in world space and asks whether anything passing the filter
// overlaps it. A shape other than a box or capsule counts as free.
bool IsObstructed(const Collider& room, const QueryFilter& filter) {
    const SceneObject& object = room.Object();
    const Vector3 center = object.TransformPoint(room.Center());
    // A mirrored object has a negative scale, which would give negative sizes.
    const Vector3 scale = glm::abs(object.WorldScale());
    if (const auto* box = dynamic_cast<const BoxCollider*>(&room)) {
        return !Physics::OverlapBox(center, box->Size() * scale / 2.0f, object.Rotation(), filter).empty();
    }
    const auto* capsule = dynamic_cast<const CapsuleCollider*>(&room);
    if (!capsule) return false;
    const float radius = capsule->Radius() * std::max(scale.x, scale.z);
    // Half the distance between the centres of the end spheres: a height of 2 and a radius of 0.5
    // give 0.5. A capsule shorter than its diameter gives 0, which is a sphere.
    const Vector3 half = object.Up() * std::max(capsule->Height() * scale.y / 2 - radius, 0.0f);
    return !Physics::OverlapCapsule({center - half, center + half, radius}, filter).empty();
}

}  // namespace

// Collision is switched for pairs, so each collider in the character's two lists is set against
// each of the car's. Null entries are passed over.
void IgnoreVehicleColliders(const CharacterLocomotion& character, std::span<const Ref<Collider>> vehicle, bool ignore) {
    for (const auto* own : {&character.Colliders(), &character.IgnoredColliders()}) {
        for (const Ref<Collider>& first : *own) {
            for (const Ref<Collider>& second : vehicle) {
                if (first && second) Physics::IgnoreCollision(*first, *second, ignore);
            }
        }
    }
}

VehicleAbility::VehicleAbility(int abilityIndex, std::string animatorState, std::string attachPointName)
    : m_AnimatorState(std::move(animatorState)), m_AttachPointName(std::move(attachPointName)) {
    startType = AbilityStartType::ButtonDown;
    stopType = AbilityStopType::ButtonToggle;
    inputName = CharacterButton::Action;
    abilityIndexParameter = abilityIndex;
    allowsEquippedItems = false;
    detectRadius = 3;
}

void VehicleAbility::OnCreate() {
    const auto onStateEnter = [this](const CharacterEventArgs& event) {
        // Kept once set, so entering a further state does not hide that the wanted one was
        // reached. BeginEntering clears it and CheckTransition reads it.
        m_IsTransitionToState |= event.text == m_AnimatorState;
    };
    CharacterEvents& events = CharacterEvents::Of(Object());
    events.Register(AnimationEvents::EnteredVehicle, {this, &VehicleAbility::OnEnteredVehicle});
    events.Register(AnimationEvents::ExitedVehicle, {this, &VehicleAbility::OnExitedVehicle});
    events.Register(CharacterEvent::AnimatorStateEnter, {this, onStateEnter});
}

void VehicleAbility::OnDestroy() {
    // The point is a child of the car, so it would not go with the character.
    if (m_AttachTransform) m_AttachTransform->Destroy();
}

CharacterLocomotionController& VehicleAbility::Character() const {
    return dynamic_cast<CharacterLocomotionController&>(Locomotion());
}

bool VehicleAbility::IsInArrest() const {
    return Locomotion().IsAbilityActive<PoliceArrest>() || Locomotion().IsAbilityActive<DrifterArrested>();
}

bool VehicleAbility::RefusesInTheAir() const {
    if (!Locomotion().IsAbilityActive<Jump>() && !Locomotion().IsAbilityActive<Fall>()) return false;
    Log::Info("Jump/Fall is active.");
    return true;
}

bool VehicleAbility::ValidateObject(SceneObject& object) {
    if (!DetectObjectAbility::ValidateObject(object)) return false;
    // Overwrites the stored car even when none is found above the object, which FindVehicle has to
    // allow for.
    m_VehicleSource = object.GetComponentInParent<IVehicleSource>();
    return bool(m_VehicleSource);
}

bool VehicleAbility::FindVehicle(bool isOwnCarOnly) {
    std::array<RayHit, 10> buffer;
    // A cast of length 0 tests the sphere around the character. No more than ten hits are looked
    // at.
    const size_t count =
        Physics::SphereCastAll(Object().Position(), detectRadius, Object().Forward(), 0, buffer, {detectLayers});
    // The nearest car is taken; a driver passes over another's parked beside his own, as a stopped drifter's beside
    // the officer's.
    Ref<IVehicleSource> nearest;
    float nearestDistance = 0;
    for (const RayHit& hit : std::span(buffer).first(count)) {
        SceneObject& object = hit.collider->Object();
        if (object.Name().find("EXT_Collider") == std::string::npos || !ValidateObject(object)) continue;
        if (isOwnCarOnly && !Car().IsMine()) continue;
        // Measured to the car's origin, so a long car's nearest panel does not count.
        const float distance = Distance(Object().Position(), Car().Object().Position());
        if (!nearest || distance < nearestDistance) {
            nearest = m_VehicleSource;
            nearestDistance = distance;
        }
    }
    // ValidateObject has left the last candidate in m_VehicleSource, so the nearest is put back.
    // Callers must go by the result, since a failed search can leave a rejected car there.
    if (nearest) m_VehicleSource = nearest;
    return bool(nearest);
}

std::vector<Ref<MoveTowardsLocation>> VehicleAbility::GetMoveTowardsLocations() {
    // A teleporting character does not walk to the door, so it needs no places to start from.
    if (teleportEnterExit || !m_VehicleSource) return {};
    return m_VehicleSource->GetSceneObject()->GetComponentsInChildren<MoveTowardsLocation>();
}

Ref<MoveTowardsLocation> VehicleAbility::GetValidStartLocation() const {
    const Ref<SceneObject> car = m_VehicleSource->GetSceneObject();
    for (const Ref<MoveTowardsLocation>& location : car->GetComponentsInChildren<MoveTowardsLocation>()) {
        const Ref<Collider> room = location->GetComponent<Collider>();
        // The first free place wins, and one without a collider counts as free. The car itself is
        // ignored, as it stands right beside these places.
        if (!room || !IsObstructed(*room, {.layers = Locomotion().solidLayers, .ignore = car})) return location;
    }
    return {};
}

bool VehicleAbility::IsPutAwayInVehicle(const Ability& other) const {
    return (!allowsEquippedItems && other.role == AbilityRole::Item) || (!canAim && other.role == AbilityRole::Aim);
}

bool VehicleAbility::ShouldBlockAbilityStart(const Ability& starting) const {
    return IsPutAwayInVehicle(starting) || IsA<HeightChange>(starting);
}

bool VehicleAbility::IsUpright() const {
    // The cosine of about a quarter of a degree, so hardly any tilt is allowed.
    constexpr float Epsilon = 0.99999f;
    return Dot(Object().Up(), Locomotion().Up()) >= Epsilon;
}

void VehicleAbility::StopEmote() const {
    if (const Ref<Emote> emote = Locomotion().GetAbility<Emote>()) emote->StopAbility(true);
}

void VehicleAbility::TakeSeat(const CharacterRigData& seat) {
    // Made once and then moved from car to car.
    if (!m_AttachTransform) m_AttachTransform = SceneObject::Create(m_AttachPointName);
    m_AttachTransform->SetParent(m_VehicleSource->GetSceneObject());
    CharacterCarRigTransforms& targets = *Car().characterCarRigTransforms;
    // The rig must be set for this seat before the hips are read, or they would give the pose of
    // the previous seat.
    targets.SetRigTransforms(seat);
    const Pose hips = targets.GetCharacterRigTransform(HumanBone::Hips)->WorldPose();
    m_AttachTransform->SetPose(hips.position, hips.rotation);
    // Attach zeroes the local pose, which brings the character's origin to the hips.
    Character().Attach(m_AttachTransform);
    Character().CharacterIkComponent()->SetEnabled(false);
    Locomotion().alignToUpDirection = true;
    // An exit point from an earlier ride must not serve as the fallback in LeaveVehicle.
    m_ExitPoint.reset();
}

void VehicleAbility::BeginEntering() {
    // The character's origin has jumped from its feet to the seat, so there is nothing to blend from.
    Monitor().GetAnimator().Snap();
    // No clip is played, so no animation event would report the entry.
    if (teleportEnterExit) return OnEnteredVehicle();
    Monitor().SetAbilityChange();
    Locomotion().UpdateAbilityAnimatorParameters();
    m_IsTransitionToState = false;
    m_TransitionRoutine = StartTask(this, CheckTransition());
}

// Gives the animator five frames to enter the wanted state. If it has not, the ability index and
// the change are sent once more, and no further check follows.
Routine VehicleAbility::CheckTransition() {
    constexpr int Patience = 5;
    for (int frame = 0; frame < Patience; ++frame) {
        co_await NextFrame();
        if (m_IsTransitionToState) co_return;
    }
    Monitor().SetAbilityIndex(*abilityIndexParameter);
    Monitor().SetAbilityChange();
}

void VehicleAbility::SetCarCollisionsIgnored(bool ignore) const {
    const std::vector<Ref<Collider>>& colliders = m_VehicleSource->Colliders();
    // The car's colliders are taken off the ignored list before the pairs are switched, and put on
    // it only afterwards, because IgnoreVehicleColliders walks that list too and would pair the
    // car with itself.
    if (!ignore) Locomotion().RemoveIgnoredColliders(colliders);
    IgnoreVehicleColliders(Locomotion(), colliders, ignore);
    if (ignore) Locomotion().AddIgnoredColliders(colliders);
}

void VehicleAbility::SetRootMotion(bool enabled) const {
    CharacterLocomotion& locomotion = Locomotion();
    locomotion.allowRootMotionPosition = locomotion.forceRootMotionPosition = enabled;
    locomotion.allowRootMotionRotation = locomotion.forceRootMotionRotation = enabled;
}

void VehicleAbility::SettleInVehicle() {
    SetCarCollisionsIgnored(true);
    SetRootMotion(false);
    // Takes on the interpolation of the car's body so that the two are drawn in step, and keeps
    // the old mode for LeaveVehicle.
    m_StartInterpolation = std::exchange(Locomotion().interpolate, Car().Body()->interpolate);
    if (disableMeshRenderers) m_HiddenMeshes = Object().GetComponentsInChildren<SkinnedMeshRenderer>();
    for (const auto& mesh : m_HiddenMeshes) mesh->SetEnabled(false);
    // A seated person casts no sun shadow: the roof's shadow covers it, and a skinned body costs the shadow map as
    // much as the car around it.
    for (const auto& mesh : Object().GetComponentsInChildren<SkinnedMeshRenderer>()) {
        // Only meshes that cast shadows now are remembered, so one that cast none before will cast
        // none after the ride.
        if (!mesh->castShadows) continue;
        mesh->castShadows = false;
        m_ShadowlessMeshes.push_back(mesh);
    }
}

// Tries the left side first, then front, right and back, each in three directions, and returns the
// first with free room and ground below. It is empty when all twelve fail.
std::optional<Vector3> VehicleAbility::FindExitPoint() const {
    constexpr float NeededRoom = 2, DeepestDrop = 10;
    const Ref<SceneObject> car = m_VehicleSource->GetSceneObject();
    const QueryFilter filter{.layers = ~Layers::Mask({CharacterLayers::SubCharacter}), .ignore = car};
    const Collider& body = *Car().mainCollider;
    const Vector3 halfSize = body.LocalBounds().extents * glm::abs(body.Object().WorldScale());

    for (const Vector3& side : {Axis::Left, Axis::Forward, Axis::Right, Axis::Back}) {
        const Vector3 direction = car->TransformDirection(side);
        // Starts at the middle of that side of the body: with half sizes of 1 across and 2.2
        // along, 1 from the centre to the left and 2.2 to the front.
        const Vector3 origin = body.WorldBounds().center + direction * (side.x != 0 ? halfSize.x : halfSize.z);
        for (const float yaw : {-60.0f, 0.0f, 60.0f}) {
            const Vector3 step = AngleAxis(yaw, Axis::Up) * direction;
            if (Physics::Raycast(origin, step, NeededRoom, filter)) continue;
            // The step has length 1, so the ground is sought halfway along the 2 that were found
            // free. A drop deeper than 10 rules the direction out.
            if (const auto ground = Physics::Raycast(origin + step, Axis::Down, DeepestDrop, filter))
                return ground->point;
        }
    }
    return {};
}

bool VehicleAbility::FindWayOut() {
    m_ExitPoint = FindExitPoint();
    // Needs both a point on the ground and a free place beside the car. The point is kept even
    // when the answer is no.
    return m_ExitPoint && GetValidStartLocation();
}

void VehicleAbility::BeginExiting() {
    // A late retry from CheckTransition would otherwise send the entering change during the exit.
    m_TransitionRoutine.Stop();
    Locomotion().UpdateAbilityAnimatorParameters();
    if (teleportEnterExit) OnExitedVehicle();
}

void VehicleAbility::LeaveVehicle() {
    m_TransitionRoutine.Stop();
    // Used when the car no longer exists: the character stays where it is, turned upright with its
    // heading kept.
    Pose outside{Object().Position(), Euler(0, Object().EulerAngles().y, 0)};
    if (m_VehicleSource) {
        SetCarCollisionsIgnored(false);
        // A car that has rolled on during the exit clip, or a stop by force, needs a fresh look for room.
        if (const auto point = FindExitPoint()) m_ExitPoint = point;
        // The fresh point comes first, then the one from FindWayOut, then the character's present
        // position. The heading is the car's.
        outside = {m_ExitPoint.value_or(outside.position), Euler(0, Car().Object().EulerAngles().y, 0)};
    }
    SetRootMotion(true);
    // Rotation from root motion stays allowed but is no longer forced, unlike position.
    Locomotion().forceRootMotionRotation = false;
    Locomotion().alignToUpDirection = false;
    Locomotion().interpolate = m_StartInterpolation;
    // Emptying the lists keeps a second call from touching these meshes again, and meshes removed
    // during the ride are skipped.
    for (const auto& mesh : std::exchange(m_HiddenMeshes, {})) {
        if (mesh) mesh->SetEnabled(true);
    }
    for (const auto& mesh : std::exchange(m_ShadowlessMeshes, {})) {
        if (mesh) mesh->castShadows = true;
    }
    // Comes before the placing below, so that the character is off the seat and back under its old
    // parent when it gets its world position.
    Character().Detach();
    Locomotion().SetPositionAndRotation(outside.position, outside.rotation);
    Locomotion().UpdateAbilityAnimatorParameters();
}

}  // namespace NORV::Velkor
