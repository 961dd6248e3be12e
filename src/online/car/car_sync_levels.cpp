/*
 * Moves another player's car along the states received for it, at four levels of detail.
 * BasePhysicsStep counts the steps without movement; once there are too many, High and Mid skip
 * the rest of their step. Otherwise PhysicsSync fills the job from the body and the received
 * state, runs it and writes the result back to the body. Low eases the pose each frame instead,
 * and Invisible copies it. Init must come first, since it stores the pointers that the other
 * methods use. The wheels' eased steering and roll live in the shared network data, not in a
 * level.
 */
#include "online/car/car_sync_levels.h"

#include "car/car_properties.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "platform/vehicle/skid_marks.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_settings.h"
#include "world/effects/skid_fx_controller.h"

namespace NORV::Velkor {
namespace {

/// Nearly equal rotations blend linearly, since the spherical blend divides by a vanishing sine.
constexpr float LinearBlendDot = 0.9995f;
/// A received speed, in m/s, under which a wheel lays no mark.
constexpr float MarkingSpeed = 1;

// A share of 1 lands on the target, so a large rate cannot overshoot: over 0.02 s a rate of 5
// gives 0.1, and a rate of 100 gives 2, cut to 1. An infinite rate times a zero step is NaN, which
// counts as a full share.
float BlendShare(float rate, float deltaTime) {
    const float share = rate * deltaTime;
    return std::isnan(share) ? 1 : Clamp01(share);
}

Quaternion ShortSlerp(Quaternion from, Quaternion to, float t) {
    float dot = glm::dot(from, to);
    // A quaternion and its negative are the same rotation. A negative dot means that the blend
    // would go the long way round, so one end is negated.
    if (dot < 0) {
        to = -to;
        dot = -dot;
    }
    return dot > LinearBlendDot ? Lerp(from, to, t) : Slerp(from, to, t);
}

bool IsZero(Vector3 value) {
    return value == Vector3(0);
}

}  // namespace

// Jobs

void CarPhysicsSyncJob::Execute() {
    const float positionShare = BlendShare(parameters.positionLerpSpeed, deltaTime);
    const float rotationShare = BlendShare(parameters.rotationLerpSpeed, deltaTime);
    const double age = currentTime - networkUpdateTime;

    Vector3 predicted = networkPosition;
    // Height is left out, so a car that only falls or bounces in place is not predicted. The
    // division by speed below is reached only at PredictionSpeed or more, never at zero.
    const float speed = std::hypot(networkLinearVelocity.x, networkLinearVelocity.z);
    outTarget.reset();
    if (speed >= PredictionSpeed) {
        // At 20 m/s, with a state 0.1 s old and a multiplier of 1, the aim lies 2 m ahead of the
        // received position.
        predicted += networkLinearVelocity * static_cast<float>(age * parameters.timeMultiplier);
        // A datagram that came late or after a lost one must not pull the car back along its way.
        if (previousTarget) {
            const Vector3 heading = Vector3(networkLinearVelocity.x, 0, networkLinearVelocity.z) / speed;
            // Say the last aim was at 10 m, with 20 m/s and a step of 0.02 s: the aim should now
            // be at 10.4 m. A prediction of 9.4 m is 1 m behind, less than the 20 m allowed, so it
            // is moved up to 10.4 m. One 25 m behind is left as it is. Only the part along the
            // heading is changed; a sideways difference stays.
            const float behind = Dot(*previousTarget + networkLinearVelocity * deltaTime - predicted, heading);
            if (behind > 0 && behind < speed * LateStateSeconds) predicted += heading * behind;
        }
        outTarget = predicted;
    }
    // Tested before the distance, so that an outdated state cannot snap the car to an old place.
    if (age > parameters.networkTimeout) {
        outPosition = currentPosition;
        // The distance is measured to the received position, not the predicted one, so the lead of
        // a fast car does not itself cause a snap.
        outRotation = currentRotation;
    } else if (Distance(networkPosition, currentPosition) < parameters.maxSnapDistance) {
        outPosition = currentPosition + (predicted - currentPosition) * positionShare;
        outRotation = ShortSlerp(currentRotation, networkRotation, rotationShare);
    } else {
        outPosition = networkPosition;
        outRotation = networkRotation;
    }
    outLinearVelocity = currentLinearVelocity + (networkLinearVelocity - currentLinearVelocity) * positionShare;
    outAngularVelocity = currentAngularVelocity + (networkAngularVelocity - currentAngularVelocity) * rotationShare;
}

Quaternion NetworkCarWheelJob::Execute(NetworkCarWheelValue& wheel, Quaternion colliderRotation, float deltaTime) {
    // With a step of 0.02 s each call covers a tenth of what remains: from 0 toward 30 degrees the
    // angle goes to 3, then to 5.7. The roll at 600 rpm grows by 600 * 6 * 0.02 = 72 degrees a
    // step, and is wrapped at 360 so that it does not grow without end and lose float precision.
    wheel.currentSteerAngle += deltaTime * SteerRate * (wheel.networkSteerAngle - wheel.currentSteerAngle);
    // rpm × 360° ÷ 60 s
    wheel.lastWheelRotationValue = Repeat(wheel.lastWheelRotationValue + wheel.networkWheelRpm * 6 * deltaTime, 360);
    return colliderRotation * Euler(wheel.lastWheelRotationValue, wheel.currentSteerAngle, 0);
}

Pose CarSyncLevelLowJob::Execute(const Pose& current, const Pose& received, float frameTime) {
    // A frame of 0.2 s or longer gives a full share, so a slow frame ends on the received pose and
    // not past it.
    const float share = Clamp01(frameTime * Rate);
    return {current.position + (received.position - current.position) * share,
            ShortSlerp(current.rotation, received.rotation, share)};
}

// The base

void CarSyncLevel::Init(INetworkCarData& data, CarProperties& hub, const CarSyncParameterConfig& config) {
    // The configuration and the network data are kept by address, so both must outlive the level.
    m_CarSyncParameterConfig = &config;
    m_CarProperties = &hub;
    networkCarData = &data;
    m_CarTransform = hub.ObjectRef();
}

VehicleController& CarSyncLevel::CarController() const {
    return *m_CarProperties->carController;
}

// Looks at position alone, so a car that turns on the spot counts as a duplicate, and so does a
// parked one whose states still arrive. As the distance is squared, an amount of 0.0001 means 1
// cm.
bool CarSyncLevel::IsDataDuplicate() const {
    const float amount = m_CarSyncParameterConfig->carPhysicsSyncParameters.duplicateMagnitudeCheckAmount;
    return SquaredLength(m_LastNetworkPosition - networkCarData->GetNetworkPosition()) < amount;
}

void CarSyncLevel::BasePhysicsStep() {
    // Must run before m_LastNetworkPosition is overwritten below, or every step would look like a
    // duplicate. With a threshold of 10 the eleventh duplicate in a row stops the car, and a
    // single step with movement starts the count again.
    m_DuplicateCount = IsDataDuplicate() ? m_DuplicateCount + 1 : 0;
    m_AvoidSyncing = m_DuplicateCount > m_CarSyncParameterConfig->carPhysicsSyncParameters.duplicateDataThreshold;
    if (m_AvoidSyncing) {
        RigidBody& body = *m_CarProperties->Body();
        // The vertical speed is kept, so that a car stopped in the air can go on falling.
        body.SetVelocity({0, body.Velocity().y, 0});
        body.SetAngularVelocity({});
    }
    m_LastNetworkVelocity = networkCarData->GetLinearVelocity();
    m_LastNetworkPosition = networkCarData->GetNetworkPosition();
    m_LastNetworkRotation = networkCarData->GetNetworkRotation();
}

void CarSyncLevel::PhysicsSync() {
    RigidBody& body = *m_CarProperties->Body();
    m_Job.deltaTime = Time::PhysicsStepLength;
    m_Job.currentTime = Time::Now();
    m_Job.networkUpdateTime = networkCarData->GetNetworkUpdateTime();
    // Read back from the scene and the body instead of taken from the last result, so that what
    // physics did in between, such as a collision, enters the blend.
    m_Job.currentPosition = m_CarTransform->Position();
    m_Job.currentRotation = m_CarTransform->Rotation();
    m_Job.currentLinearVelocity = body.Velocity();
    m_Job.currentAngularVelocity = body.AngularVelocity();
    m_Job.networkPosition = networkCarData->GetNetworkPosition();
    m_Job.networkRotation = networkCarData->GetNetworkRotation();
    m_Job.networkLinearVelocity = networkCarData->GetLinearVelocity();
    m_Job.networkAngularVelocity = networkCarData->GetAngularVelocity();
    m_Job.parameters = m_CarSyncParameterConfig->carPhysicsSyncParameters;
    // Must come before Execute, which clears outTarget. The job is a member so that this aim
    // survives from one step to the next.
    m_Job.previousTarget = m_Job.outTarget;
    m_Job.Execute();
    body.SetPose(m_Job.outPosition, m_Job.outRotation);
    body.SetVelocity(m_Job.outLinearVelocity);
    body.SetAngularVelocity(m_Job.outAngularVelocity);
}

// Each level calls this when it becomes active and none undoes its settings on leaving, so every
// switch has to be set both ways here.
void CarSyncLevel::SetUp(bool isDynamic, bool hasDoorsAndParts) {
    CarProperties& hub = *m_CarProperties;
    if (hub.discCaliperHub) hub.discCaliperHub->SetActive(isDynamic);
    hub.Body()->SetKinematic(!isDynamic);
    if (hub.mainCollider) hub.mainCollider->SetEnabled(isDynamic);
    for (const Ref<Collider>& door : hub.doorColliders) {
        if (door) door->SetEnabled(hasDoorsAndParts);
    }
    for (const Ref<Collider>& part : hub.partsColliders) {
        if (part) part->SetEnabled(hasDoorsAndParts);
    }
    for (const Ref<WheelCollider>& wheel : hub.wheelColliders) {
        if (wheel) wheel->SetEnabled(isDynamic);
    }
}

// Low and Invisible do not update the particles in their steps, so the values of the last High or
// Mid step would otherwise stay in force.
void CarSyncLevel::StopSkidParticles() {
    for (const NetworkWheelCollider& wheel : networkCarData->GetWheelColliders()) {
        if (wheel.skidFxController) wheel.skidFxController->UpdateParticles(0, 0);
    }
}

// High

void CarSyncLevelHigh::Init(INetworkCarData& data, CarProperties& hub, const CarSyncParameterConfig& config) {
    CarSyncLevel::Init(data, hub, config);
    const auto& wheels = CarController().wheels;
    // The count stops at 255 to fit its type. The transform lists still hold every wheel, so an
    // index below the count is valid in all four lists.
    m_WheelCounts = static_cast<uint8_t>(std::min<size_t>(wheels.size(), UINT8_MAX));
    m_WheelColliderTransforms.clear();
    m_WheelModelTransform.clear();
    for (const Ref<VehicleWheel>& wheel : wheels) {
        m_WheelColliderTransforms.push_back(wheel->collider->ObjectRef());
        m_WheelModelTransform.push_back(wheel->model);
    }
    m_WheelColliderRotation.assign(m_WheelCounts, Quaternion());
    m_WheelModelRight.assign(m_WheelCounts, Axis::Right);
    m_IsWheelInitialized = false;
}

void CarSyncLevelHigh::Release() {
    m_WheelColliderTransforms.clear();
    m_WheelModelTransform.clear();
    m_WheelColliderRotation.clear();
    m_WheelModelRight.clear();
}

void CarSyncLevelHigh::OnPhysicsStep() {
    BasePhysicsStep();
    if (m_AvoidSyncing) return;
    PhysicsSync();
    if (m_IsWheelInitialized) return UpdateWheels();
    const auto& wheels = CarController().wheels;
    // Until every wheel is aligned only the body is synced. The step that finds them aligned just
    // records the models, and the wheels start to turn on the next one.
    if (!std::ranges::all_of(wheels, [](const Ref<VehicleWheel>& wheel) { return wheel && wheel->IsAligned(); })) {
        return;
    }
    // The models that turn are known only once the wheels have aligned them.
    for (size_t index = 0; index < m_WheelModelTransform.size(); ++index) {
        m_WheelModelTransform[index] = wheels[index]->model;
        if (wheels[index]->model) Log::Info("Network wheel model {0}", wheels[index]->model->Name());
    }
    m_IsWheelInitialized = true;
}

void CarSyncLevelHigh::UpdateWheels() {
    std::vector<NetworkCarWheelValue>& values = networkCarData->GetNetworkWheelColliders();
    std::vector<NetworkWheelCollider>& wheels = networkCarData->GetWheelColliders();
    // Only the wheels that both this car and the owner's have.
    const size_t count = std::min({size_t(m_WheelCounts), values.size(), wheels.size()});
    for (size_t index = 0; index < count; ++index) {
        const NetworkCarWheelValue& value = values[index];
        NetworkWheelCollider& wheel = wheels[index];
        const Ref<SceneObject>& model = m_WheelModelTransform[index];
        if (!wheel.wheelCollider || !model) continue;
        model->SetPosition(wheel.wheelCollider->WorldPose().position);
        m_WheelModelRight[index] = model->Right();
        m_WheelColliderRotation[index] = wheel.wheelColliderTransform->Rotation();
        LaySkidMark(index, value, wheel);
        if (!wheel.skidFxController) continue;
        // The index comes from the owner's game: with four entries here, an index of 4 is unknown
        // and gives -1 without slip.
        const bool isKnownGround = value.networkGroundIndex < m_GroundMaterials->entries.size();
        wheel.skidFxController->UpdateParticles(isKnownGround ? value.networkGroundIndex : -1,
                                                isKnownGround ? value.networkSlip : 0);
    }
    // A second pass, so that every collider rotation is read before any model is turned. It skips
    // the same wheels as the first, and their steering and roll do not advance.
    for (size_t index = 0; index < count; ++index) {
        const Ref<SceneObject>& model = m_WheelModelTransform[index];
        if (!model || !wheels[index].wheelCollider) continue;
        model->SetRotation(
            NetworkCarWheelJob::Execute(values[index], m_WheelColliderRotation[index], Time::PhysicsStepLength));
    }
}

void CarSyncLevelHigh::LaySkidMark(size_t index, const NetworkCarWheelValue& value, NetworkWheelCollider& wheel) const {
    if (!m_VehicleSettings->useSkidMarks) return;
    const int ground = value.networkGroundIndex;
    const std::vector<GroundMaterial>& grounds = m_GroundMaterials->entries;
    const std::optional<WheelHit>& hit = wheel.wheelCollider->GroundHit();
    const Vector3 velocity = networkCarData->GetLinearVelocity();
    // The range is tested first, so the table is not read past its end. A slip of 0.4 marks a
    // ground whose limit is 0.3, but not one whose limit is 0.5.
    const bool isSliding = ground < std::ssize(grounds) && value.networkSlip > grounds[ground].slip;
    if (hit && isSliding && Length(velocity) > MarkingSpeed && !IsZero(hit->normal) && !IsZero(hit->point)) {
        // The hit is a step old, and the car is about to move on by another.
        const Vector3 point = hit->point + velocity * Time::PhysicsStepLength;
        if (!IsZero(point) && std::abs(point.x) > 1 && std::abs(point.z) > 1) {
            const float width = CarController().wheels[index]->width;
            wheel.lastSkidMark =
                SkidMarks::Get().AddMark(point, hit->normal, value.networkSlip, width, wheel.lastSkidMark, ground);
        }
        return;
    }
    // The wheel no longer slides, so its strip ends here; otherwise the next mark would be joined
    // to the old one across the gap.
    wheel.lastSkidMark = -1;
}

// Mid

void CarSyncLevelMid::OnPhysicsStep() {
    BasePhysicsStep();
    if (m_AvoidSyncing) return;
    PhysicsSync();
    // The body has been moved by now, so a failure in here costs only the smoke. The wheel values
    // are only read: steering and roll stay where High left them.
    try {
        const std::vector<NetworkCarWheelValue>& values = networkCarData->GetNetworkWheelColliders();
        const std::vector<NetworkWheelCollider>& wheels = networkCarData->GetWheelColliders();
        const size_t grounds = Asset<GroundMaterials>()->entries.size();
        for (size_t index = 0; index < std::min(values.size(), wheels.size()); ++index) {
            if (!wheels[index].skidFxController) continue;
            const bool isKnownGround = values[index].networkGroundIndex < grounds;
            wheels[index].skidFxController->UpdateParticles(isKnownGround ? values[index].networkGroundIndex : -1,
                                                            isKnownGround ? values[index].networkSlip : 0);
        }
    } catch (const std::exception& error) {
        Log::Error("The tyre smoke of a network car failed: {0}", error.what());
    }
}

// Low

void CarSyncLevelLow::OnCarSyncLevelActive() {
    SetUp(false, false);
    StopSkidParticles();
}

// Does not look at m_AvoidSyncing, so a car whose states have stopped still finishes its way to
// the last received pose.
void CarSyncLevelLow::OnFrame() {
    const Pose next = CarSyncLevelLowJob::Execute(
        m_CarTransform->WorldPose(), {networkCarData->GetNetworkPosition(), networkCarData->GetNetworkRotation()},
        Time::Delta());
    m_CarProperties->Body()->SetPose(next.position, next.rotation);
}

// Invisible

void CarSyncLevelInvisible::OnCarSyncLevelActive() {
    SetUp(false, false);
    StopSkidParticles();
}

void CarSyncLevelInvisible::OnPhysicsStep() {
    // Returning before BasePhysicsStep keeps the last position that was applied, so small moves
    // add up: with a limit of 1 cm and moves of 4 mm, the third one, at 12 mm, places the car.
    if (IsDataDuplicate()) return;
    BasePhysicsStep();
    m_CarProperties->Body()->SetPose(networkCarData->GetNetworkPosition(), networkCarData->GetNetworkRotation());
}

// A new level has to be added at the index of its CarSyncLevelType value.
std::vector<std::unique_ptr<CarSyncLevel>> MakeCarSyncLevels() {
    std::vector<std::unique_ptr<CarSyncLevel>> levels;
    levels.push_back(std::make_unique<CarSyncLevelHigh>());
    levels.push_back(std::make_unique<CarSyncLevelMid>());
    levels.push_back(std::make_unique<CarSyncLevelLow>());
    levels.push_back(std::make_unique<CarSyncLevelInvisible>());
    return levels;
}

}  // namespace NORV::Velkor
