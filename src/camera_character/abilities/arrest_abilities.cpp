/*
 * Walks an arrested drifter in front of the police, and finds drifters close enough to check.
 * `DrifterArrested` steers the local character after a smoothed copy of the police's pose, while
 * `PoliceArrest` hangs the drifter on the police character; both use the same offset of 0.7 ahead.
 * In both, the target must be set before the ability starts, and `AbilityStopped` undoes the
 * attachment and the animation. `DetectPlayerAbility` works apart from them, on a timer, and
 * passes its findings to the career data.
 */
#include "camera_character/abilities/arrest_abilities.h"

#include "camera_character/abilities/character_locomotion_controller.h"
#include "camera_character/abilities/vehicle_ability.h"
#include "camera_character/data/character_parameters.h"
#include "gameplay/career/data/career_progression.h"
#include "gameplay/career/data/wanted_system_data.h"
#include "platform/base/text.h"
#include "platform/character/stock_abilities.h"

namespace NORV::Velkor {
namespace {

/// From the police to the drifter.
constexpr Vector3 EscortOffset{0, 0, 0.7f};

void ShowAsArrested(AnimatorMonitor& monitor, bool isArrested) {
    monitor.GetAnimator().SetInteger(AnimatorParameters::ConcurrentAbilityIndex, isArrested ? 1 : 0);
    if (isArrested) monitor.SetAbilityChange();
}

// The follower's legs move with the leader's gait, since its own movement comes from being led.
// `DrifterArrested` copies from the police, `PoliceArrest` to the drifter.
void CopyGait(const Animator& from, Animator& to) {
    for (const AnimatorId parameter :
         {AnimatorParameters::Moving, AnimatorParameters::ForwardMovement, AnimatorParameters::HorizontalMovement}) {
        to.SetFloat(parameter, from.GetFloat(parameter));
    }
}

}  // namespace

void DrifterArrested::Arrested(Ref<SceneObject> police) {
    // Set first, because `CanStartAbility` refuses without a target.
    m_TargetCharacter = police;
    StartAbility();
}

void DrifterArrested::Release() {
    // Forced, because `CanStopAbility` otherwise refuses while there is a target.
    StopAbility(true);
}

bool DrifterArrested::ShouldStopActiveAbility(const Ability& active) const {
    return IsA<VehicleAbility>(active);
}

// A remote police's puppet is parented to the drifter in `AbilityStarted`, so its scene pose
// merely follows him. Only the network pose tells where the police really is.
Pose DrifterArrested::PolicePose() const {
    return m_RemotePolice ? m_RemotePolice->NetworkPose() : m_TargetCharacter->WorldPose();
}

void DrifterArrested::AbilityStarted() {
    Log::Info("Arrested Start");
    m_RemotePolice = m_TargetCharacter->GetComponent<IRemoteCharacter>();
    // A separate object that trails the police. Its child sits 0.7 ahead and turns with it: for an
    // unrotated police at (10, 0, 5) the drifter's place is (10, 0, 5.7).
    m_PoliceReferenceTransform = SceneObject::Create("PoliceReference");
    m_PoliceReferenceTransform->SetPose(PolicePose().position, PolicePose().rotation);
    m_ArrestedTransform = m_PoliceReferenceTransform->CreateChild("ArrestedTarget");
    m_ArrestedTransform->SetLocalPosition(EscortOffset);
    if (m_RemotePolice) {
        m_TargetCharacter->SetParent(&Object());
        // The opposite offset puts the puppet just behind the drifter, where the police walks.
        m_TargetCharacter->SetLocalPose(-EscortOffset, {});
    }
    // Jumps to the place at once; from then on `UpdatePosition` and `UpdateRotation` close the
    // remaining gap.
    Locomotion().SetPositionAndRotation(m_ArrestedTransform->Position(), m_ArrestedTransform->Rotation(), false);
    ShowAsArrested(Monitor(), true);
}

void DrifterArrested::Update() {
    constexpr float FollowPerSecond = 5;
    if (!m_PoliceReferenceTransform || !m_TargetCharacter) return;
    const Pose from = m_PoliceReferenceTransform->WorldPose(), to = PolicePose();
    // The share of the gap closed in this frame: about 0.08 at 60 frames a second, and the whole
    // of it at a frame of 0.2 seconds.
    const float share = FollowPerSecond * Time::Delta();
    m_PoliceReferenceTransform->SetPose(Lerp(from.position, to.position, share),
                                        Lerp(from.rotation, to.rotation, share));
}

void DrifterArrested::UpdatePosition() {
    // The full distance still missing, not a speed.
    Locomotion().desiredMovement = m_ArrestedTransform->Position() - Object().Position();
    const Ref<Animator> police = m_TargetCharacter ? m_TargetCharacter->GetComponentInChildren<Animator>() : nullptr;
    if (police) CopyGait(*police, Monitor().GetAnimator());
}

void DrifterArrested::UpdateRotation() {
    // The turn still missing, relative to the present facing: at 30 degrees with a target of 50 it
    // is 20.
    Locomotion().desiredRotation = Inverse(Object().Rotation()) * m_ArrestedTransform->Rotation();
}

void DrifterArrested::AbilityStopped(bool) {
    ShowAsArrested(Monitor(), false);
    // Detaches the police only if it still hangs on this drifter; something else may have given it
    // another parent.
    if (m_TargetCharacter && m_TargetCharacter->Parent().Get() == &Object()) m_TargetCharacter->SetParent({});
    m_TargetCharacter = {};
    OnDestroy();
}

// Also called by `AbilityStopped`, so it must cope with a reference that was never made.
void DrifterArrested::OnDestroy() {
    if (m_PoliceReferenceTransform) m_PoliceReferenceTransform->Destroy();
}

PoliceArrest::PoliceArrest() {
    abilityIndexParameter = GameAbilityIndex::PoliceArrest;
}

// Remembers the collider's own shape before the first arrest changes it, for `WidenArrestCollider`
// to restore.
void PoliceArrest::OnCreate() {
    m_ArrestColliderOriginalCenter = arrestCollider->Center();
    m_ArrestColliderOriginalHeight = arrestCollider->Height();
}

void PoliceArrest::Arrest(Ref<SceneObject> drifter) {
    // Lets go of a different drifter first. The new target is set afterwards because `Release`
    // clears it.
    if (IsActive() && drifter != m_TargetCharacter) Release();
    m_TargetCharacter = drifter;
    StartAbility();
}

void PoliceArrest::Release() {
    // Stops before clearing the target, which `AbilityStopped` still needs to detach the drifter.
    StopAbility(true);
    m_TargetCharacter = {};
}

// Keeps the police at an even walk by refusing new changes of speed or height and jumps.
bool PoliceArrest::ShouldBlockAbilityStart(const Ability& starting) const {
    return IsA<SpeedChange>(starting) || IsA<HeightChange>(starting) || IsA<Jump>(starting);
}

void PoliceArrest::AbilityStarted() {
    constexpr float PositionLockSeconds = 2;
    StartTask(this, WidenArrestCollider());
    m_RemoteDrifter = m_TargetCharacter->GetComponent<IRemoteCharacter>();
    // A drifter is handled either as remote or as local; the remote side wins, which leaves
    // `m_LocalDrifter` null and skips all handling of a local one.
    m_LocalDrifter = m_RemoteDrifter ? nullptr : m_TargetCharacter->GetComponent<CharacterLocomotionController>();
    if (m_LocalDrifter) HoldLocalDrifter();
    if (!m_RemoteDrifter) return;
    m_RemoteDrifter->LockPosition(PositionLockSeconds);
    m_TargetCharacter->SetParent(&Object());
    m_TargetCharacter->SetLocalPose(EscortOffset, {});
}

Routine PoliceArrest::WidenArrestCollider() {
    constexpr float Height = 2;
    constexpr int FrameCount = 60;
    // Half the height as centre makes the capsule reach from 0 to 2 above the object's origin; x
    // and z stay.
    arrestCollider->SetCenter({m_ArrestColliderOriginalCenter.x, Height / 2, m_ArrestColliderOriginalCenter.z});
    arrestCollider->SetHeight(Height);
    arrestCollider->SetEnabled(true);
    // After 60 frames, about a second at 60 frames a second, the shape goes back, but the collider
    // stays enabled until `AbilityStopped`.
    co_await Frames(FrameCount);
    arrestCollider->SetCenter(m_ArrestColliderOriginalCenter);
    arrestCollider->SetHeight(m_ArrestColliderOriginalHeight);
}

void PoliceArrest::HoldLocalDrifter() {
    m_LocalDrifter->Monitor()->SetAbilityIndex(0);
    ShowAsArrested(*m_LocalDrifter->Monitor(), true);
    m_ArrestTransform = Object().CreateChild("ArrestTarget");
    m_ArrestTransform->SetLocalPosition(EscortOffset);
    m_LocalDrifter->Attach(m_ArrestTransform);
    // Off while he is held; `AbilityStopped` turns the colliders on again.
    m_LocalDrifter->SetCollidersEnabled(false);
}

void PoliceArrest::Update() {
    if (m_LocalDrifter) CopyGait(Monitor().GetAnimator(), *m_LocalDrifter->GetAnimator());
}

void PoliceArrest::AbilityStopped(bool) {
    arrestCollider->SetEnabled(false);
    // A drifter who has been put into a car meanwhile stays there.
    if (m_RemoteDrifter && m_TargetCharacter && m_TargetCharacter->IsChildOf(&Object()))
        m_TargetCharacter->SetParent({});
    if (m_LocalDrifter) {
        // Detached only if he still hangs on the arrest target; the colliders and the animation
        // are restored either way.
        if (m_LocalDrifter->Object().Parent() == m_ArrestTransform) m_LocalDrifter->Detach();
        m_LocalDrifter->SetCollidersEnabled(true);
        ShowAsArrested(*m_LocalDrifter->Monitor(), false);
    }
    // Comes after `Detach`, so the drifter no longer hangs on the object being destroyed.
    if (m_ArrestTransform) m_ArrestTransform->Destroy();
}

DetectPlayerAbility::DetectPlayerAbility(NearCharacters nearCharacters, float detectionRange, float checkInterval)
    : m_NearCharacters(std::move(nearCharacters)), m_DetectionRange(detectionRange), m_CheckInterval(checkInterval) {
    startType = AbilityStartType::Automatic;
}

void DetectPlayerAbility::Update() {
    m_CheckTimer += Time::Delta();
    if (m_CheckTimer < m_CheckInterval) return;
    // Starts again from zero and drops the excess: with an interval of 1 and frames of 0.3
    // seconds, a check runs every 1.2 seconds.
    m_CheckTimer = 0;
    Detect();
}

// The early returns publish nothing, so listeners keep the last list; an empty one is sent only
// when characters were looked at and none qualified.
void DetectPlayerAbility::Detect() {
    if (Asset<WantedSystemData>()->Value().policeConfig.isPoliceAlreadyChasing) return;
    const std::vector<Ref<IRemoteCharacter>> characters = m_NearCharacters();
    if (characters.empty()) return;

    const auto* progression = dynamic_cast<const PoliceCareerProgression*>(&m_CareerData->Progression());
    // Sorts by distance and, unlike a map, keeps two players at the same distance. With a range of
    // 4, distances 3.1, 5 and 1.5 give the players at 1.5 and 3.1, in that order.
    std::multimap<float, NearbyPlayerData> byDistance;
    for (const Ref<IRemoteCharacter>& character : characters) {
        const IRemoteCharacter::Status status = character->GetStatus();
        if (status.career == CareerType::Police || !status.isInitialized) continue;
        // With a wanted drifter about, nobody else is checked.
        if (IsPlayerWanted(status.backendId)) return;
        // A drifter under investigation is skipped unless this police is the investigator. Without
        // a police progression nobody counts as our own suspect.
        const bool isOurSuspect = progression && status.actorId == progression->currentlyInvestigatingDrifterActorId;
        if (status.isInvestigationOngoing && !isOurSuspect) continue;
        const float distance = Distance(Object().Position(), character->NetworkPose().position);
        if (distance <= m_DetectionRange)
            byDistance.emplace(distance, NearbyPlayerData{status.playerId, character->CharacterObject()});
    }

    m_DetectedPlayers.clear();
    for (auto& [distance, player] : byDistance) m_DetectedPlayers.push_back(std::move(player));
    m_CareerData->nearbyDetectedPlayers.Invoke(m_DetectedPlayers);
}

bool DetectPlayerAbility::IsPlayerWanted(const std::string& backendId) const {
    // A blank id cannot be looked up and counts as not wanted, so the check of that player goes
    // on.
    if (!IsBlank(backendId)) return Asset<WantedSystemData>()->Value().wantedPlayers.contains(backendId);
    Log::Info("Wanted system data is not properly initialized.");
    return false;
}

}  // namespace NORV::Velkor
