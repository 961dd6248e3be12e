#pragma once

// What a player's on-foot character is doing, from its owner to everyone else: the car it drives or rides in and
// its seat, its pose on foot, an arrest it makes or suffers, the investigation flag and the emote it plays.
//
// The owner writes each precision; at `level` one block is
//
//     state (1 byte)  investigation (1)  payload of the state  [High, Medium: emote flag (1), emote id (16-bit length,
//     text)]
//
// where the payload is nothing (None), car owner (1) and view id (2) (Driving), the same and a seat (1) (Hangout),
// Euler angles at the level (Roaming), or a position in whole units (3 x 2), Euler angles and the other actor (1)
// (Arrest, Arrested). Euler angles are those of DataStreamUtility.

#include "camera_character/data/character_events.h"
#include "online/character/game_server_network_character.h"
#include "online/character/network_car_lookup.h"
#include "online/character/npc_character_controller.h"
#include "online/data/network_character_state.h"
#include "realtime/data/data_stream_utility.h"

namespace NORV {
class CharacterLocomotion;
}

namespace NORV::Velkor {

class CarProperties;
class CareerData;
class CharacterCarRigTransforms;
class CharacterEmoteController;
class DrifterArrested;
class Emote;
class GameServerCharacterAnimatorSync;
class NpcCharacterController;
class PoliceArrest;
class VehicleDrive;
class VehicleHangout;

/// An emote id longer than this is not sent.
inline constexpr size_t MaxEmoteIdBytes = 29;

class GameServerCharacterSync : public CharacterNetworkObserver, public INpcCharacterSync {
public:
    /// How the car that an owner names is found: empty for an unknown view or a car that has not spawned.
    std::function<Ref<CarProperties>(uint8_t ownerId, uint16_t viewId)> findCar = FindCarOfView;

    void Initialize(Ref<GameServerNetworkCharacter> hub) override;

    Ref<SceneObject> TargetCharacter() const { return m_TargetCharacter; }
    /// Binds the character: the owner's abilities, or another player's puppet.
    void SetTargetCharacter(Ref<SceneObject> character);

    void OnBeforeSerializeView() override;
    void SerializeView(RealtimeMultiplayer::DataStreamWriter& writer,
                       RealtimeMultiplayer::NetworkPrecision level) override;
    void DeSerializeView(RealtimeMultiplayer::DataStreamReader& reader,
                         RealtimeMultiplayer::NetworkPrecision level) override;

    /// Keeps the stream from moving the puppet for that long; entering Roaming does not end it.
    void LockPosition(int seconds) override;
    bool IsPositionLocked() const { return m_PositionLock; }
    /// The hub is going while its puppet sits in a seat.
    void FreeFromHangoutBeforeGetsDestroyed();
    /// A police character's arrest names the local drifter.
    void OnDrifterArrested();

    bool IsInvestigationOnGoing() const { return m_IsInvestigationOnGoing; }
    Vector3 NetworkCharacterPos() const override { return m_NetworkCharacterPos; }
    Vector3 NetworkCharacterEulerAngle() const override { return m_NetworkCharacterEulerAngle; }
    NetworkCharacterState CurrentCharacterState() const override { return m_CurrentCharacterState; }
    HangoutState CurrentHangOutState() const override { return m_CurrentHangOutState; }
    Ref<CarProperties> AttachedCarProperties() const override { return m_AttachedCarProperties; }
    /// The seat taken in Hangout; -1 otherwise.
    int CurrentSeatIndex() const { return m_CurrentSeatIndex; }
    /// The other actor of an arrest, as last received.
    int ArrestedOwnerId() const { return m_ArrestedOwnerId; }
    int ArrestedByOwnerId() const { return m_ArrestedByOwnerId; }

protected:
    void OnCreate() override;

private:
    void OnFrame() override;

    NetworkCharacterState ReadOwnerState() const;
    void WriteCar(RealtimeMultiplayer::DataStreamWriter& writer, const CarProperties* car) const;
    int ActorOfRemote(Ref<SceneObject> character) const;

    void ReceiveDriving(uint8_t owner, uint16_t viewId);
    void ReceiveHangout(uint8_t owner, uint16_t viewId, uint8_t seat);
    void ReceiveRoaming(Vector3 angles);
    void ReceiveArrest(uint8_t drifter);
    void ReceiveArrested(uint8_t police);
    void ReceiveEmote(bool isActive, std::string emoteId);
    /// Leaves the car and its seat, whatever the state was.
    void LeaveCar();
    void FreeSeat();
    void SetState(NetworkCharacterState state);

    Ref<SceneObject> m_TargetCharacter;
    Ref<VehicleHangout> m_VehicleHangout;
    Ref<VehicleDrive> m_VehicleDrive;
    Ref<DrifterArrested> m_DrifterArrested;
    Ref<PoliceArrest> m_PoliceArrest;
    Ref<Emote> m_EmoteAbility;
    Ref<CharacterLocomotion> m_Locomotion;
    Ref<NpcCharacterController> m_NpcCharacterController;
    Ref<CharacterEmoteController> m_CharacterEmoteController;
    Ref<CharacterCarRigTransforms> m_CharacterCarRigTransforms;
    Ref<GameServerCharacterAnimatorSync> m_NetworkCharacterAnimatorSync;
    Asset<CareerData> m_CareerData;

    int m_CurrentSeatIndex = -1;
    bool m_PositionLock = false;
    RoutineHandle m_PositionLockRoutine;
    bool m_IsInvestigationOnGoing = false;
    Vector3 m_NetworkCharacterPos;
    Vector3 m_NetworkCharacterEulerAngle;
    NetworkCharacterState m_CurrentCharacterState = NetworkCharacterState::None;
    /// What the owner's character is doing, refreshed before each write.
    NetworkCharacterState m_OwnerState = NetworkCharacterState::None;
    HangoutState m_CurrentHangOutState = HangoutState::Enter;
    Ref<CarProperties> m_AttachedCarProperties;
    int m_ArrestedByOwnerId = 0;
    int m_ArrestedOwnerId = 0;
    Ref<GameServerNetworkCharacter> m_ArrestedNetworkPlayer;
};

/// Position of an arrest: each axis in whole units over -32768 to 32767, at every level.
void WriteArrestPosition(RealtimeMultiplayer::DataStreamWriter& writer, Vector3 position);
Vector3 ReadArrestPosition(RealtimeMultiplayer::DataStreamReader& reader);

}  // namespace NORV::Velkor
