/*
 * Ties a wheel collider to the ground, the visible model and the skid marks. SetGrip turns ground,
 * tyre state and the controller's shares into friction stiffness; each frame poses the model from
 * the collider, and each physics step extends or breaks off the skid trail.
 */
#include "platform/vehicle/vehicle_wheel.h"

#include "platform/physics/rigid_body.h"
#include "platform/vehicle/skid_marks.h"
#include "platform/vehicle/vehicle_settings.h"

namespace NORV {
namespace {

constexpr float DeflatedGrip = 0.55f;
/// The slip that counts as a full slide; up to the curve's peak the tyre only flexes.
constexpr float FullSlip = 0.6f;
constexpr float GrippingSlip = 0.1f;
constexpr float MarkLeadSteps = 1.3f;

}  // namespace

const GroundMaterial& VehicleWheel::Ground() const {
    return m_Grounds->At(groundIndex);
}

// Forward slip 0.3 with sideways slip 0.4 makes 0.5 in all, which gives (0.5 - 0.1) / (0.6 - 0.1)
// = 0.8.
float VehicleWheel::TotalSlip() const {
    const auto& hit = collider->GroundHit();
    return hit ? InverseLerp(GrippingSlip, FullSlip, std::hypot(hit->forwardSlip, hit->sidewaysSlip)) : 0;
}

float VehicleWheel::ForwardSlip() const {
    const auto& hit = collider->GroundHit();
    return hit ? Clamp(hit->forwardSlip, -1, 1) : 0;
}

void VehicleWheel::Deflate() {
    // The saved radius doubles as the flag for a flat tyre; a second call would overwrite it with
    // the shrunken one.
    if (IsDeflated()) return;
    m_InflatedRadius = collider->radius;
    collider->radius *= Clamp(deflatedRadiusMultiplier, 0.5f, 1);
}

void VehicleWheel::Inflate() {
    if (IsDeflated()) collider->radius = std::exchange(m_InflatedRadius, 0);
}

void VehicleWheel::SetGrip(float forwardShare, float sidewaysShare) {
    const GroundMaterial& ground = Ground();
    const float tyre = IsDeflated() ? DeflatedGrip : 1;
    // Computed afresh from the ground, not scaled from the last value, so repeated calls do not
    // add up.
    collider->forwardFriction.stiffness = ground.forwardStiffness * tyre * forwardShare;
    collider->sidewaysFriction.stiffness = ground.sidewaysStiffness * tyre * sidewaysShare;
}

void VehicleWheel::OnCreate() {
    if (!collider) collider = GetComponent<WheelCollider>();
    m_Body = GetComponentInParent<RigidBody>();
    // Two frames, so that listeners which subscribe when they start are in time.
    StartTask(this, [this]() -> Routine {
        co_await Frames(2);
        Align();
    });
}

void VehicleWheel::Align() {
    m_IsAligned = true;
    if (model) modelAligned(model);
}

void VehicleWheel::OnEnable() {
    if (model) model->SetActive(true);
}

void VehicleWheel::OnDisable() {
    // Cuts the trail, so that a wheel switched on again does not continue it from its old place.
    m_LastSkidMark = -1;
    if (model && !Object().IsActiveSelf()) model->SetActive(false);
}

void VehicleWheel::OnFrame() {
    m_RollAngle = Repeat(m_RollAngle + collider->Spin() * RadToDeg * Time::Delta(), 360);
    if (!model) return;
    // The two sides lean opposite ways, hence the change of sign. Roll comes last in the product
    // below, so the wheel turns about its steered and tilted axle.
    const Quaternion steered = Euler(0, collider->steerAngle, IsLeft() ? -camber : camber);
    model->SetPose(collider->WorldPose().position, Object().Rotation() * steered * Euler(m_RollAngle, 0, 0));
}

void VehicleWheel::OnPhysicsStep() {
    const float slip = TotalSlip();
    // TotalSlip is 0 without a hit, so a ground slip of 0 or more ensures that the hit read below
    // exists.
    if (!m_Settings->useSkidMarks || slip <= Ground().slip) {
        m_LastSkidMark = -1;
        return;
    }
    const WheelHit& hit = *collider->GroundHit();
    // The hit is a step old, and the car is about to move on by another.
    const Vector3 point = hit.point + m_Body->Velocity() * (MarkLeadSteps * Time::Delta());
    m_LastSkidMark = SkidMarks::Get().AddMark(point, hit.normal, slip, width, m_LastSkidMark, groundIndex);
}

}  // namespace NORV
