#pragma once

// The base of the components on a room-service player that stream one side of the car or the character. The view
// calls OnRelaySerializeView at its send rate: the owner's copy writes, every other copy reads, each only while its
// flag is set. The flags open together once the car is ready (VehicleNetworkCarSync), so that a reader never takes
// another component's values for its own.

#include "online/room_service/room_network_view.h"

namespace NORV::Velkor {

class CarProperties;

class NetworkCarSyncBase : public Component, public IRoomStreamObserver {
public:
    Ref<CarProperties> carProperties;
    bool canReadFromStream = false;
    bool canWriteToStream = false;

    void OnRelaySerializeView(RoomStream& stream, const RoomMessageInfo& info) override;
    virtual void WriteToStream(RoomStream& stream, const RoomMessageInfo& info) = 0;
    virtual void ReadFromStream(RoomStream& stream, const RoomMessageInfo& info) = 0;
    /// Called by the networked player once it has spawned the car; overrides call it first.
    virtual void AssignCar(SceneObject& car);

    Ref<RoomNetworkView> View() const { return GetComponent<RoomNetworkView>(); }
    bool IsMine() const;
};

}  // namespace NORV::Velkor
