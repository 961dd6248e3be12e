/*
 * Passes each call from the view to the writing or reading side by the stream's direction, leaving
 * the stream untouched while that side's flag is off.
 */
#include "online/room_service/network_car_sync_base.h"

#include "car/car_properties.h"

namespace NORV::Velkor {

void NetworkCarSyncBase::OnRelaySerializeView(RoomStream& stream, const RoomMessageInfo& info) {
    if (stream.IsWriting()) {
        if (canWriteToStream) WriteToStream(stream, info);
    } else if (canReadFromStream) {
        ReadFromStream(stream, info);
    }
}

void NetworkCarSyncBase::AssignCar(SceneObject& car) {
    carProperties = car.GetComponent<CarProperties>();
}

// Without a view the component counts as not owned.
bool NetworkCarSyncBase::IsMine() const {
    const Ref<RoomNetworkView> view = View();
    return view && view->IsMine();
}

}  // namespace NORV::Velkor
