/*
 * Connects each RigidBody component with its Bullet body through a BodyState. The colliders form a
 * compound whose origin is the centre of mass, so poses are converted between that frame and the
 * object's on the way in and out. Placement versions tell whether the object was moved from
 * outside since the two last agreed. Before a step, gravity, damping and wheels change the
 * velocities; after it, the resulting pose is written to the object.
 */
#include "platform/physics/rigid_body.h"

#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/wheel_collider.h"

namespace NORV {
namespace {

// The size of the fixed arrays in RollWheels, which handles no more wheels than this.
constexpr size_t MaxWheels = 8;
// Bullet takes a mass of 0 for an immovable body, and AddForce divides by the mass.
constexpr float MinMass = 0.01f;
/// kg·m² for each kg of a body that has no shape, or a tiny one.
constexpr float MinInertiaPerMass = 0.01f;
// A body may fall asleep once it has stayed below both speeds for Bullet's waiting time.
constexpr float SleepSpeed = 0.12f;
constexpr float SleepAngularSpeed = 0.2f;

// `inner` is given in the frame of `outer`, so the order matters: the inner position is turned
// first and then moved.
Pose Compose(const Pose& outer, const Pose& inner) {
    return {outer.position + outer.rotation * inner.position, outer.rotation * inner.rotation};
}

// The centre is in the collider's own units and becomes metres through the scale that
// PhysicsWorld::Insert stored, which must therefore be set before.
Pose ColliderPoseWithin(const RigidBody& body, const Collider& collider) {
    return Compose(PoseWithin(body.Object(), collider.Object()), {collider.Center() * collider.Shape().scale, {}});
}

// glm builds a matrix from columns, so the columns are handed over and not the rows.
glm::mat3 FromBulletMatrix(const btMatrix3x3& matrix) {
    return {FromBullet(matrix.getColumn(0)), FromBullet(matrix.getColumn(1)), FromBullet(matrix.getColumn(2))};
}

/// Each wheel's share of the weight, by the lever rule along the body.
std::array<float, MaxWheels> WeightShares(std::span<const Pose> mounts, float centerOfMassZ) {
    float middle = 0;
    for (const Pose& mount : mounts) middle += mount.position.z / mounts.size();
    // Starts above 0 so that a single wheel, or wheels in one row, do not cause a division by
    // zero.
    float spread = 1e-4f;
    for (const Pose& mount : mounts) spread += std::pow(mount.position.z - middle, 2.0f);
    std::array<float, MaxWheels> shares{};
    for (size_t index = 0; index < mounts.size(); ++index) {
        // For wheels at z 1 and -1 and the centre of mass at 0.5, the spread is 2 and the lever
        // 0.25, which gives shares of 0.75 and 0.25.
        const float lever = (centerOfMassZ - middle) * (mounts[index].position.z - middle) / spread;
        // The lower limit keeps some load on a wheel that the lever rule would lift off. Clamped
        // shares need not add up to 1.
        shares[index] = Clamp(1.0f / mounts.size() + lever, 0.02f, 1);
    }
    return shares;
}

}  // namespace

Pose PoseWithin(const SceneObject& ancestor, const SceneObject& descendant) {
    Pose pose;
    for (const SceneObject* step = &descendant; step && step != &ancestor; step = step->Parent().Get()) {
        // The position so far is in the units of this step's object, so its scale comes before its
        // own placement.
        pose.position *= step->LocalScale();
        pose = Compose({step->LocalPosition(), step->LocalRotation()}, pose);
    }
    // Of the ancestor only the scale counts, as the result stays in its frame: a child at z 1
    // under an ancestor with scale 2 ends at z 2.
    pose.position *= ancestor.LocalScale();
    return pose;
}

// The mass of 1 holds until the constructor of RigidBody calls UpdateMass. The body points to the
// compound, which must be declared before it.
BodyState::BodyState(RigidBody& owner) : owner(owner), body(1, nullptr, &compound) {
    body.setUserPointer(this);
    // BeforeStep applies gravity itself, so that each body can switch it off.
    body.setFlags(BT_DISABLE_WORLD_GRAVITY);
}

Pose BodyState::ObjectPose() const {
    const btTransform& frame = body.getWorldTransform();
    // Goes back from the centre of mass to the object's origin: with the centre at height 1 and an
    // upright body frame at 5, the object is at 4.
    return {FromBullet(frame * ToBullet(-centerOfMass)), FromBullet(frame.getRotation())};
}

void BodyState::Place(const Pose& pose) {
    const btTransform frame = ToBullet(Compose(pose, {centerOfMass, {}}));
    body.setWorldTransform(frame);
    // Both transforms are set, so a jump does not count as motion from which Bullet would derive a
    // velocity.
    body.setInterpolationWorldTransform(frame);
    // The inertia in world axes depends on the rotation.
    body.updateInertiaTensor();
    // Without this, ShowPoses would blend across the jump.
    previousPose = pose;
    if (!isInWorld) return;
    body.activate();
    PhysicsWorld::Get().UpdateBounds(body);
}

void BodyState::FollowObject() {
    const SceneObject& object = owner.Object();
    // An equal version means that the present placement is already known, for instance because
    // WriteObject made it.
    if (object.PlacementVersion() == placementVersion) return;
    placementVersion = object.PlacementVersion();
    // Must be read before Place overwrites it.
    const btTransform lastStep = body.getInterpolationWorldTransform();
    Place({object.Position(), Normalized(object.Rotation())});
    // Bullet works out a kinematic body's velocity from where it was in the last step.
    if (owner.IsKinematic()) body.setInterpolationWorldTransform(lastStep);
}

void BodyState::FollowColliders() {
    bool hasMoved = false;
    for (Collider* solid : solids) {
        const Pose pose = ColliderPoseWithin(owner, *solid);
        Pose& known = solid->Shape().localPose;
        hasMoved |= pose.position != known.position || pose.rotation != known.rotation;
        known = pose;
    }
    // The centre itself stays; the call moves the children to their new places and renews the
    // compound's bounds.
    if (hasMoved) MoveCenterOfMass(centerOfMass);
    for (Collider* trigger : triggers) {
        btCollisionObject& object = *trigger->Shape().object;
        // Triggers are not part of the compound, so they are placed in the world one by one, from
        // the body's pose. That pose must be up to date by now.
        object.setWorldTransform(ToBullet(Compose(ObjectPose(), ColliderPoseWithin(owner, *trigger))));
        PhysicsWorld::Get().UpdateBounds(object);
    }
}

void BodyState::WriteObject(const Pose& pose) {
    owner.Object().SetPose(pose.position, pose.rotation);
    // Read after the write, so that FollowObject does not take it for a move from outside.
    placementVersion = owner.Object().PlacementVersion();
}

void BodyState::RebuildCompound() {
    while (compound.getNumChildShapes() > 0) compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    // The children are added in the order of `solids`, on which the lookup by child index relies.
    for (Collider* solid : solids) {
        ColliderShape& shape = solid->Shape();
        shape.localPose = ColliderPoseWithin(owner, *solid);
        compound.addChildShape(ToBullet(shape.localPose), shape.shape.get());
    }
    compound.recalculateLocalAabb();
    btVector3 min, max;
    compound.getAabb(btTransform::getIdentity(), min, max);
    // The children still sit at their poses within the object here, so the middle of the bounds is
    // a point in the object's frame. MoveCenterOfMass then shifts them.
    MoveCenterOfMass(hasOwnCenterOfMass ? centerOfMass : FromBullet(min + max) / 2.0f);
    UpdateMass();
    PhysicsWorld::Get().Reinsert(*this);
}

void BodyState::MoveCenterOfMass(Vector3 local) {
    const btTransform shift = ToBullet(Pose{local - centerOfMass, {}});
    // The body's frame moves by the shift and the children move back by as much, so nothing moves
    // in the world. Raising the centre from 0 to 1 lifts the frame by 1 and puts a child from
    // height 1 to height 0.
    body.setWorldTransform(body.getWorldTransform() * shift);
    body.setInterpolationWorldTransform(body.getInterpolationWorldTransform() * shift);
    centerOfMass = local;
    for (size_t index = 0; index < solids.size(); ++index) {
        const Pose& pose = solids[index]->Shape().localPose;
        // The false puts off the new bounds until all children are moved.
        compound.updateChildTransform(index, ToBullet({pose.position - local, pose.rotation}), false);
    }
    compound.recalculateLocalAabb();
}

void BodyState::UpdateMass() {
    const float mass = owner.IsKinematic() ? 0 : owner.Mass();
    btVector3 inertia;
    compound.calculateLocalInertia(mass, inertia);
    // Bullet reads an inertia of 0 as one that cannot be turned. A body of 50 kg gets at least 0.5
    // about each axis.
    inertia.setMax(btVector3(1, 1, 1) * (mass * MinInertiaPerMass));
    body.setMassProps(mass, inertia);
    body.updateInertiaTensor();
    // Must come after setMassProps, which marks a body without mass as static; this replaces all
    // flags, so a kinematic body is not left static.
    body.setCollisionFlags(btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK |
                           (owner.IsKinematic() ? btCollisionObject::CF_KINEMATIC_OBJECT : 0));
}

void BodyState::BeforeStep(float stepTime) {
    previousPose = ObjectPose();
    previousCenter = FromBullet(body.getWorldTransform().getOrigin());
    // Comes before the check for movement below, because a driven wheel may wake the body.
    if (!wheels.empty()) RollWheels(stepTime);
    // Thresholds of 0 keep a body with wheels from falling asleep by itself.
    const float sleepFactor = wheels.empty() ? 1 : 0;
    body.setSleepingThresholds(SleepSpeed * sleepFactor, SleepAngularSpeed * sleepFactor);
    if (IsMoving()) {
        const float freedom = owner.IsFrozen() ? 0 : 1;
        const Vector3 fall = owner.useGravity ? Physics::Gravity * stepTime : Vector3();
        const Vector3 spin = ClampLength(owner.AngularVelocity(), owner.maxAngularVelocity);
        // Dividing by 1 + damping * time slows the body but cannot reverse it, however strong the
        // damping. A damping of 5 over 0.02 s divides by 1.1.
        body.setLinearVelocity(ToBullet((owner.Velocity() + fall) * freedom / (1 + owner.linearDamping * stepTime)));
        body.setAngularVelocity(ToBullet(spin * freedom / (1 + owner.angularDamping * stepTime)));
    }
    // Includes the gravity, damping and wheel forces of this step, but not yet its contacts.
    velocityBeforeStep = owner.Velocity();
}

void BodyState::RollWheels(float stepTime) {
    std::erase_if(wheels, [](const Ref<WheelCollider>& wheel) { return !wheel; });
    const size_t count = std::min(wheels.size(), MaxWheels);
    std::array<Pose, MaxWheels> mounts;
    for (size_t index = 0; index < count; ++index) {
        mounts[index] = PoseWithin(owner.Object(), wheels[index]->Object());
        if (wheels[index]->motorTorque != 0) owner.WakeUp();
    }
    const auto shares = WeightShares({mounts.data(), count}, centerOfMass.z);
    std::array<WheelState*, MaxWheels> states{};
    for (size_t index = 0; index < count; ++index) {
        // The weight on this wheel in newtons: a share of 0.25 of 1000 kg gives 2452.5.
        const float load = shares[index] * owner.Mass() * -Physics::Gravity.y;
        // BeforeStep has just set previousPose, so it is the pose at the start of this step.
        states[index] = &wheels[index]->Prepare(Compose(previousPose, mounts[index]), load);
    }
    if (IsMoving() && !owner.IsFrozen()) {
        ChassisState chassis{owner.Mass(),
                             FromBulletMatrix(body.getInvInertiaTensorWorld()),
                             previousCenter,
                             owner.Velocity(),
                             owner.AngularVelocity(),
                             owner.useGravity ? Physics::Gravity : Vector3()};
        // The wheels change the velocities in `chassis`, which are then copied back to the body.
        SolveWheels(chassis, {states.data(), count}, stepTime);
        body.setLinearVelocity(ToBullet(chassis.velocity));
        body.setAngularVelocity(ToBullet(chassis.angularVelocity));
    } else {
        for (size_t index = 0; index < count; ++index) wheels[index]->Coast(owner.Velocity());
    }
    for (size_t index = 0; index < count; ++index) wheels[index]->Finish(stepTime);
}

void BodyState::AfterStep() {
    if (!IsMoving()) {
        // A resting body has nothing to blend. Its object is not written either, so a kinematic
        // body stays where its object was put.
        previousPose = ObjectPose();
        return;
    }
    WriteObject(ObjectPose());
    // ReportTriggers runs later in the same step and must find the triggers at the new pose.
    if (!triggers.empty()) FollowColliders();
}

RigidBody::RigidBody(float mass) : m_State(std::make_unique<BodyState>(*this)), m_Mass(std::max(mass, MinMass)) {
    // Waits for the constructor body because it reads the mass and kind back from this component.
    m_State->UpdateMass();
}

RigidBody::~RigidBody() = default;

void RigidBody::SetMass(float mass) {
    m_Mass = std::max(mass, MinMass);
    m_State->UpdateMass();
}

Vector3 RigidBody::CenterOfMass() const {
    return m_State->centerOfMass;
}

void RigidBody::SetCenterOfMass(Vector3 local) {
    // Keeps RebuildCompound from replacing the centre with the middle of the bounds.
    m_State->hasOwnCenterOfMass = true;
    m_State->MoveCenterOfMass(local);
}

Vector3 RigidBody::WorldCenterOfMass() const {
    return Compose(WorldPose(), {CenterOfMass(), {}}).position;
}

void RigidBody::SetKinematic(bool isKinematic) {
    if (isKinematic == m_IsKinematic) return;
    // Has to happen before the flag changes, since both setters ignore a kinematic body.
    SetVelocity({});
    SetAngularVelocity({});
    // Brings the body, the object and the previous pose together, so no blend remains from before
    // the change.
    if (m_State->isInWorld) SetPose(Position(), Rotation());
    m_IsKinematic = isKinematic;
    m_State->UpdateMass();
    if (m_State->isInWorld) PhysicsWorld::Get().Reinsert(*m_State);
}

void RigidBody::SetFrozen(bool isFrozen) {
    m_IsFrozen = isFrozen;
    const btVector3 freedom = btVector3(1, 1, 1) * (isFrozen ? 0 : 1);
    // A factor of 0 stops impulses from moving the body, and BeforeStep clears the velocity it
    // still has.
    m_State->body.setLinearFactor(freedom);
    m_State->body.setAngularFactor(freedom);
    WakeUp();
}

Pose RigidBody::WorldPose() const {
    // The object leads if it was moved and the body has not followed yet. Otherwise the body's
    // pose is the true one, as the object may be showing a blend.
    const bool objectLeads = !m_State->isInWorld || Object().PlacementVersion() != m_State->placementVersion;
    return objectLeads ? Object().WorldPose() : m_State->ObjectPose();
}

void RigidBody::SetPose(Vector3 position, Quaternion rotation) {
    const Pose pose{position, Normalized(rotation)};
    // Both sides are set at once, so the next FollowObject finds nothing to do.
    m_State->Place(pose);
    m_State->WriteObject(pose);
}

Vector3 RigidBody::Velocity() const {
    return FromBullet(m_State->body.getLinearVelocity());
}

void RigidBody::SetVelocity(Vector3 velocity) {
    if (m_IsKinematic || !IsFinite(velocity)) return;
    m_State->body.setLinearVelocity(ToBullet(velocity));
    // Setting a velocity of zero does not wake a sleeping body.
    if (velocity != Vector3()) WakeUp();
}

Vector3 RigidBody::AngularVelocity() const {
    return FromBullet(m_State->body.getAngularVelocity());
}

void RigidBody::SetAngularVelocity(Vector3 angularVelocity) {
    if (m_IsKinematic || !IsFinite(angularVelocity)) return;
    m_State->body.setAngularVelocity(ToBullet(angularVelocity));
    if (angularVelocity != Vector3()) WakeUp();
}

Vector3 RigidBody::VelocityAt(Vector3 worldPoint) const {
    return Velocity() + Cross(AngularVelocity(), worldPoint - WorldCenterOfMass());
}

void RigidBody::AddForce(Vector3 force, ForceMode mode) {
    // The effect goes into the velocity at once and is not stored, so a lasting force has to be
    // added in each step. 100 N on 10 kg over 0.02 s adds 0.2 m/s. The mode that neither line
    // touches is a plain change of velocity.
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) force *= Time::PhysicsStepLength;
    if (mode == ForceMode::Force || mode == ForceMode::Impulse) force /= m_Mass;
    if (force != Vector3()) SetVelocity(Velocity() + force);
}

void RigidBody::AddTorque(Vector3 torque, ForceMode mode) {
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) torque *= Time::PhysicsStepLength;
    if (mode == ForceMode::Force || mode == ForceMode::Impulse) {
        // Inertia differs by axis, so here the inverse tensor in world axes takes the place of the
        // division by mass.
        torque = FromBullet(m_State->body.getInvInertiaTensorWorld() * ToBullet(torque));
    }
    if (torque != Vector3()) SetAngularVelocity(AngularVelocity() + torque);
}

bool RigidBody::IsSleeping() const {
    return !m_State->body.isActive();
}

void RigidBody::Sleep() {
    if (m_IsKinematic) return;
    // Place wakes the body, so the sleeping state has to be forced last.
    if (m_State->isInWorld) SetPose(Position(), Rotation());
    SetVelocity({});
    SetAngularVelocity({});
    m_State->body.forceActivationState(ISLAND_SLEEPING);
}

void RigidBody::WakeUp() {
    // Also restarts the time that Bullet counts until the body may sleep.
    m_State->body.activate();
}

void RigidBody::OnEnable() {
    PhysicsWorld::Get().Add(*this);
}

void RigidBody::OnDisable() {
    PhysicsWorld::Get().Remove(*this);
}

}  // namespace NORV
