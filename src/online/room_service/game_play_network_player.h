#pragma once

// One player of a room-service game, on every member's client: the template "GamePlayNetworkPlayer", made by
// MultiplayerGameManager for the local player and by the room for everyone else. The owner's copy announces its car
// and character with the kept call "GeneratePlayerCarRpc"; every copy builds the car from it, the owner's at the spawn
// point and under its control, the others' at the origin, moved only by the car stream. The owner's character takes
// the wheel; every other copy seats a puppet of it, which the character stream moves. It also shares the addresses of
// uploaded decal textures and, in a challenge room, counts the spawned cars so that the master client can start the
// challenge.

#include "car/data/car_basics.h"
#include "gameplay/missions/data/challenge_mode.h"
#include "online/data/network_view_details.h"
#include "online/data/user_custom_properties.h"
#include "online/room_service/room_network_view.h"
#include "platform/scene/catalogue.h"

namespace NORV::Velkor {

class CarProperties;
class MultiplayerGameManager;
class NetworkCharacterSync;
class VehicleNetworkCarSync;

class GamePlayNetworkPlayer : public Component, public INetworkViewDetails, public IChallengeModeNetworkPlayer {
public:
    /// What counts as ground for placing and checking the car. Set by the template.
    uint32_t groundMask = 0;

    bool IsChallengeStartedRPCReceived() const { return m_IsChallengeStartedRPCReceived; }
    Ref<SceneObject> GeneratedCar() const { return m_GeneratedCar; }
    Ref<SceneObject> GeneratedCharacter() const { return m_GeneratedCharacter; }
    Ref<CarProperties> GetCarProperties() const { return m_CarProperties; }
    Ref<CarProperties> GetCarProperties() override { return m_CarProperties; }
    bool IsMine() const;

    // INetworkViewDetails
    int OwnerId() const override;
    int ViewID() const override;
    std::string OwnerName() const override;

    /// Mine only: tells the master client that this car exists.
    void IncreaseSpawnCounter();
    // Challenges

    Ref<Component> Behaviour() override { return this; }
    /// Whether a ray 100 m down from the car meets the ground.
    bool IsGroundLoaded() const override;
    void MoveCarToTarget(const SceneObject& spawnPoint) override;
    /// Seats the local player's character at the wheel, if it is not there.
    void SetCharacterInCar() override;
    void SetCurrentChallengeMode(Ref<ChallengeMode> challenge) override;

    static constexpr float GroundRayLength = 100;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    // Calls from the room.
    void GeneratePlayerCarRpc(const RoomRpcArgs& args, const RoomMessageInfo& info);
    void DecalURLUploaded(const RoomRpcArgs& args, const RoomMessageInfo& info);
    void IncreaseSpawnCounterRPC(const RoomRpcArgs& args, const RoomMessageInfo& info);
    void StartChallenge(const RoomRpcArgs& args, const RoomMessageInfo& info);
    bool IsFromOwner(const RoomMessageInfo& info, std::string_view call) const;

    void GenerateNetworkCharacter(bool isMine, const std::string& characterId);
    Routine GeneratePlayerCar(UserCustomProperties properties);
    void GenerateCar(const ObjectTemplate& carTemplate, CarControl control);
    Routine WaitAndSetCarData();
    Routine LinkCarWithPlayer();
    Routine AssignCarToNetworkViews();
    void BroadcastUploadedDecalUrls();
    Routine WaitForUploadedDecalUrlsAndBroadcast(bool waitBody, bool waitWindow);

    Ref<RoomNetworkView> m_View;
    Ref<MultiplayerGameManager> m_MultiplayerGameManager;
    Ref<VehicleNetworkCarSync> m_VehicleNetworkCarSync;
    /// Found once the character is built.
    Ref<NetworkCharacterSync> m_NetworkCharacterSync;
    AssetHandle<ObjectTemplate> m_CarAddressableHandle;
    AssetHandle<ObjectTemplate> m_CharacterAddressableHandle;
    Ref<SceneObject> m_GeneratedCar;
    Ref<SceneObject> m_GeneratedCharacter;
    Ref<CarProperties> m_CarProperties;
    std::shared_ptr<const UserCustomProperties> m_UserCustomProperties;
    /// The owner's nickname, kept for the registry after the owner has left the room.
    std::string m_OwnerName;
    bool m_IsChallengeStartedRPCReceived = false;
    bool m_HasCarRpc = false;
    bool m_IsLinking = false;
};

}  // namespace NORV::Velkor
