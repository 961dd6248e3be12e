/*
 * Makes the visible suspension parts follow a car's wheels in each late frame. Each wheel's data
 * waits for the wheel model that its collider announces, and nothing moves until all four have
 * arrived. A garage wheel and a driving wheel share this code: where the garage collider is set,
 * it is read in place of the vehicle's.
 */
#include "car/garage/upgrades/suspension.h"

#include "car/garage/presentation/garage_wheels.h"
#include "platform/physics/wheel_collider.h"
#include "platform/vehicle/vehicle_wheel.h"

namespace NORV::Velkor {

void SuspensionWheelData::Initialize() {
    auto& generated =
        garageWheelCollider ? garageWheelCollider->onWheelTransformGenerated : vehicleWheelCollider->modelAligned;
    generated.Add(this, &SuspensionWheelData::OnWheelGenerated);
}

void SuspensionWheelData::OnWheelGenerated(Ref<SceneObject> wheel) {
    m_WheelTransform = wheel;
    const float camber = garageWheelCollider ? garageWheelCollider->camber : vehicleWheelCollider->camber;
    // The side of the car decides the sign, so both sides lean as mirror images: a camber of 2
    // turns a wheel at x = -0.8 by -2 and one at x = 0.8 by 2.
    wheelCamberTransform->SetLocalRotation(AngleAxis(Sign(wheel->LocalPosition().x) * camber, Axis::Forward));
}

void SuspensionWheelData::UpdateHub() {
    if (!m_WheelTransform) return;

    const WheelCollider& collider =
        garageWheelCollider ? *garageWheelCollider->wheelCollider : *vehicleWheelCollider->collider;
    wheelCamberTransform->SetPosition(m_WheelTransform->Position());
    wheelHubTransform->SetLocalRotation(AngleAxis(collider.steerAngle, Axis::Up));
    // A garage wheel does not roll, so its spin stays at 0.
    wheelSpinTransform->SetLocalRotation(
        AngleAxis(garageWheelCollider ? 0 : vehicleWheelCollider->RollAngle(), Axis::Right));
}

void Suspension::OnCreate() {
    for (SuspensionWheelData& wheel : wheels) wheel.Initialize();
}

Routine Suspension::AwaitWheels() {
    const auto areReady = [this] { return std::ranges::all_of(wheels, &SuspensionWheelData::IsInitialized); };
    if (!areReady()) {
        Log::Info("Waiting for wheel data initialization...");
        // The text names the right wheel first but the array holds the left one first, hence the
        // indices 1, 0, 3, 2.
        Log::Info("Front Right: {}, Front Left: {}, Rear Right: {}, Rear Left: {}", wheels[1].IsInitialized(),
                  wheels[0].IsInitialized(), wheels[3].IsInitialized(), wheels[2].IsInitialized());
        co_await Until(areReady);
    }
    m_IsRigBuilt = true;
    Log::Info("Suspension rig initialized successfully.");
}

void Suspension::OnLateFrame() {
    if (!m_IsRigBuilt) return;
    for (SuspensionWheelData& wheel : wheels) wheel.UpdateHub();
}

}  // namespace NORV::Velkor
