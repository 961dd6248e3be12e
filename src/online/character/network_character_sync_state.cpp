/*
 * Reads what the owner's character is doing from its abilities, and on every other copy applies
 * what the stream said to the puppet: state, emote, seat and pose. BindCharacter has to come
 * first, since it fills the references that the other steps work through. It fills one side only,
 * abilities for the owner or puppet controllers for the rest, so SetState and ApplyEmote do not
 * reach a puppet on the owner's copy.
 */
#include "online/character/network_character_sync_state.h"

#include "camera_character/abilities/arrest_abilities.h"
#include "camera_character/abilities/emote.h"
#include "camera_character/abilities/vehicle_drive.h"
#include "camera_character/abilities/vehicle_hangout.h"
#include "camera_character/character/character_emote_controller.h"
#include "camera_character/character/character_rigs.h"
#include "car/car_properties.h"
#include "platform/character/character_locomotion.h"
#include "platform/scene/time.h"

namespace NORV::Velkor {
namespace {

constexpr float SmoothingRate = 5;
/// Along the police character's forward axis.
constexpr Vector3 ArrestedDrifterOffset{0, 0, 0.7f};

}  // namespace

void NetworkCharacterSyncState::BindCharacter(Ref<SceneObject> character, bool isOwner) {
    m_TargetCharacter = character;
    if (!character) return;
    if (isOwner) {
        m_Locomotion = character->GetComponent<CharacterLocomotion>();
        if (!m_Locomotion) return;
        m_VehicleHangout = m_Locomotion->GetAbility<VehicleHangout>();
        m_EmoteAbility = m_Locomotion->GetAbility<Emote>();
        m_VehicleDrive = m_Locomotion->GetAbility<VehicleDrive>();
        m_DrifterArrested = m_Locomotion->GetAbility<DrifterArrested>();
        m_PoliceArrest = m_Locomotion->GetAbility<PoliceArrest>();
    } else {
        m_NpcCharacterController = character->GetComponent<NpcCharacterController>();
        m_CharacterEmoteController = character->GetComponent<CharacterEmoteController>();
    }
}

// The order of the tests decides when two abilities are active at once: driving wins over hanging
// out, and both win over an arrest. Roaming is what remains for a bound character, while None
// means that no locomotion was bound.
NetworkCharacterState NetworkCharacterSyncState::ReadOwnerState() const {
    if (!m_Locomotion) return NetworkCharacterState::None;
    if (m_VehicleDrive && m_VehicleDrive->IsActive()) return NetworkCharacterState::Driving;
    if (m_VehicleHangout && m_VehicleHangout->IsActive()) return NetworkCharacterState::Hangout;
    if (m_PoliceArrest && m_PoliceArrest->IsActive()) return NetworkCharacterState::Arrest;
    if (m_DrifterArrested && m_DrifterArrested->IsActive()) return NetworkCharacterState::Arrested;
    return NetworkCharacterState::Roaming;
}

// The puppet is handed the attached car along with the state, so the car has to be set or cleared
// before this call.
void NetworkCharacterSyncState::SetState(NetworkCharacterState state) {
    m_CurrentCharacterState = state;
    if (m_NpcCharacterController) m_NpcCharacterController->SetCharacterState(state, m_AttachedCarProperties);
}

// A stopped emote is turned into an empty id, so starting, changing and stopping share one
// comparison, and an emote repeated by the stream is not set again.
void NetworkCharacterSyncState::ApplyEmote(bool isActive, std::string emoteId) {
    if (!m_CharacterEmoteController) return;
    const std::string wanted = isActive ? std::move(emoteId) : std::string();
    if (m_CharacterEmoteController->EmoteId() != wanted) m_CharacterEmoteController->SetEmoteId(wanted);
}

void NetworkCharacterSyncState::FreeSeat() {
    if (m_AttachedCarProperties && m_CurrentSeat >= 0) {
        m_AttachedCarProperties->state.seatOccupancyStatus[m_CurrentSeat] = false;
    }
    // Without this reset, a second call could free a seat that somebody else has taken since.
    m_CurrentSeat = -1;
}

void NetworkCharacterSyncState::LeaveCar() {
    // Every way out of a seat frees it, not only walking away: a prisoner taken out of the police car too.
    FreeSeat();
    m_AttachedCarProperties = nullptr;
    m_CharacterCarRigTransforms = nullptr;
}

void NetworkCharacterSyncState::HoldArrestedDrifter(SceneObject& drifterCharacter) {
    drifterCharacter.SetParent(m_TargetCharacter, Keep::Local);
    drifterCharacter.SetLocalPose(ArrestedDrifterOffset, Quaternion());
    const Vector3 offset = drifterCharacter.LocalPosition();
    Log::Info("Arrest state for {0} : ({1}, {2}, {3})", m_TargetCharacter->Name(), offset.x, offset.y, offset.z);
}

void NetworkCharacterSyncState::FollowStream(bool holdsRemote) {
    if (m_CurrentCharacterState != NetworkCharacterState::Roaming &&
        !(m_CurrentCharacterState == NetworkCharacterState::Arrest && holdsRemote)) {
        return;
    }
    // A frame of 0.02 s covers 0.02 * 5 = 0.1 of the remaining way. From 0.2 s on, the clamp makes
    // the share 1, so a long frame lands on the target instead of overshooting it.
    const float share = std::clamp(Time::Delta() * SmoothingRate, 0.0f, 1.0f);
    SceneObject& character = *m_TargetCharacter;
    character.SetPose(character.Position() + (m_NetworkCharacterPos - character.Position()) * share,
                      Lerp(character.Rotation(), Euler(m_NetworkCharacterEulerAngle), share));
}

}  // namespace NORV::Velkor
