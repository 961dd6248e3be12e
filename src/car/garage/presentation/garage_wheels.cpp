/*
 * Poses a car's wheels, calipers and discs from the state of their wheel colliders. A wheel stays
 * untouched until its model has arrived and hangs on a pivot; after that, OnFrame turns the
 * collider's position, steering angle and rpm into the pivot's pose. SetSteering animates nothing
 * but the steering angle, which the models then pick up.
 */
#include "car/garage/presentation/garage_wheels.h"

#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/renderer.h"
#include "platform/tween/tween.h"

namespace NORV::Velkor {
namespace {

/// The pivot lies this far inside the wheel, about where a real one leans and steers.
constexpr float PivotInset = 0.075f;
constexpr float ParkingBrakeTorque = 100000;
constexpr float SteeringDelaySeconds = 2;
constexpr float SteeringSeconds = 1;
constexpr float ShowSteerAngle = 30;

// 360 degrees over 60 seconds gives the factor 6: at 60 rpm, a frame of 0.02 s rolls the wheel by
// 7.2 degrees.
float DegreesRolled(const WheelCollider& wheel) {
    return wheel.Rpm() * 6 * Time::Delta();
}

}  // namespace

Routine GarageWheelCollider::CreatePivot() {
    co_await Until([this] { return bool(wheelTransform->GetComponentInChildren<Renderer>()); });

    const Ref<SceneObject> pivot = wheelTransform->Parent()->CreateChild("Pivot_" + wheelTransform->Name());
    pivot->SetPose(RendererBounds(*wheelTransform).center, Object().Rotation());
    // The model moves outward by the inset that OnFrame takes off the pivot's position, so the two
    // cancel out and the model ends at wheelOffset.
    wheelTransform->SetPosition(wheelTransform->Position() + Object().Right() * Side() * PivotInset);
    wheelTransform->SetParent(pivot);
    wheelTransform = pivot;
    m_Initialized = true;
    // Poses the pivot before the listeners below receive it.
    OnFrame();
    onWheelTransformGenerated.Invoke(pivot);
}

void GarageWheelCollider::OnFrame() {
    if (!m_Initialized) return;

    m_RotationValue += DegreesRolled(*wheelCollider);
    // Camber is multiplied in from the left, so the lean stays about the object's forward axis
    // however far the wheel has rolled or steered.
    const Quaternion upright = Object().Rotation() * Euler(m_RotationValue, wheelCollider->steerAngle, 0);
    wheelTransform->SetPose(
        wheelCollider->WorldPose().position + Object().Right() * Side() * (wheelOffset - PivotInset),
        AngleAxis(Side() * camber, Object().Forward()) * upright);
}

void GarageWheelCollider::OnPhysicsStep() {
    // Set again in each physics step, so another value written here does not last.
    wheelCollider->brakeTorque = ParkingBrakeTorque;
}

void GarageCarController::OnCreate() {
    Hub().Body()->SetCenterOfMass(Object().InverseTransformPoint(centerOfMass->Position()));
}

void GarageCarController::SetSteering() {
    const auto steer = [this](float angle) {
        frontLeftWheelCollider->wheelCollider->steerAngle = frontRightWheelCollider->wheelCollider->steerAngle = angle;
    };
    Tweens::DelayedCall(SteeringDelaySeconds,
                        {this, [this, steer] {
                             Tweens::Value(this, 0.f, ShowSteerAngle, SteeringSeconds, steer).SetEase(Ease::OutSine);
                         }});
}

void DiscCaliper::OnLateFrame() {
    // Only position and steering are taken over, which keeps the wheel's roll out of the caliper.
    Object().SetPosition(wheelTransform->Position());
    if (!disableRotation) Object().SetLocalEulerAngles({0, wheelCollider->steerAngle, 0});
}

void DiscCaliperHub::OnFrame() {
    Object().SetPosition(wheelCollider->WorldPose().position);
    m_DiscRotationValue.x += DegreesRolled(*wheelCollider);
    discTransform->SetLocalEulerAngles(m_DiscRotationValue);
    if (!disableCaliperRotation) Object().SetLocalEulerAngles({0, wheelCollider->steerAngle, 0});
}

}  // namespace NORV::Velkor
