#pragma once

// How a character finds the cars of the game-server session that its owner names.

#include <cstdint>

#include "platform/scene/component.h"

namespace NORV::Velkor {

class CarProperties;

struct NetworkViewAddress {
    uint8_t ownerId = 0;
    uint16_t viewId = 0;
};

/// Of a networked car; zeros for a car that is not.
NetworkViewAddress ViewOfCar(const CarProperties& car);
/// The car spawned for that car view. Empty for an unknown view, a view of another kind, or a car not spawned yet.
Ref<CarProperties> FindCarOfView(uint8_t ownerId, uint16_t viewId);
/// The car of the first car view that the actor owns.
Ref<CarProperties> FindCarOfActor(uint8_t actorId);

}  // namespace NORV::Velkor
