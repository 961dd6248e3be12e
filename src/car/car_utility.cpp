/*
 * Works out how high a car's root sits and how far it pitches, from where its front and rear
 * wheels touch the ground.
 */
#include "car/car_utility.h"

#include "car/car_properties.h"
#include "car/garage/data/car_configuration.h"
#include "platform/physics/wheel_collider.h"

namespace NORV::Velkor::CarUtility {

float GetCarYPosition(const CarProperties& hub, const CarTireSettings& tires, const CarTuneSettings& tune,
                      Quaternion& pitch) {
    const auto contactOf = [&](const WheelCollider& wheel, float suspensionDistance) {
        // Half the suspension travel counts as the resting position: radius 0.35, travel 0.2 and
        // centre 0.05 give a drop of 0.35 + 0.1 - 0.05 = 0.4.
        const float drop = tires.Radius() + suspensionDistance / 2 - wheel.center.y;
        return hub.Object().InverseTransformPoint(wheel.Object().Position()) + Axis::Down * drop;
    };
    const Vector3 front = contactOf(*hub.wheelColliders.at(0), tune.frontSuspensionDistance);
    const Vector3 rear = contactOf(*hub.wheelColliders.at(2), tune.rearSuspensionDistance);
    pitch = Euler(std::atan2(front.y - rear.y, std::hypot(front.x - rear.x, front.z - rear.z)) * RadToDeg, 0, 0);
    // Takes the height of the front-to-rear line at z = 0, the root. Contacts at -0.4 and -0.5,
    // equally far from the root, give 0.45.
    return -Lerp(front.y, rear.y, InverseLerp(front.z, rear.z, 0));
}

float GetCarYPosition(const CarProperties& hub, Quaternion& pitch) {
    const CarConfiguration& car = *hub.carConfiguration;
    return GetCarYPosition(hub, car.customizedTireSettings, car.customizedTuneSettings, pitch);
}

}  // namespace NORV::Velkor::CarUtility
