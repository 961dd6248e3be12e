/*
 * Makes a character jump, fall, sprint, crouch and walk to a place. Requests to start or stop go
 * to the locomotion, which decides on them with the CanStart and CanStop checks here. A running
 * ability then launches the body, resizes the capsule or rewrites the input and the turn of the
 * move. Those values belong to the locomotion and are shared, so what one ability writes another
 * can still change.
 */
#include "platform/character/stock_abilities.h"

#include "platform/character/character_animation.h"
#include "platform/character/character_input.h"
#include "platform/character/character_locomotion.h"

namespace NORV {

// The flag changes before the forced stop, so the ability already counts as disabled while it
// ends. OnEnabledChanged comes last, and not at all when the value stays the same.
void Ability::SetEnabled(bool enabled) {
    if (m_IsEnabled == enabled) return;
    m_IsEnabled = enabled;
    if (!enabled && m_IsActive) StopAbility(true);
    OnEnabledChanged();
}

bool Ability::StartAbility() {
    return Locomotion().TryStartAbility(*this);
}

bool Ability::StopAbility(bool force) {
    return Locomotion().TryStopAbility(*this, force);
}

SceneObject& Ability::Object() const {
    return Locomotion().Object();
}

AnimatorMonitor& Ability::Monitor() const {
    return *Locomotion().Monitor();
}

bool DetectObjectAbility::CanStartAbility() {
    const auto near =
        Physics::OverlapSphere(Object().Position(), detectRadius, {.layers = detectLayers, .ignore = &Object()});
    return std::ranges::any_of(near,
                               [this](const Ref<Collider>& collider) { return ValidateObject(collider->Object()); });
}

Jump::Jump() {
    startType = AbilityStartType::ButtonDown;
    stopType = AbilityStopType::Automatic;
    inputName = CharacterButton::Jump;
    abilityIndexParameter = AbilityIndex::Jump;
}

bool Jump::CanStartAbility() {
    return Locomotion().IsSimulated() && Locomotion().IsGrounded();
}

// Ends at the top of the arc, where the upward speed has dropped to 0, and not on landing.
bool Jump::CanStopAbility(bool force) {
    return force || Locomotion().VerticalSpeed() <= 0;
}

void Jump::AbilityStarted() {
    // The crouch ends first, so its capsule height is put back before take-off.
    if (const Ref<HeightChange> crouch = Locomotion().GetAbility<HeightChange>()) crouch->StopAbility(true);
    Locomotion().Launch(takeOffSpeed);
}

Fall::Fall() {
    startType = AbilityStartType::Automatic;
    stopType = AbilityStopType::Automatic;
    abilityIndexParameter = AbilityIndex::Fall;
}

bool Fall::CanStartAbility() {
    const CharacterLocomotion& locomotion = Locomotion();
    // The ray starts at the feet. With a minFallHeight of 0.4, solid ground 0.3 below prevents the
    // fall and ground 0.6 below allows it.
    return locomotion.IsSimulated() && !locomotion.IsGrounded() &&
           !Physics::Raycast(Object().Position(), Axis::Down, minFallHeight, locomotion.SolidFilter());
}

bool Fall::CanStopAbility(bool force) {
    return force || Locomotion().IsGrounded() || !Locomotion().IsSimulated();
}

SpeedChange::SpeedChange() {
    startType = AbilityStartType::ButtonHeld;
    stopType = AbilityStopType::ButtonReleased;
    inputName = CharacterButton::ChangeSpeeds;
}

void SpeedChange::Update() {
    // Only forward input grows: with a multiplier of 2, 0.5 becomes 1, while backward and sideways
    // input stay as they are.
    if (Locomotion().inputVector.y > 0) Locomotion().inputVector.y *= multiplier;
}

HeightChange::HeightChange() {
    startType = AbilityStartType::ButtonDown;
    stopType = AbilityStopType::ButtonToggle;
    inputName = CharacterButton::Crouch;
}

bool HeightChange::CanStartAbility() {
    return Locomotion().IsGrounded();
}

void HeightChange::AbilityStarted() {
    // Must be read before the capsule shrinks, because AbilityStopped restores this value.
    m_StandingHeight = Locomotion().Height();
    Locomotion().SetHeight(crouchedHeight);
    Monitor().GetAnimator().SetInteger(CharacterParameter::Height, 1);
}

void HeightChange::AbilityStopped(bool) {
    Locomotion().SetHeight(m_StandingHeight);
    Monitor().GetAnimator().SetInteger(CharacterParameter::Height, 0);
}

// Height is left out, so a place straight above the character counts as 0 away.
Vector3 MoveTowardsAbility::WayTo(const MoveTowardsLocation& location) const {
    return ProjectOnPlane(location.Object().Position() - Object().Position(), Axis::Up);
}

// Heads for the nearest place only. While a walk is under way, a call redirects it and renews the
// time limit. An empty list or a refused start also gives false.
bool MoveTowardsAbility::StartMoving(const std::vector<Ref<MoveTowardsLocation>>& locations, Ability& onArrival) {
    if (locations.empty()) return false;
    m_Location = std::ranges::min(locations, {}, [this](const auto& location) { return Length(WayTo(*location)); });
    if (Length(WayTo(*m_Location)) <= m_Location->arrivalDistance) return false;
    m_OnArrival = &onArrival;
    m_GiveUpTime = Time::Now() + timeoutSeconds;
    return IsActive() || StartAbility();
}

void MoveTowardsAbility::Update() {
    constexpr float WalkingInput = 0.5f;
    const bool hasArrived = m_Location && Length(WayTo(*m_Location)) <= m_Location->arrivalDistance;
    // Arrival wins over the time limit when both fall in one frame. The walk is stopped before the
    // next ability asks to start; giving up starts nothing.
    if (hasArrived || !m_Location || Time::Now() > m_GiveUpTime) {
        StopAbility(true);
        if (hasArrived && m_OnArrival) m_OnArrival->StartAbility();
        return;
    }
    Locomotion().inputVector = {0, WalkingInput};
}

void MoveTowardsAbility::UpdateRotation() {
    constexpr float DegreesPerSecond = 540;
    if (!m_Location) return;
    // The turn is relative to the current facing, as desiredRotation expects. At 60 frames a
    // second the limit is 9 degrees a frame, so a quarter turn takes 10 frames.
    const Quaternion turn = Inverse(Object().Rotation()) * LookRotation(WayTo(*m_Location));
    Locomotion().desiredRotation = RotateTowards({}, turn, DegreesPerSecond * Time::Delta());
}

}  // namespace NORV
