/*
 * Finds close passes with a trigger box around the car and turns fast ones into near misses for
 * the missions. CarPassByController builds the box, and its Sensor forwards matching colliders
 * through carPassByAction. CarMissionController then waits a moment before it reports, and a crash
 * in that time cancels the report.
 */
#include "car/driving/near_miss.h"

#include "car/data/car_layers.h"
#include "gameplay/missions/data/mission.h"
#include "gameplay/missions/data/mission_actions.h"
#include "platform/physics/collider.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene.h"

namespace NORV::Velkor {
namespace {

constexpr float ExtraLength = 0.5f;
constexpr float NearMissSpeed = 79;
// Seconds in which a crash can still cancel the pass.
constexpr float NearMissDelay = 0.5f;

}  // namespace

// Sits on the child object beside the trigger box and passes its contacts to the owner.
class CarPassByController::Sensor : public Component, public ContactListener {
public:
    explicit Sensor(CarPassByController& owner) : m_Owner(&owner) {}

    void OnTriggerEnter(Collider& other) override {
        if (other.Tag() == CarTags::Obstacle || other.Tag() == CarTags::NpcCar) m_Owner->carPassByAction(other);
    }

private:
    Ref<CarPassByController> m_Owner;
};

void CarPassByController::OnStart() {
    const Vector3 size = Hub().Settings().cameraProperties.carDimensions;
    const Ref<SceneObject> zone = Object().CreateChild("Pass By Collider");
    zone->SetLayer(Layers::Named(CarLayers::Vehicle));
    zone->AddComponent<Sensor>(*this);
    // A car 2 m wide and 4.5 m long gets a box of 4 by 5 m: a metre to each side, but just 0.25 m
    // at either end.
    const auto box =
        zone->AddComponent<BoxCollider>(Vector3(size.x * boxColliderMultiplier, size.y, size.z + ExtraLength));
    box->excludedLayers = excludeLayer;
    box->SetTrigger(true);
}

void CarMissionController::OnStart() {
    if (!Hub().IsMine()) return;
    Asset<VehicleScene>()->playerCollided.Add(this, &CarMissionController::OnPlayerCollision);
    Hub().Part<CarPassByController>()->carPassByAction.Add(this, &CarMissionController::OnCarPassBy);
}

void CarMissionController::OnPlayerCollision(VehicleController& vehicle, const Contact& contact) {
    // The event comes from the scene, so it may concern another vehicle.
    if (&vehicle != Hub().carController.Get()) return;
    const std::string& tag = contact.collider->Tag();
    if (tag == CarTags::Obstacle || tag == CarTags::Car) m_PendingNearMiss.Stop();
}

void CarMissionController::OnCarPassBy() {
    // A pass during the wait is dropped, so two cars passed within half a second count once.
    if (m_PendingNearMiss.IsRunning() || Hub().carController->Speed() < NearMissSpeed) return;
    m_PendingNearMiss = StartRoutine(CheckCarNearMiss());
}

Routine CarMissionController::CheckCarNearMiss() {
    co_await Seconds(NearMissDelay);
    ReportMissionActions<NearMissMissionAction>();
}

}  // namespace NORV::Velkor
