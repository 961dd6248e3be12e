#pragma once
/// What the character syncs of both network stacks keep of a player's on-foot character, and the steps they take alike.
/// On the owner's copy these are the abilities whose state is sent; on every other copy, the puppet that the stream
/// moves, the car and seat it sits in, and what the stream last said. How the state travels, and how a car or another
/// player is found from it, is each stack's own.

#include "camera_character/data/character_events.h"
#include "online/character/npc_character_controller.h"
#include "online/data/network_character_state.h"

namespace NORV {
class CharacterLocomotion;
}

namespace NORV::Velkor {

class CarProperties;
class CharacterCarRigTransforms;
class CharacterEmoteController;
class DrifterArrested;
class Emote;
class PoliceArrest;
class VehicleDrive;
class VehicleHangout;

class NetworkCharacterSyncState : public INpcCharacterSync {
public:
    Ref<SceneObject> TargetCharacter() const { return m_TargetCharacter; }
    bool IsPositionLocked() const { return m_PositionLock; }
    /// The other actor of an arrest, as last sent or received.
    int ArrestedOwnerId() const { return m_ArrestedOwnerId; }
    int ArrestedByOwnerId() const { return m_ArrestedByOwnerId; }

    NetworkCharacterState CurrentCharacterState() const override { return m_CurrentCharacterState; }
    HangoutState CurrentHangOutState() const override { return m_CurrentHangOutState; }
    Ref<CarProperties> AttachedCarProperties() const override { return m_AttachedCarProperties; }
    Vector3 NetworkCharacterPos() const override { return m_NetworkCharacterPos; }
    Vector3 NetworkCharacterEulerAngle() const override { return m_NetworkCharacterEulerAngle; }

protected:
    /// Seconds for which a drifter's puppet is left where its arrest put it.
    static constexpr int ArrestLockSeconds = 2;

    ~NetworkCharacterSyncState() = default;

    /// The owner's copy takes the character's abilities; every other copy its puppet.
    void BindCharacter(Ref<SceneObject> character, bool isOwner);
    /// What the owner's character is doing now.
    NetworkCharacterState ReadOwnerState() const;
    void SetState(NetworkCharacterState state);
    void ApplyEmote(bool isActive, std::string emoteId);
    /// Frees the seat taken, if any.
    void FreeSeat();
    /// Leaves the car and its seat, whatever the state was.
    void LeaveCar();
    /// A police puppet takes the drifter's character along, just in front of it.
    void HoldArrestedDrifter(SceneObject& drifterCharacter);
    /// Eases the puppet toward the streamed pose while it roams, or while it arrests and holds a drifter's puppet
    /// (`holdsRemote`: not the local player, who moves by itself).
    void FollowStream(bool holdsRemote);

    Ref<SceneObject> m_TargetCharacter;
    Ref<CharacterLocomotion> m_Locomotion;
    Ref<VehicleHangout> m_VehicleHangout;
    Ref<VehicleDrive> m_VehicleDrive;
    Ref<DrifterArrested> m_DrifterArrested;
    Ref<PoliceArrest> m_PoliceArrest;
    Ref<Emote> m_EmoteAbility;
    Ref<NpcCharacterController> m_NpcCharacterController;
    Ref<CharacterEmoteController> m_CharacterEmoteController;
    Ref<CharacterCarRigTransforms> m_CharacterCarRigTransforms;

    /// The seat taken in Hangout; -1 otherwise.
    int m_CurrentSeat = -1;
    bool m_PositionLock = false;
    Vector3 m_NetworkCharacterPos;
    Vector3 m_NetworkCharacterEulerAngle;
    NetworkCharacterState m_CurrentCharacterState = NetworkCharacterState::None;
    /// What the owner's character is doing, refreshed before each write.
    NetworkCharacterState m_OwnerState = NetworkCharacterState::None;
    HangoutState m_CurrentHangOutState = HangoutState::Enter;
    Ref<CarProperties> m_AttachedCarProperties;
    int m_ArrestedByOwnerId = 0;
    int m_ArrestedOwnerId = 0;
};

}  // namespace NORV::Velkor
