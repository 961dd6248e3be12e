#pragma once

// The view of a player's car on the game server, and the base of the components that stream the car.
//
//     class CarHornSync : public CarNetworkObserver {
//         void OnCarSpawned() override { ... }
//     };
//
// Every client holds the same observers in the same order (see the "GameServerNetworkCar" template), since the owner
// writes each observer's bytes one after another and a receiver reads them back the same way.

#include "online/data/network_view_details.h"
#include "realtime/rooms/norv_network_view.h"

namespace NORV::Velkor {

class CarProperties;
class GameServerNetworkCar;

/// Leads from a player's view to that player's car.
class CarNetworkView : public RealtimeMultiplayer::NorvNetworkView {
public:
    /// Set by the template.
    Ref<GameServerNetworkCar> gameServerNetworkCar;

    Ref<GameServerNetworkCar> GetGameServerNetworkCar() const { return gameServerNetworkCar; }
};

/// Owner, view and name of the view it observes; shared by the car's observers and the server's broadcaster.
class NetworkViewDetailsObserver : public RealtimeMultiplayer::NorvNetworkViewObserver, public INetworkViewDetails {
public:
    int OwnerId() const override;
    int ViewID() const override;
    std::string OwnerName() const override;

protected:
    /// Whether a call came from the view's owner. Calls that only the owner may make are dropped otherwise.
    bool IsFromOwner(uint8_t senderActorId, std::string_view method) const;
};

class CarNetworkObserver : public NetworkViewDetailsObserver {
public:
    /// Called by the car, in observer order, once the car has been spawned: keeps the car, then runs OnCarSpawned.
    void Initialize(GameServerNetworkCar& car);

    Ref<GameServerNetworkCar> gameServerNetworkCar;

    /// The car's hub, once the car has been spawned.
    Ref<CarProperties> GetCarProperties() const;

protected:
    /// The observer's own start, with `gameServerNetworkCar` set.
    virtual void OnCarSpawned() {}
};

}  // namespace NORV::Velkor
