#pragma once

// Another player's on-foot character is a puppet: nothing simulates it here. The character sync of its view tells
// NpcCharacterController where it sits and how, and the controller seats it as a driver or a passenger, turns its
// rigs and hand IK on and off, puts its hips on the seat's target, and hides it inside a distant car.
// The arrest and detection abilities reach the other player through it, as an IRemoteCharacter. Either network stack
// drives it: the game server's character sync, or the room service's on its networked player.

#include <map>

#include "camera_character/data/character_events.h"
#include "camera_character/data/lod_level.h"
#include "camera_character/data/remote_character.h"
#include "camera_character/data/seat_rigs.h"
#include "online/data/network_character_state.h"

namespace NORV::Velkor {

class CarProperties;
class CharacterCarRigTransforms;
class CharacterDrivingRigController;
class CharacterIKController;
class CharacterRigController;
class GameServerCharacterSync;
class GameServerNetworkCharacter;
class INetworkViewDetails;

/// Where the puppet's hips are, relative to its root, in the clips of one rig.
struct RootToHipData {
    Vector3 localPosition;
    Quaternion localRotation;
};

/// The root's pose that puts hips of that offset exactly on the seat's hip target.
Pose RootPoseForHips(const RootToHipData& hips, const Pose& seatHips);

/// What a puppet reads of the character stream that drives it.
class INpcCharacterSync {
public:
    virtual NetworkCharacterState CurrentCharacterState() const = 0;
    virtual HangoutState CurrentHangOutState() const = 0;
    /// The car it drives or rides in, if any.
    virtual Ref<CarProperties> AttachedCarProperties() const = 0;
    virtual Vector3 NetworkCharacterPos() const = 0;
    virtual Vector3 NetworkCharacterEulerAngle() const = 0;
    /// Keeps the stream from moving the puppet for that long.
    virtual void LockPosition(int seconds) = 0;

protected:
    ~INpcCharacterSync() = default;
};

class NpcCharacterController : public Component, public IRemoteCharacter {
public:
    Ref<SceneObject> characterTransform;
    /// Its object is what is shown and hidden.
    Ref<SceneObject> characterAnimator;
    Ref<CharacterDrivingRigController> driverRigController;
    Ref<SceneObject> driverLeftHandTarget, driverRightHandTarget;
    Ref<CharacterIKController> characterIKController;
    std::map<HangoutState, Ref<CharacterRigController>> hangoutRigControllers;
    std::map<CharacterRigType, RootToHipData> rigsRootToHipData;

    void DisableAllRigController();
    void SetDriverRig(CarProperties& car);
    void SetCharacterHangoutRigData(HangoutState pose, const CharacterSeatData& seat,
                                    CharacterCarRigTransforms& rigTransforms);
    void SetCharacterPositionAndRotation(CharacterRigType rigType, const SceneObject& seatHips);
    /// Told of every change of state and of pose.
    void SetCharacterState(NetworkCharacterState state, Ref<CarProperties> car) {}
    void SetCharacterHangoutState(HangoutState pose) {}

    Ref<GameServerNetworkCharacter> TargetNetworkCharacter() const { return m_GameServerNetworkCharacter; }
    /// Also takes the hub's character sync.
    void SetTargetNetworkCharacter(Ref<GameServerNetworkCharacter> hub);
    Ref<GameServerCharacterSync> GetGameServerCharacterSync() const { return m_GameServerCharacterSync; }
    /// On the room service: the networked player that owns the puppet, and its character sync.
    void SetTargetNetworkObject(Ref<INetworkViewDetails> player, Ref<INpcCharacterSync> sync);
    Ref<INetworkViewDetails> TargetNetworkObject() const { return m_NetworkObject; }
    Ref<INpcCharacterSync> CharacterSync() const { return m_CharacterSync; }

    /// Whether the puppet shows, from the state it is in and the detail of its car.
    static bool IsVisible(NetworkCharacterState state, HangoutState pose, bool carShowsCabin);

    // IRemoteCharacter
    Ref<SceneObject> CharacterObject() const override { return ObjectRef(); }
    Status GetStatus() const override;
    Pose NetworkPose() const override;
    void LockPosition(float seconds) override;
    void SyncPlayerPositionOnRecall(Vector3 position) override;

protected:
    void OnCreate() override;

private:
    void OnPhysicsStep() override;

    Ref<GameServerCharacterSync> m_GameServerCharacterSync;
    Ref<GameServerNetworkCharacter> m_GameServerNetworkCharacter;
    /// Whichever sync drives the puppet.
    Ref<INpcCharacterSync> m_CharacterSync;
    Ref<INetworkViewDetails> m_NetworkObject;
};

/// Takes the clip events that the shared animations raise, which mean nothing to a puppet.
class NpcAnimatorMonitor : public Component {
public:
    void ExecuteEvent(const std::string& eventName) {}

protected:
    void OnCreate() override;
};

}  // namespace NORV::Velkor
