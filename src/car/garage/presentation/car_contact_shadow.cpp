/*
 * Each late frame, fits the patch to four wheel contact points taken in the car's own space.
 */
#include "car/garage/presentation/car_contact_shadow.h"

#include "car/car_properties.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/renderer.h"

namespace NORV::Velkor {

void CarContactShadow::OnLateFrame() {
    constexpr float Lift = 0.025f;
    const CarProperties& car = *GetComponentInParent<CarProperties>();
    const auto contact = [&](size_t index) {
        const WheelCollider& wheel = *car.wheelColliders[index];
        return car.Object().InverseTransformPoint(wheel.WorldPose().position) + Axis::Down * wheel.radius;
    };
    const auto isGrounded = [](const Ref<WheelCollider>& wheel) { return wheel->IsGrounded(); };
    // A kinematic body skips the wheel test; otherwise two grounded wheels are enough.
    const bool isOnWheels = car.Body()->IsKinematic() || std::ranges::count_if(car.wheelColliders, isGrounded) >= 2;
    GetComponent<Renderer>()->SetEnabled(isOnWheels);
    if (!isOnWheels) return;

    // The signs imply the wheel order front left, front right, rear left, rear right.
    const Vector3 forward = contact(0) + contact(1) - contact(2) - contact(3);
    const Vector3 right = contact(1) + contact(3) - contact(0) - contact(2);
    const float height = (contact(0).y + contact(1).y + contact(2).y + contact(3).y) / 4 + Lift;
    // Looks along the car's down direction with its top towards the front; z is kept.
    Object().SetLocalPose({0, height, Object().LocalPosition().z}, LookRotation(Cross(right, forward), forward));
}

}  // namespace NORV::Velkor
