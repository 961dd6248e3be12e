/*
 * Moves a character as a capsule through the world and runs its abilities. Each frame starts and
 * stops the automatic ones, turns `rawInput` into `inputVector` and updates the active ones; the
 * move follows there or in the physics step, as `interpolate` says. A move turns first, lets
 * abilities change the desired movement, slides along walls and then looks for ground. m_GroundHit
 * and m_VerticalSpeed carry over to the next move and decide whether it walks or falls.
 */
#include "platform/character/character_locomotion.h"

#include "platform/character/character_animation.h"
#include "platform/character/character_events.h"
#include "platform/character/stock_abilities.h"

namespace NORV {
namespace {

/// The gap kept to walls, so that a slide never starts inside one.
constexpr float Skin = 0.02f;
// Limits the fall of one move: at 60 moves per second it is at most 0.83.
constexpr float TerminalSpeed = 50;

Vector3 Level(Vector3 vector) {
    return {vector.x, 0, vector.z};
}

}  // namespace

void CharacterLocomotion::OnCreate() {
    for (const Ref<Collider>& collider : GetComponentsInChildren<Collider>()) {
        // Those that are off at creation are left out, so SetCollidersEnabled(true) does not
        // switch them on.
        if (collider->IsEnabled() && !collider->IsTrigger()) m_Colliders.push_back(collider);
    }
    for (const auto& type : m_MovementTypes) type->OnCreate();
    for (const auto& ability : m_Abilities) ability->OnCreate();
    m_HasBeenCreated = true;
}

void CharacterLocomotion::OnStart() {
    // Set before the hooks run: an ability that one of them adds is started by Adopt, and the list
    // below does not hold it a second time.
    m_HasStarted = true;
    for (const Ref<Ability>& ability : Abilities()) ability->OnStart();
}

void CharacterLocomotion::OnDestroy() {
    for (const auto& ability : m_Abilities) {
        ability->OnDestroy();
        ability->EndLifetime();
    }
}

void CharacterLocomotion::Adopt(std::unique_ptr<Ability> ability) {
    // Goes to the end, so an ability that is added later has the lowest priority.
    Ability& added = *m_Abilities.emplace_back(std::move(ability));
    // Must precede the hooks, which reach the character through this pointer. The two calls below
    // make up for the moments that have already passed.
    added.m_Locomotion = this;
    if (m_HasBeenCreated) added.OnCreate();
    if (m_HasStarted) added.OnStart();
}

void CharacterLocomotion::Adopt(std::unique_ptr<MovementType> type) {
    MovementType& added = *m_MovementTypes.emplace_back(std::move(type));
    added.m_Locomotion = this;
    // The first type added is used until SetMovementType picks another.
    if (!m_MovementType) m_MovementType = &added;
    if (m_HasBeenCreated) added.OnCreate();
}

std::vector<Ref<Ability>> CharacterLocomotion::Abilities() const {
    std::vector<Ref<Ability>> abilities;
    abilities.reserve(m_Abilities.size());
    for (const auto& ability : m_Abilities) abilities.emplace_back(ability.get());
    return abilities;
}

// Whether an active ability keeps this one from starting. All active ones may block it, whatever
// their rank. `isAhead` stays true until the loop reaches the ability itself, so of two rivals the
// earlier in the list refuses the later, but not the other way round.
bool CharacterLocomotion::IsOutranked(const Ability& ability, bool ignorePriority) const {
    bool isAhead = true;
    for (const auto& other : m_Abilities) {
        isAhead = isAhead && other.get() != &ability;
        if (!other->IsActive()) continue;
        if (other->ShouldBlockAbilityStart(ability)) return true;
        if (isAhead && !ignorePriority && !other->IsConcurrent() && !ability.IsConcurrent()) return true;
    }
    return false;
}

bool CharacterLocomotion::TryStartAbility(Ability& ability, bool ignorePriority, bool ignoreCanStart) {
    if (!ability.IsEnabled() || ability.IsActive() || IsOutranked(ability, ignorePriority)) return false;
    if (!ignoreCanStart) {
        if (!ability.CanStartAbility()) return false;
        const Ref<MoveTowardsAbility> walk = GetAbility<MoveTowardsAbility>();
        // True here means that the walk to the starting place has taken over; the ability itself
        // is not active yet. `ignoreCanStart` skips this walk as well as the check.
        if (walk && walk->StartMoving(ability.GetMoveTowardsLocations(), ability)) return true;
    }
    for (const Ref<Ability>& other : Abilities()) {
        if (!other || !other->IsActive()) continue;
        const bool areRivals = !other->IsConcurrent() && !ability.IsConcurrent();
        // Rivals are stopped before the new one becomes active, so their AbilityStopped runs ahead
        // of its AbilityStarted.
        if (areRivals || ability.ShouldStopActiveAbility(*other)) TryStopAbility(*other, true);
    }
    ability.m_IsActive = true;
    ability.AbilityStarted();
    UpdateAbilityAnimatorParameters();
    return true;
}

bool CharacterLocomotion::TryStopAbility(Ability& ability, bool force) {
    if (!ability.IsActive() || ability.m_IsStopping) return false;
    {
        // The events that it raises on its way out may well ask for it to be stopped again.
        ability.m_IsStopping = true;
        // Serves as a scope guard and frees nothing: its deleter lowers the flag when the block
        // ends, also by an exception.
        const std::unique_ptr<bool, void (*)(bool*)> clearAfterwards(&ability.m_IsStopping,
                                                                     [](bool* flag) { *flag = false; });
        ability.WillTryStopAbility(force);
    }
    if (!ability.CanStopAbility(force)) return false;
    // Cleared before the hook, so a stop requested from within AbilityStopped returns at the first
    // check.
    ability.m_IsActive = false;
    ability.AbilityStopped(force);
    UpdateAbilityAnimatorParameters();
    return true;
}

// Each of the three values comes from the foremost active ability that has one, so they may come
// from different abilities. Where none has one, 0 is written, which clears what a stopped ability
// left behind.
void CharacterLocomotion::UpdateAbilityAnimatorParameters() {
    if (!Monitor()) return;
    std::optional<int> index, intData;
    std::optional<float> floatData;
    for (const auto& ability : m_Abilities) {
        if (!ability->IsActive()) continue;
        if (!index) index = ability->abilityIndexParameter;
        if (!intData) intData = ability->AbilityIntData();
        if (!floatData) floatData = ability->AbilityFloatData();
    }
    Monitor()->SetAbilityIndex(index.value_or(0));
    Monitor()->SetAbilityIntData(intData.value_or(0));
    Monitor()->SetAbilityFloatData(floatData.value_or(0));
}

void CharacterLocomotion::SetMovementType(TypeId type) {
    for (const auto& candidate : m_MovementTypes) {
        // Compares the type itself, so a base class does not match. Without a match the current
        // type stays.
        if (TypeId::OfObject(*candidate) == type) m_MovementType = candidate.get();
    }
}

void CharacterLocomotion::EnableSimulation() {
    m_IsSimulated = true;
}

void CharacterLocomotion::DisableSimulation() {
    m_IsSimulated = false;
    m_Velocity = {};
    m_VerticalSpeed = 0;
    if (!Monitor()) return;
    Monitor()->SetMoving(false);
    // Set directly rather than through the monitor's easing setters: no further moves come to
    // finish the easing.
    Monitor()->GetAnimator().SetFloat(CharacterParameter::ForwardMovement, 0);
    Monitor()->GetAnimator().SetFloat(CharacterParameter::HorizontalMovement, 0);
}

void CharacterLocomotion::SetPositionAndRotation(Vector3 position, Quaternion rotation, bool snapAnimator,
                                                 bool stopAbilities) {
    Object().SetPose(position, rotation);
    // A fall or run from the old place must not go on at the new one.
    m_Velocity = {};
    m_VerticalSpeed = 0;
    if (snapAnimator && Monitor()) Monitor()->GetAnimator().Snap();
    if (!stopAbilities) return;
    for (const Ref<Ability>& ability : Abilities()) {
        if (ability) TryStopAbility(*ability, true);
    }
}

void CharacterLocomotion::SetPosition(Vector3 position, bool snapAnimator) {
    SetPositionAndRotation(position, Object().Rotation(), snapAnimator);
}

void CharacterLocomotion::SetRotation(Quaternion rotation, bool snapAnimator) {
    SetPositionAndRotation(Object().Position(), rotation, snapAnimator);
}

void CharacterLocomotion::Launch(float upwardSpeed) {
    m_VerticalSpeed = upwardSpeed;
    // While there is a ground hit, Move sets the vertical speed to 0, which would undo the launch.
    m_GroundHit.reset();
}

void CharacterLocomotion::SetHeight(float height) {
    Body().SetHeight(height);
    // Keeps the capsule's lower end at the object's origin: a height of 1.8 puts the centre at
    // 0.9.
    Body().SetCenter({0, height / 2, 0});
}

void CharacterLocomotion::AddIgnoredColliders(std::span<const Ref<Collider>> colliders) {
    m_IgnoredColliders.insert(m_IgnoredColliders.end(), colliders.begin(), colliders.end());
}

void CharacterLocomotion::RemoveIgnoredColliders(std::span<const Ref<Collider>> colliders) {
    // Removes each match, so a collider that was added twice is gone after one call. References to
    // destroyed colliders are cleared out along the way.
    std::erase_if(m_IgnoredColliders, [&](const Ref<Collider>& ignored) {
        return !ignored || std::ranges::find(colliders, ignored) != colliders.end();
    });
}

void CharacterLocomotion::SetCollidersEnabled(bool enabled) {
    for (const Ref<Collider>& collider : m_Colliders) {
        if (collider) collider->SetEnabled(enabled);
    }
}

QueryFilter CharacterLocomotion::SolidFilter() const {
    return {.layers = solidLayers, .ignore = ObjectRef(), .onBehalfOf = &Body()};
}

Ref<AnimatorMonitor> CharacterLocomotion::Monitor() const {
    // Asked again until one is found, so a model that is attached later is picked up. Until then
    // the result is null, and callers must check.
    if (!m_Monitor) m_Monitor = GetComponentInChildren<AnimatorMonitor>(Search::IncludeInactive);
    return m_Monitor;
}

CapsuleCollider& CharacterLocomotion::Body() const {
    if (!m_Body) m_Body = GetComponent<CapsuleCollider>();
    return *m_Body;
}

void CharacterLocomotion::ForEachActive(void (Ability::*hook)()) {
    // By index: a hook may add or remove abilities.
    for (size_t index = 0; index < m_Abilities.size(); ++index) {
        if (m_Abilities[index]->IsActive()) (m_Abilities[index].get()->*hook)();
    }
}

void CharacterLocomotion::UpdateAutomaticAbilities() {
    for (size_t index = 0; index < m_Abilities.size(); ++index) {
        Ability& ability = *m_Abilities[index];
        // An automatic stop is tried every frame, and CanStopAbility decides when it succeeds. The
        // `else` keeps an ability that stops here from starting again in the same frame.
        if (ability.IsActive() && ability.stopType == AbilityStopType::Automatic) {
            TryStopAbility(ability);
        } else if (ability.startType == AbilityStartType::Automatic) {
            TryStartAbility(ability);
        }
    }
}

void CharacterLocomotion::OnFrame() {
    UpdateAutomaticAbilities();
    // Set before the updates, so an active ability can still change it ahead of the move.
    inputVector = m_MovementType ? m_MovementType->GetInputVector(rawInput) : rawInput;
    ForEachActive(&Ability::Update);
    if (m_IsSimulated && interpolate) Move(Time::Delta());
}

void CharacterLocomotion::OnPhysicsStep() {
    if (m_IsSimulated && !interpolate) Move(Time::Delta());
    UpdateTouchedColliders();
}

void CharacterLocomotion::OnLateFrame() {
    ForEachActive(&Ability::LateUpdate);
    AfterMovement();
}

void CharacterLocomotion::UpdateTouchedColliders() {
    // Thinner than the body: what the character merely leans against does not touch its core.
    const float radius = Body().Radius() / 2;
    // With radius 0.3, height 1.8 and a step height of 0.35 this is a capsule of radius 0.15 from
    // 0.35 to 1.8, so a low kerb does not touch it either.
    const Capsule core{Object().TransformPoint({0, maxStepHeight + radius, 0}),
                       Object().TransformPoint({0, Height() - radius, 0}), radius};
    const auto before =
        std::exchange(m_Touched, Physics::OverlapCapsule(core, {.hitTriggers = true, .ignore = ObjectRef()}));
    for (const Ref<Collider>& collider : before) {
        // A collider that has been destroyed meanwhile gives no exit call.
        if (collider && std::ranges::find(m_Touched, collider) == m_Touched.end()) OnTriggerExit(*collider);
    }
    for (const Ref<Collider>& collider : m_Touched) {
        if (collider && std::ranges::find(before, collider) == before.end()) OnTriggerEnter(*collider);
    }
}

void CharacterLocomotion::OnTriggerEnter(Collider& other) {
    for (const Ref<Ability>& ability : Abilities()) {
        if (ability && ability->IsEnabled()) ability->OnTriggerEnter(other);
    }
}

void CharacterLocomotion::OnTriggerExit(Collider& other) {
    for (const Ref<Ability>& ability : Abilities()) {
        if (ability && ability->IsEnabled()) ability->OnTriggerExit(other);
    }
}

void CharacterLocomotion::Move(float deltaSeconds) {
    // Paused time would otherwise divide by zero where the velocity is worked out.
    if (deltaSeconds <= 0) return;
    if (Monitor()) {
        Monitor()->SetMoving(IsMoving());
        Monitor()->SetForwardMovement(inputVector.y);
        Monitor()->SetHorizontalMovement(inputVector.x);
    }
    // Comes before the movement, which is steered in the direction the character faces after the
    // turn.
    Turn(deltaSeconds);

    m_VerticalSpeed = IsGrounded() ? 0 : std::max(m_VerticalSpeed - gravity * deltaSeconds, -TerminalSpeed);
    const float drop = m_VerticalSpeed * deltaSeconds;
    desiredMovement = WantedGroundVelocity(deltaSeconds) * deltaSeconds + Axis::Up * drop;
    ForEachActive(&Ability::UpdatePosition);
    // An ability that changed the vertical part has taken over the height, so the fall starts
    // afresh from 0.
    if (desiredMovement.y != drop) m_VerticalSpeed = 0;

    const Vector3 start = Object().Position();
    Vector3 position = Slide(start, Level(desiredMovement));
    const float rise = desiredMovement.y;
    // Under a ceiling the whole rise of this move is dropped and the fall begins. Downward motion
    // needs no cast here, as FindGround catches it.
    if (rise > 0 && Physics::CapsuleCast(UpperCapsule(position), Axis::Up, rise + Skin, SolidFilter())) {
        m_VerticalSpeed = 0;
    } else {
        position.y += rise;
    }
    FindGround(position, start.y);
    // Taken from the way actually covered, so a character stopped by a wall does not carry its
    // wanted speed into the air.
    m_Velocity = (position - start) / deltaSeconds;
    Object().SetPosition(position);

    // Raised after the position is set, and only when the state has changed, so listeners find the
    // character where it landed.
    if (std::exchange(m_WasGrounded, IsGrounded()) != IsGrounded()) {
        CharacterEvents::Of(Object()).Execute(CharacterEvent::Grounded, {.state = IsGrounded()});
    }
}

void CharacterLocomotion::Turn(float deltaSeconds) {
    constexpr float ReferenceRate = 60;
    const bool clipsTurn = allowRootMotionRotation && forceRootMotionRotation;
    const float yaw = m_MovementType && !clipsTurn ? m_MovementType->GetDeltaYawRotation(rawInput.x, rawInput.y) : 0;
    // `motorRotationSpeed` is the share turned in 1/60 second, and the power makes it independent
    // of the frame rate: 0.1 gives 0.1 at 60 frames per second and 1 - 0.9² = 0.19 at 30, the same
    // as two shorter frames.
    desiredRotation = AngleAxis(yaw * (1 - std::pow(1 - motorRotationSpeed, deltaSeconds * ReferenceRate)), Axis::Up);
    ForEachActive(&Ability::UpdateRotation);
    const Vector3 forward = Object().Rotation() * desiredRotation * Axis::Forward;
    // Whatever tilt an ability has added is flattened out here, so the character stays upright.
    Object().SetRotation(NORV::LookRotation(ProjectOnPlane(forward, Up()), Up()));
}

Vector3 CharacterLocomotion::WantedGroundVelocity(float deltaSeconds) const {
    constexpr float AirControlPerSecond = 2;
    const Vector3 steered = Object().TransformDirection({inputVector.x, 0, inputVector.y}) * motorSpeed;
    // In the air the old motion mostly persists: at 60 moves per second each one goes 1/30 of the
    // way to the steered velocity.
    if (!IsGrounded()) return Lerp(Level(m_Velocity), steered, AirControlPerSecond * deltaSeconds);
    const bool clipsMove = Monitor() && (allowRootMotionPosition || forceRootMotionPosition);
    return clipsMove ? Level(Monitor()->GetAnimator().Velocity()) : steered;
}

Capsule CharacterLocomotion::UpperCapsule(Vector3 position) const {
    const float radius = Body().Radius();
    const float bottom = maxStepHeight + radius;
    // The lower end is raised by the step height, so steps pass beneath it. For a low, crouched
    // body the `max` keeps the ends in order: height 0.8, radius 0.3 and step 0.35 would put the
    // top at 0.5, below the bottom at 0.65, so both become 0.65 and a sphere remains.
    return {position + Axis::Up * bottom, position + Axis::Up * std::max(Height() - radius, bottom), radius};
}

Vector3 CharacterLocomotion::Slide(Vector3 position, Vector3 movement) const {
    constexpr int MostContacts = 3;
    constexpr float LargestPush = 0.15f;
    const QueryFilter filter = SolidFilter();
    if (const auto overlap = Physics::DeepestPenetration(UpperCapsule(position), filter)) {
        // Eases out of an overlap before casting, by at most 0.15 in a move: a depth of 0.4 takes
        // three moves instead of one visible jump.
        position += Level(overlap->direction) * std::min(overlap->depth, LargestPush);
    }
    for (int contact = 0; contact < MostContacts; ++contact) {
        const Vector3 direction = Normalized(movement);
        if (direction == Vector3(0)) break;
        const auto wall = Physics::CapsuleCast(UpperCapsule(position), direction, Length(movement) + Skin, filter);
        // The cast looks one Skin further than the movement so that the gap is kept at its end
        // too. With a wall at 0.3 and a movement of 0.5, it goes 0.28 and leaves 0.22 to slide.
        const float free = wall ? Clamp(wall->distance - Skin, 0.0f, Length(movement)) : Length(movement);
        position += direction * free;
        if (!wall) break;
        // Takes away the part that runs into the wall. The levelled normal keeps the slide
        // horizontal, so leaning walls do not lift the character. What is left after the third
        // contact is dropped, which ends the search in tight corners.
        movement = ProjectOnPlane(movement - direction * free, Normalized(Level(wall->normal)));
    }
    return position;
}

void CharacterLocomotion::FindGround(Vector3& position, float fallenFrom) {
    // Walking sticks to the ground down steps and slopes. In the air only what the feet have reached counts.
    const float top = std::max(position.y, fallenFrom) + maxStepHeight + Body().Radius();
    // IsGrounded still speaks of the last move here, as the hit is replaced just below. The ray
    // starts above the higher of the old and new heights, so a fast fall cannot skip a floor in
    // between.
    const float bottom = position.y - (IsGrounded() ? maxStepHeight : Skin);
    m_GroundHit = Physics::Raycast({position.x, top, position.z}, Axis::Down, top - bottom, SolidFilter());
    if (!m_GroundHit) return;
    // On the way up, ground does not count as a landing, or a launch would end in its first move.
    // The feet are still lifted out of it.
    if (m_VerticalSpeed > 0) {
        position.y = std::max(position.y, m_GroundHit->point.y);
        m_GroundHit.reset();
        return;
    }
    position.y = m_GroundHit->point.y;
    m_VerticalSpeed = 0;
    constexpr float SlipSpeed = 6;
    // Too steep a slope still counts as ground but pushes the character outwards, faster the
    // steeper it is: at 45 degrees the level part of the normal is 0.71, which gives about 4.2
    // units per second.
    if (Angle(m_GroundHit->normal, Axis::Up) > maxSlope)
        position += Level(m_GroundHit->normal) * SlipSpeed * Time::Delta();
}

}  // namespace NORV
