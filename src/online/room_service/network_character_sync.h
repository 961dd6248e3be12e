#pragma once

// A player's on-foot character between the members of a room, on its networked player beside the car syncs: the
// owner's copy writes what the character is doing, every other copy moves that player's puppet to match. The stream
// is a state byte, its payload and the emote:
//
//     | state            | payload                                                       |
//     | None, Driving    | nothing: a driver sits in the owner's own car                 |
//     | Hangout          | view id of the car's networked player (int), seat (byte)      |
//     | Roaming          | position, Euler angles (vectors)                              |
//     | Arrest, Arrested | position, Euler angles, view id of the other networked player |
//
// then whether an emote plays (bool) and, when it does, its id (text). Nothing is sent until the car is ready.

#include "online/character/network_character_sync_state.h"
#include "online/room_service/network_car_sync_base.h"
#include "platform/animation/animator_controller.h"

namespace NORV::Velkor {

class GamePlayNetworkPlayer;
class MultiplayerGameManager;
class NetworkCharacterAnimatorSync;

class NetworkCharacterSync : public NetworkCarSyncBase, public NetworkCharacterSyncState {
public:
    /// How a view id of the room is turned into its networked player; empty when this game does not hold it.
    std::function<Ref<GamePlayNetworkPlayer>(int viewId)> findPlayer = FindNetworkPlayer;
    static Ref<GamePlayNetworkPlayer> FindNetworkPlayer(int viewId);
    /// The car of the networked player of that view; empty until it has spawned here.
    std::function<Ref<CarProperties>(int viewId)> findCar = FindCarOfView;
    static Ref<CarProperties> FindCarOfView(int viewId);

    /// The owner's copy takes the character's abilities; every other copy its puppet.
    void SetTargetCharacter(Ref<SceneObject> character);

    void WriteToStream(RoomStream& stream, const RoomMessageInfo& info) override;
    void ReadFromStream(RoomStream& stream, const RoomMessageInfo& info) override;

    /// The networked player is going while its puppet sits in a seat.
    void FreeFromHangoutBeforeGetsDestroyed();
    HangoutState GetHangOutState() const;
    /// The seat taken in Hangout; -1 otherwise.
    int CurrentSeatSlot() const { return m_CurrentSeat; }

    void LockPosition(int seconds) override;

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnPhysicsStep() override;

private:
    int ViewOfPuppet(const Ref<SceneObject>& character) const;
    std::string OwnerName() const;
    bool IsLocalPlayersView() const { return IsMine(); }

    void ReceiveDriving();
    void ReceiveHangout(int viewId, uint8_t seat);
    void ReceiveRoaming();
    void ReceiveArrest(int drifterViewId);
    void ReceiveArrested(int policeViewId);
    void UpdateCharacterUI();

    Ref<NetworkCharacterAnimatorSync> m_NetworkCharacterAnimatorSync;
    Ref<MultiplayerGameManager> m_MultiplayerGameManager;
    Ref<GamePlayNetworkPlayer> m_ArrestedNetworkPlayer;
};

/// The animator's parameters beside the character sync: one value each in the animator's order, triggers left out.
/// A float travels as a byte of hundredths (0 to 2.55), an int as its low byte, a bool as itself.
class NetworkCharacterAnimatorSync : public NetworkCarSyncBase {
public:
    static uint8_t EncodeFloat(float value);
    static float DecodeFloat(uint8_t code) { return code / 100.0f; }

    Ref<Animator> GetAnimator() const { return m_Animator; }
    /// Captures the parameters again.
    void SetAnimator(Ref<Animator> animator);
    /// Captures the parameters of the animator already bound.
    void InitializedComponent() { SetAnimator(m_Animator); }
    HangoutState GetHangOutState() const;

    void WriteToStream(RoomStream& stream, const RoomMessageInfo& info) override;
    void ReadFromStream(RoomStream& stream, const RoomMessageInfo& info) override;

    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorId> parameterHashes;

private:
    Ref<Animator> m_Animator;
};

}  // namespace NORV::Velkor
