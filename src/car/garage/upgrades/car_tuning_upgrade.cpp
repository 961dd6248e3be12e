/*
 * Distributes tuning and tyre values to the places that use them: wheel models, wheel colliders,
 * the vehicle controller and the rigid body. Both bulk overloads break their settings into single
 * pairs of type and value, and the overload for one pair offers each to every target, which
 * ignores the types that don't concern it. A new type therefore has no effect until one of the
 * targets handles it.
 */
#include "car/garage/upgrades/car_tuning_upgrade.h"

#include "car/garage/data/car_events.h"
#include "car/garage/presentation/car_lod_parts.h"
#include "car/garage/presentation/car_look.h"
#include "car/garage/presentation/garage_wheels.h"
#include "platform/base/text.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "platform/vehicle/vehicle_controller.h"

namespace NORV::Velkor {

using enum CarTuningType;

void CarTuningUpgrade::OnInitialize() {
    if (Hub().IsMine()) {
        // The player's own car receives one changed value at a time, whereas another player's car
        // reads everything again when its data is updated. Both start with a full Refresh.
        Asset<CarTuningUpdatedEvent>()->AddListener(this, [this](const CarTuningConfigurations& change) {
            ApplyTuneSettings(change.carTuningType, change.value);
        });
    } else {
        Hub().carDataUpdatedAction.Add(this, &CarTuningUpgrade::Refresh);
    }
    Refresh();
}

void CarTuningUpgrade::Refresh() {
    ApplyTuneSettings(CarLook(Hub()).Tune());
    ApplyTireSettings(CarLook(Hub()).Tires());
}

void CarTuningUpgrade::ApplyTuneSettings(const CarTuneSettings& tune) {
    ApplyTuneSettings(CarCamber, tune.camber);
    ApplyTuneSettings(TrackWidth, tune.trackWidth);
    ApplyTuneSettings(FrontSuspensionHeight, tune.frontSuspensionDistance);
    ApplyTuneSettings(RearSuspensionHeight, tune.rearSuspensionDistance);
    ApplyTuneSettings(CurbWeight, tune.carWeight);
    ApplyTuneSettings(Braking, tune.brakeTorque);
    ApplyTuneSettings(SpringStiffness, tune.springStiffness);
}

void CarTuningUpgrade::ApplyTireSettings(const CarTireSettings& tires) {
    // The profile goes first: a flat tyre's radius is a share of the whole one.
    ApplyTuneSettings(TireProfile, tires.tireOuterDiameter);
    ApplyTuneSettings(RimDiameter, tires.rimDiameter);
    ApplyTuneSettings(RimWidth, tires.tireWidth);
}

void CarTuningUpgrade::ApplyTuneSettings(CarTuningType type, float value) {
    // References to models that are gone have become null, and the loop below calls through each
    // one unchecked.
    std::erase(m_WheelControllers, nullptr);
    for (const Ref<CarLodWheelController>& model : m_WheelControllers) {
        if (type == TireProfile) model->UpdateTireProfile(value);
        if (type == RimDiameter) model->UpdateRimDiameter(value);
        if (type == RimWidth) model->UpdateWheelWidth(value);
    }
    for (const Ref<WheelCollider>& wheel : Hub().wheelColliders) ApplyToCollider(*wheel, type, value);
    // The controller may be absent. Braking then has no effect, since only ApplyToVehicle handles
    // it.
    if (Hub().carController) ApplyToVehicle(*Hub().carController, type, value);
    if (type == CurbWeight) Hub().Body()->SetMass(value);
}

void CarTuningUpgrade::ApplyToCollider(WheelCollider& wheel, CarTuningType type, float value) const {
    // Wheels are told apart only by these letters in their object's name. Renaming an object can
    // flip its track width or cut it off from its suspension height.
    const auto isNamed = [&](const char* first, const char* second) {
        return Contains(wheel.Object().Name(), first) || Contains(wheel.Object().Name(), second);
    };
    switch (type) {
        case TireProfile:
            wheel.radius = CarTireSettings{.tireOuterDiameter = value}.Radius();
            break;
        case TrackWidth:
            // Mirrored for the two sides: 0.1 becomes -0.1 on FL and RL and 0.1 on the others,
            // which moves the centres 0.2 further apart than 0 would.
            wheel.center.x = isNamed("FL", "RL") ? -value : value;
            break;
        case SpringStiffness:
            wheel.spring.stiffness = value;
            break;
        case FrontSuspensionHeight:
            if (isNamed("FL", "FR")) wheel.suspensionDistance = value;
            break;
        case RearSuspensionHeight:
            if (isNamed("RL", "RR")) wheel.suspensionDistance = value;
            break;
        case CarCamber:
            // This reaches only wheels on show; driven ones get their camber in ApplyToVehicle.
            if (const auto garageWheel = wheel.GetComponent<GarageWheelCollider>()) garageWheel->camber = value;
            break;
        default:
            break;
    }
}

void CarTuningUpgrade::ApplyToVehicle(VehicleController& vehicle, CarTuningType type, float value) const {
    if (type == Braking) vehicle.brakeTorque = value;
    for (const Ref<VehicleWheel>& wheel : vehicle.wheels) {
        // Divides by the radius that TireProfile has written to the colliders, so a new profile
        // needs the rim applied again. The first collider stands for all, as they share one
        // radius, and there must be at least one.
        if (type == RimDiameter)
            wheel->deflatedRadiusMultiplier = value / InchesPerMetre / Hub().wheelColliders.front()->radius;
        if (type == RimWidth) wheel->width = value / InchesPerMetre * 2;
        if (type == CarCamber) wheel->camber = value;
    }
}

}  // namespace NORV::Velkor
