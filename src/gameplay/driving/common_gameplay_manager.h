#pragma once

#include <optional>

#include "car/data/driving_events.h"
#include "core/base/manager.h"
#include "core/data/player_actor_data.h"
#include "gameplay/doors/data/door_events.h"
#include "platform/render/render_types.h"
#include "platform/scene/catalogue.h"
#include "platform/scene/layers.h"

namespace NORV::Velkor {

class CareerData;

/// What every way of playing shares: the kinds of ground, the pause, calling the car to a player on foot, and doors.
class CommonGameplayManager : public VelkorManager {
public:
    /// Under assets/.
    std::string vehicleGroundMaterial = "tuning/ground_materials.json";
    /// The shape that shows where a recalled car will stand, by the id of the car's segment.
    std::map<int, AssetReference> carLoaders;
    Color positiveRecallColor = Colors::Green;
    Color negativeRecallColor = Colors::Red;
    /// What is in a recalled car's way, and what it is put on.
    LayerMask recallLayerMask = 0;
    LayerMask groundMask = 0;
    float recallForwardOffset = 2.5f;

    /// The player has entered (false) or left (true) the door with that id; for the other players.
    Multicast<int, bool> syncDoorInNetwork;

    bool CanPlaceCar(Vector3 position, Quaternion rotation) const;
    /// Another player has entered or left a door.
    void OnRpcDoorTrigger(int doorId, bool isExit, int senderActorId);
    /// Another player has gone while he stood in it.
    void RemoveRpcDoorId(int doorId);

protected:
    void OnManagerCreate() override;
    void OnManagerDestroy() override;
    /// The ground must be known before any car is created.
    int ExecutionOrder() const override { return -100; }

private:
    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnGameplayPauseView(bool isPaused);

    void OnRecallPlayerCar(const RecallPlayerCarArgs& request);
    void SetRecallCar(const RecallPlayerCarArgs& request);
    void CheckCarLoader();
    void RemoveCarLoader();
    Routine WaitAndRelocatePlayer(Pose place, Action<bool, std::string> answer);

    bool MayOpen(DoorType type) const;
    void OnLocalDoorTrigger(const OnTriggerDoorArg& trigger);
    void OnDrifterOpenCellDoor(const OpenDrifterCellDoorArg& cell);
    bool IsEscortedBy(int actorId) const;
    /// Part of the local player's own car or character.
    bool IsLocalPlayer(const Collider& collider) const;

    Asset<PlayerActorData> m_Actor;
    Asset<CareerData> m_Career;
    Asset<GamePlayDoorEventCollection> m_Doors;
    bool m_GamePaused = false;
    bool m_CanPlaceCar = false;
    Ref<SceneObject> m_CurrentCarLoader;
    MaterialPtr m_CarLoaderMaterial;
    std::optional<int> m_CachedLocalPlayerDoor;
    /// One entry for each other player who stands in a door.
    std::vector<int> m_RpcDoorIds;
};

}  // namespace NORV::Velkor
