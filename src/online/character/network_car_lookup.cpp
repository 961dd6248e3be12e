/*
 * Turns a networked car into an owner id and a view id, and finds a car again from such a pair or
 * from its owner's actor id alone. Both searches go through the client's views and end in CarOf,
 * which gives a car only for a car view that has its hub.
 */
#include "online/character/network_car_lookup.h"

#include "car/car_properties.h"
#include "online/car/car_network_view.h"
#include "online/car/game_server_network_car.h"
#include "realtime/client/network_client_controller.h"

namespace NORV::Velkor {

using namespace RealtimeMultiplayer;

namespace {

Ref<CarProperties> CarOf(const NorvNetworkView* view) {
    const auto car = dynamic_cast<const CarNetworkView*>(view);
    const Ref<GameServerNetworkCar> networkCar = car ? car->GetGameServerNetworkCar() : nullptr;
    return networkCar ? networkCar->GetCarProperties() : nullptr;
}

}  // namespace

NetworkViewAddress ViewOfCar(const CarProperties& car) {
    if (!car.Settings().networkViewDetails) return {};
    return {static_cast<uint8_t>(car.Settings().networkViewDetails->OwnerId()),
            static_cast<uint16_t>(car.Settings().networkViewDetails->ViewID())};
}

Ref<CarProperties> FindCarOfView(uint8_t ownerId, uint16_t viewId) {
    const auto client = NetworkClientController::Instance();
    return client ? CarOf(client->GetView(ownerId, viewId).Get()) : nullptr;
}

Ref<CarProperties> FindCarOfActor(uint8_t actorId) {
    const auto client = NetworkClientController::Instance();
    if (!client) return {};
    for (const Ref<NorvNetworkView>& view :
         client->GetNetworkViewHelper().GetNearestNetworkViews("GameServerNetworkCar", NetworkViewHelper::AnyCell)) {
        // The first car view of that actor ends the search, even when CarOf finds no car behind it
        // yet.
        if (view->ActorId() == actorId && dynamic_cast<const CarNetworkView*>(view.Get())) return CarOf(view.Get());
    }
    return {};
}

}  // namespace NORV::Velkor
