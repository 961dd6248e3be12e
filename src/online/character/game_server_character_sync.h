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

#include "online/character/game_server_network_character.h"
#include "online/character/network_car_lookup.h"
#include "online/character/network_character_sync_state.h"
#include "realtime/data/data_stream_utility.h"

namespace NORV::Velkor {

class CareerData;
class GameServerCharacterAnimatorSync;

/// An emote id longer than this is not sent.
inline constexpr size_t MaxEmoteIdBytes = 29;

class GameServerCharacterSync : public CharacterNetworkObserver, public NetworkCharacterSyncState {
public:
    /// How the car that an owner names is found: empty for an unknown view or a car that has not spawned.
    std::function<Ref<CarProperties>(uint8_t ownerId, uint16_t viewId)> findCar = FindCarOfView;

    void Initialize(Ref<GameServerNetworkCharacter> hub) override;

    /// Binds the character: the owner's abilities, or another player's puppet.
    void SetTargetCharacter(Ref<SceneObject> character);

    void OnBeforeSerializeView() override;
    void SerializeView(RealtimeMultiplayer::DataStreamWriter& writer,
                       RealtimeMultiplayer::NetworkPrecision level) override;
    void DeSerializeView(RealtimeMultiplayer::DataStreamReader& reader,
                         RealtimeMultiplayer::NetworkPrecision level) override;

    /// Keeps the stream from moving the puppet for that long; entering Roaming does not end it.
    void LockPosition(int seconds) override;
    /// The hub is going while its puppet sits in a seat.
    void FreeFromHangoutBeforeGetsDestroyed();
    /// A police character's arrest names the local drifter.
    void OnDrifterArrested();

    bool IsInvestigationOnGoing() const { return m_IsInvestigationOnGoing; }
    /// The seat taken in Hangout; -1 otherwise.
    int CurrentSeatIndex() const { return m_CurrentSeat; }

protected:
    void OnCreate() override;

private:
    void OnFrame() override;

    void WriteCar(RealtimeMultiplayer::DataStreamWriter& writer, const CarProperties* car) const;
    int ActorOfRemote(Ref<SceneObject> character) const;

    void ReceiveDriving(uint8_t owner, uint16_t viewId);
    void ReceiveHangout(uint8_t owner, uint16_t viewId, uint8_t seat);
    void ReceiveRoaming(Vector3 angles);
    void ReceiveArrest(uint8_t drifter);
    void ReceiveArrested(uint8_t police);

    Ref<GameServerCharacterAnimatorSync> m_NetworkCharacterAnimatorSync;
    Asset<CareerData> m_CareerData;

    RoutineHandle m_PositionLockRoutine;
    bool m_IsInvestigationOnGoing = false;
    Ref<GameServerNetworkCharacter> m_ArrestedNetworkPlayer;
};

/// Position of an arrest: each axis in whole units over -32768 to 32767, at every level.
void WriteArrestPosition(RealtimeMultiplayer::DataStreamWriter& writer, Vector3 position);
Vector3 ReadArrestPosition(RealtimeMultiplayer::DataStreamReader& reader);

}  // namespace NORV::Velkor
