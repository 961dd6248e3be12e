#pragma once

#include "platform/scene/component.h"

namespace NORV {
class Collider;
class RigidBody;
class VehicleController;
}  // namespace NORV

namespace NORV::Velkor {

class CarProperties;

/// Makes a spawned car the puppet of another player's: it no longer drives, scores or runs missions here, the vehicle
/// stops simulating it, and only its outer collider ("EXT_Collider") and its wheels stay in play, tagged "NPCCar" so
/// that doors and props know it. Where it is comes from its car sync alone. Its engine simulator and backfire events
/// stay, since the stream and the effects drive the remote car's sound through them.
class NpcCarController : public Component {
public:
    static constexpr char OuterColliderName[] = "EXT_Collider";

    Ref<VehicleController> CarController() const;

    void DisableVehicle();
    void SetNpcTagInCollider();

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    Routine WaitForWheelsAndDisable();

    Ref<CarProperties> m_CarProperties;
    std::vector<Ref<RigidBody>> m_BodiesInsideCar;
    std::vector<Ref<Collider>> m_ColliderInsideCar;
};

}  // namespace NORV::Velkor
