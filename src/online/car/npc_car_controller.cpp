/*
 * Strips a car of its driving components and switches off its vehicle simulation, while its own
 * rigid body stays free to move. OnCreate gathers the bodies and colliders and destroys the
 * driving parts; OnStart then launches a routine that waits for the wheels to align before it
 * calls DisableVehicle and SetNpcTagInCollider. DisableVehicle works on the lists that OnCreate
 * fills, so it has to run after it.
 */
#include "online/car/npc_car_controller.h"

#include "car/car_properties.h"
#include "car/data/car_layers.h"
#include "car/driving/car_behaviour_controller.h"
#include "car/driving/car_drift_calculation_controller.h"
#include "car/driving/game_play_car_controller.h"
#include "car/driving/near_miss.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "platform/vehicle/vehicle_controller.h"
#include "world/effects/skid_fx_controller.h"

namespace NORV::Velkor {
namespace {

template <class T>
void DestroyPart(const CarProperties& hub) {
    // A car that lacks the part is left as it is.
    if (const Ref<T> part = hub.Object().GetComponent<T>()) part->DestroyNow();
}

}  // namespace

Ref<VehicleController> NpcCarController::CarController() const {
    return m_CarProperties ? m_CarProperties->carController : nullptr;
}

void NpcCarController::OnCreate() {
    m_CarProperties = GetComponent<CarProperties>();
    // Inactive children are gathered too, so a part that is activated later has already been made
    // kinematic or had its collider switched off by DisableVehicle.
    m_BodiesInsideCar = Object().GetComponentsInChildren<RigidBody>(Search::IncludeInactive);
    m_ColliderInsideCar = Object().GetComponentsInChildren<Collider>(Search::IncludeInactive);
    DestroyPart<CarBehaviourController>(*m_CarProperties);
    DestroyPart<CarDriftCalculationController>(*m_CarProperties);
    DestroyPart<CarMissionController>(*m_CarProperties);
    if (const auto controller = m_CarProperties->Part<GamePlayCarController>()) controller->KeepOnlyEngineSimulation();
    // Its owner's game decides what a knock does to it.
    if (const Ref<VehicleController> vehicle = CarController()) vehicle->useOwnDamage = false;
}

void NpcCarController::OnStart() {
    StartRoutine(WaitForWheelsAndDisable());
}

Routine NpcCarController::WaitForWheelsAndDisable() {
    // Set before the first wait, so that the vehicle takes no local control during the frames in
    // which it still runs.
    CarController()->isExternallyControlled = true;
    co_await NextFrame();
    const std::vector<Ref<VehicleWheel>> wheels = CarController()->wheels;
    // A null wheel counts as aligned, and a car without wheels passes at once. The wait has to
    // come first because DisableVehicle turns the wheel components off.
    co_await Until([wheels] {
        return std::ranges::all_of(wheels, [](const Ref<VehicleWheel>& wheel) { return !wheel || wheel->IsAligned(); });
    });
    DisableVehicle();
    SetNpcTagInCollider();
}

// Needs both a vehicle controller and a body on the car; neither is checked here.
void NpcCarController::DisableVehicle() {
    VehicleController& vehicle = *CarController();
    RigidBody& body = *m_CarProperties->Body();
    if (vehicle.centerOfMass) {
        // The marker's position is in world space, while the body takes its centre of mass in the
        // car's own space.
        body.SetCenterOfMass(Object().InverseTransformPoint(vehicle.centerOfMass->Position()));
    }
    vehicle.isExternallyControlled = true;
    vehicle.SetEnabled(false);
    for (const Ref<Collider>& collider : m_ColliderInsideCar) {
        if (collider && collider->Object().Name() != OuterColliderName) collider->SetEnabled(false);
    }
    for (const Ref<VehicleWheel>& wheel : vehicle.wheels) {
        if (!wheel) continue;
        if (const auto smoke = wheel->GetComponent<SkidFxController>()) smoke->SetEnabled(false);
        wheel->SetEnabled(false);
        // Has to follow the sweep over the colliders, so that a wheel collider switched off there
        // comes back on.
        if (wheel->collider) wheel->collider->SetEnabled(true);
        if (wheel->model) wheel->model->SetActive(true);
    }
    for (const Ref<RigidBody>& inside : m_BodiesInsideCar) {
        if (inside) inside->SetKinematic(true);
    }
    // Has to come after the loop, since the gathered list may hold the car's own body as well.
    body.SetKinematic(false);
}

void NpcCarController::SetNpcTagInCollider() {
    const CarProperties& hub = *m_CarProperties;
    const auto tag = [](const auto& collider) { collider->Object().SetTag(CarTags::NpcCar); };
    // An empty list logs one error. A null entry logs its own error and the rest are still tagged:
    // of three doors with one null, two get the tag.
    const auto tagList = [&](const auto& colliders, std::string_view none, std::string_view one) {
        if (colliders.empty()) return Log::Error("{0} ({1})", none, Object().Path());
        for (const auto& collider : colliders) {
            if (collider) {
                tag(collider);
            } else {
                Log::Error("{0} ({1})", one, Object().Path());
            }
        }
    };
    if (hub.mainCollider) {
        tag(hub.mainCollider);
    } else {
        Log::Error("Main collider is not assigned in CarProperties. ({0})", Object().Path());
    }
    if (hub.chassisCollider) {
        tag(hub.chassisCollider);
    } else {
        Log::Error("Chassis collider is not assigned in CarProperties. ({0})", Object().Path());
    }
    tagList(hub.doorColliders, "Door colliders are not assigned in CarProperties.",
            "One of the door colliders is not assigned in CarProperties.");
    tagList(hub.partsColliders, "Parts colliders are not assigned in CarProperties.",
            "One of the parts colliders is not assigned in CarProperties.");
    tagList(hub.wheelColliders, "Wheel colliders are not assigned in CarProperties.",
            "One of the wheel colliders is not assigned in CarProperties.");
}

}  // namespace NORV::Velkor
