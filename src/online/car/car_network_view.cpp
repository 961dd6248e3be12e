/*
 * Gives a car's networked components the identity of the view they observe, and a check that a
 * call came from its owner. The view is asked anew on each call, and fixed fallbacks answer while
 * there is none.
 */
#include "online/car/car_network_view.h"

#include "online/car/game_server_network_car.h"

namespace NORV::Velkor {

int NetworkViewDetailsObserver::OwnerId() const {
    const auto view = GetNorvNetworkView();
    return view ? view->ActorId() : 0;
}

int NetworkViewDetailsObserver::ViewID() const {
    const auto view = GetNorvNetworkView();
    return view ? view->ViewId() : 0;
}

std::string NetworkViewDetailsObserver::OwnerName() const {
    const auto view = GetNorvNetworkView();
    return view ? view->GetOwner().nickName : "UnKnown";
}

// The car is stored before the hook runs, since GetCarProperties() gives null until then and an
// observer may need the hub in its OnCarSpawned.
void CarNetworkObserver::Initialize(GameServerNetworkCar& car) {
    gameServerNetworkCar = &car;
    OnCarSpawned();
}

Ref<CarProperties> CarNetworkObserver::GetCarProperties() const {
    return gameServerNetworkCar ? gameServerNetworkCar->GetCarProperties() : nullptr;
}

bool NetworkViewDetailsObserver::IsFromOwner(uint8_t senderActorId, std::string_view method) const {
    if (senderActorId == OwnerId()) return true;
    Log::Warning("{0} of view {1}/{2} came from actor {3}, who does not own it, and is ignored", method, OwnerId(),
                 ViewID(), senderActorId);
    return false;
}

}  // namespace NORV::Velkor
