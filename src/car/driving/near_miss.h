#pragma once

#include "car/car_properties.h"
#include "platform/physics/contact.h"
#include "platform/scene/layers.h"

namespace NORV::Velkor {

/// Reports each obstacle or traffic car that comes close beside the car.
class CarPassByController : public Component, public CarComponent {
public:
    /// The watched box is this many times as wide as the car.
    float boxColliderMultiplier = 2;
    LayerMask excludeLayer = 0;
    Multicast<Collider&> carPassByAction;

private:
    class Sensor;

    void OnStart() override;
};

/// Counts a fast pass that no crash follows as a near miss, for the missions.
class CarMissionController : public Component, public CarComponent {
private:
    void OnStart() override;
    void OnPlayerCollision(VehicleController& vehicle, const Contact& contact);
    void OnCarPassBy();
    Routine CheckCarNearMiss();

    RoutineHandle m_PendingNearMiss;
};

}  // namespace NORV::Velkor
