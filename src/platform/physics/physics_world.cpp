/*
 * Steps the Bullet world and keeps it in agreement with the scene objects. Colliders that were
 * refreshed wait in a queue until they join it, either as a child of the compound of the nearest
 * body above them or as a collision object of their own. A step takes over moved placements, lets
 * the bodies prepare, runs Bullet, pulls back bodies that went too deep, writes the poses to the
 * objects and then reports contacts and overlaps. That order matters, since the pull-back compares
 * with the centres saved during the preparation. Between steps, interpolated objects are shown at
 * a blend of the last two poses.
 */
#include "platform/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>

#include "platform/scene/application.h"

namespace NORV {
namespace {

/// A body may sink this far into something in one step before its motion is cut short.
constexpr float MaxSinkDepth = 0.12f;
/// Slower bodies cannot skip anything, and are not swept.
constexpr float SweepAboveDistance = 0.2f;
// A contact point that took no impulse still counts as a touch below this gap, since Bullet also
// keeps points for shapes that are merely close.
constexpr float TouchDistance = 0.002f;

// The user pointer of a rigid body is its BodyState, that of any other object its Collider. For a
// body the child index of the compound is also the index in `solids`; an index outside the list,
// such as -1, gives null.
Collider* ColliderOf(const btCollisionObject& object, int childIndex) {
    if (!btRigidBody::upcast(&object)) return static_cast<Collider*>(object.getUserPointer());
    const std::vector<Collider*>& solids = static_cast<BodyState*>(object.getUserPointer())->solids;
    return childIndex >= 0 && childIndex < solids.size() ? solids[childIndex] : nullptr;
}

// The broadphase filter sees whole objects, but one compound can hold colliders of several layers,
// so the layers are checked here for two single shapes. A shape without a user pointer is let
// through.
bool MayShapesTouch(const btCollisionShape* first, const btCollisionShape* second) {
    const auto* a = static_cast<const Collider*>(first->getUserPointer());
    const auto* b = static_cast<const Collider*>(second->getUserPointer());
    return !a || !b || PhysicsWorld::Get().MayTouch(*a, *b);
}

/// A shape that slides over a mesh would catch on the edges between its triangles, so only faces may push.
void UseFaceNormal(btManifoldPoint& point, const btCollisionObjectWrapper& triangle, const btCollisionObject& body) {
    // The triangle lies in the frame of its mesh, so the normal has to be turned into the world.
    btVector3 normal;
    static_cast<const btTriangleShape*>(triangle.getCollisionShape())->calcNormal(normal);
    normal = triangle.getWorldTransform().getBasis() * normal;
    // A triangle without area has no normal; the point then keeps the one Bullet found.
    if (!IsFinite(FromBullet(normal))) return;
    // Makes the winding of the triangle irrelevant: the normal points to the side on which the
    // body has its centre of mass.
    if (normal.dot(body.getWorldTransform().getOrigin() - point.m_positionWorldOnB) < 0) normal = -normal;
    point.m_normalWorldOnB = normal;
    // Keeps the distance and the point on the body, and moves the point on the mesh to fit the new
    // normal. With a distance of -0.01, the normal up and the body's point at height -0.01, the
    // mesh point lands at height 0.
    point.m_positionWorldOnB = point.m_positionWorldOnA - normal * point.m_distance1;
    // Bullet recomputes kept points from their local positions, so this one has to match the world
    // position.
    point.m_localPointB = triangle.getCollisionObject()->getWorldTransform().invXform(point.m_positionWorldOnB);
}

// Bullet calls this for objects with CF_CUSTOM_MATERIAL_CALLBACK, which BodyState::UpdateMass sets
// on the bodies.
bool OnContactAdded(btManifoldPoint& point, const btCollisionObjectWrapper* first, int, int firstIndex,
                    const btCollisionObjectWrapper* second, int, int secondIndex) {
    if (second->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE) {
        UseFaceNormal(point, *second, *first->getCollisionObject());
    }
    static const PhysicsMaterial plain;
    const auto materialOf = [](const Collider* collider) -> const PhysicsMaterial& {
        return collider && collider->material ? *collider->material : plain;
    };
    const PhysicsMaterial& a = materialOf(ColliderOf(*first->getCollisionObject(), firstIndex));
    const PhysicsMaterial& b = materialOf(ColliderOf(*second->getCollisionObject(), secondIndex));
    // The more slippery side decides the friction and the bouncier one the bounce: 0.1 against 0.9
    // gives a friction of 0.1, while bounciness 0 against 0.6 gives 0.6.
    point.m_combinedFriction = std::min(a.friction, b.friction);
    point.m_combinedRestitution = std::max(a.bounciness, b.bounciness);
    return true;
}

// A Bullet transform holds no scale. The scale of the object moves the centre here and is
// otherwise built into the shape.
btTransform PlacementOf(const Collider& collider) {
    const SceneObject& object = collider.Object();
    return ToBullet({object.TransformPoint(collider.Center()), Normalized(object.Rotation())});
}

// The search starts at the collider's own object. A body that is not in the world is passed over,
// so its colliders go to the next body further up or become fixed.
RigidBody* BodyAbove(const Collider& collider) {
    for (Ref<SceneObject> object = collider.ObjectRef(); object; object = object->Parent()) {
        const Ref<RigidBody> body = object->GetComponent<RigidBody>();
        if (body && body->State().isInWorld) return body.Get();
    }
    return nullptr;
}

// How far the centre of mass came in the current step. It rests on previousCenter, so it means
// something only after BeforeStep. Fixed, kinematic and sleeping things count as still.
Vector3 MotionOf(const RigidBody* body) {
    if (!body || !body->State().IsMoving()) return {};
    return FromBullet(body->State().body.getWorldTransform().getOrigin()) - body->State().previousCenter;
}

}  // namespace

PhysicsWorld& PhysicsWorld::Get() {
    static const Asset<PhysicsWorld> world;
    return *world;
}

PhysicsWorld::PhysicsWorld() {
    // Bullet now refreshes the bounds of active objects only. Whoever moves a fixed or sleeping
    // object has to call UpdateBounds, or the broadphase keeps finding it at its old place.
    m_World.setForceUpdateAllAabbs(false);
    m_World.getPairCache()->setOverlapFilterCallback(&m_PairFilter);
    // Contacts that close more slowly than this do not bounce, which lets bodies come to rest.
    m_World.getSolverInfo().m_restitutionVelocityThreshold = 1.5f;
    // These three hooks are globals of Bullet, not settings of this world.
    gContactAddedCallback = OnContactAdded;
    gCompoundChildShapePairCallback = MayShapesTouch;
    gCompoundCompoundChildShapePairCallback = MayShapesTouch;
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::OnLoad() {
    // A blend of 1 puts interpolated objects back to the pose in which the last step ended, in
    // place of the blended one.
    Application::AddSystem(FramePhase::Input, {this, [this] { ShowPoses(1); }});
    Application::AddSystem(FramePhase::Simulate, {this, &PhysicsWorld::Step});
    Application::AddSystem(FramePhase::AfterPhysics, {this, [this] { ShowPoses(Time::PhysicsBlend()); }});
}

bool PhysicsWorld::PairFilter::needBroadphaseCollision(btBroadphaseProxy* first, btBroadphaseProxy* second) const {
    const auto* a = static_cast<const btCollisionObject*>(first->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(second->m_clientObject);
    // Triggers make no contact pairs; ReportTriggers looks for their overlaps itself.
    if (!a->hasContactResponse() || !b->hasContactResponse()) return false;
    // At least one side must be dynamic, so a kinematic body gets no contacts with fixed colliders
    // or other kinematic bodies.
    return !a->isStaticOrKinematicObject() || !b->isStaticOrKinematicObject();
}

bool PhysicsWorld::MayTouch(const Collider& first, const Collider& second) const {
    // Only the row of the first layer is read, so `ignoredLayers` has to hold each ignored pair in
    // both rows.
    if (Layers::Contains(ignoredLayers[first.Layer()] | first.excludedLayers, second.Layer())) return false;
    if (Layers::Contains(second.excludedLayers, first.Layer())) return false;
    // Two fixed colliders both have a null body, which must not count as sharing one.
    if (first.Shape().body && first.Shape().body == second.Shape().body) return false;
    return ignoredPairs.empty() || !ignoredPairs.contains(std::minmax({first.InstanceId(), second.InstanceId()}));
}

void PhysicsWorld::Refresh(Collider& collider) {
    Remove(collider);
    // The flag keeps a collider from being queued twice, however often it is refreshed before the
    // queue is worked off.
    if (!std::exchange(collider.Shape().isWaiting, true)) m_Waiting.push_back(&collider);
}

void PhysicsWorld::Remove(Collider& collider) {
    ColliderShape& shape = collider.Shape();
    if (shape.object) m_World.removeCollisionObject(shape.object.get());
    shape.object = nullptr;
    if (shape.fixedIndex >= 0) {
        // The last entry fills the gap: taking A out of A, B, C leaves C, B, and C gets index 0.
        // The index of the removed collider is reset last, which also covers the case that it was
        // the last entry itself.
        m_Fixed.back()->Shape().fixedIndex = shape.fixedIndex;
        m_Fixed[shape.fixedIndex] = m_Fixed.back();
        m_Fixed.pop_back();
        shape.fixedIndex = -1;
    }
    if (RigidBody* body = std::exchange(shape.body, nullptr)) {
        std::erase(body->State().triggers, &collider);
        // Only solids are children of the compound, so losing a trigger needs no rebuild.
        if (std::erase(body->State().solids, &collider) > 0) body->State().RebuildCompound();
    }
}

void PhysicsWorld::AddWaitingColliders() {
    if (m_Waiting.empty()) return;
    // The queue is emptied before the loop, so a Refresh during it would go into the new queue and
    // not disturb the iteration. References to destroyed colliders are null and are skipped.
    for (const Ref<Collider>& collider : std::exchange(m_Waiting, {})) {
        if (!collider) continue;
        collider->Shape().isWaiting = false;
        if (collider->IsActiveAndEnabled()) Insert(*collider);
    }
}

void PhysicsWorld::Insert(Collider& collider) {
    ColliderShape& shape = collider.Shape();
    RigidBody* body = BodyAbove(collider);
    shape.scale = collider.Object().WorldScale();
    // StopTunnelling and ReportTriggers cast the shapes of a body's colliders to btConvexShape, so
    // these must be built convex.
    collider.BuildShape(shape.scale, body || collider.IsTrigger());
    // Without a shape the collider joins no list and its body stays null.
    if (!shape.shape) return;
    shape.shape->setUserPointer(&collider);
    shape.body = body;
    if (body && !collider.IsTrigger()) {
        body->State().solids.push_back(&collider);
        return body->State().RebuildCompound();
    }

    shape.object = std::make_unique<btCollisionObject>();
    shape.object->setUserPointer(&collider);
    shape.object->setCollisionShape(shape.shape.get());
    shape.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                    (collider.IsTrigger() ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    shape.object->setWorldTransform(PlacementOf(collider));
    // Keeps the object out of the bounds refresh that Bullet does for active objects in each step.
    shape.object->setActivationState(ISLAND_SLEEPING);
    shape.placementVersion = collider.Object().PlacementVersion();
    m_World.addCollisionObject(shape.object.get());
    // A body's trigger has its own object but is not in m_Fixed, because
    // BodyState::FollowColliders moves it.
    if (body) return body->State().triggers.push_back(&collider);
    shape.fixedIndex = static_cast<int>(m_Fixed.size());
    m_Fixed.push_back(&collider);
}

void PhysicsWorld::Add(RigidBody& body) {
    BodyState& state = body.State();
    state.Place({body.Object().Position(), Normalized(body.Object().Rotation())});
    state.placementVersion = body.Object().PlacementVersion();
    // Must follow Place, which would otherwise update bounds the body does not have yet, and
    // precede Reinsert, which ignores bodies outside the world. BodyAbove also finds the body from
    // here on.
    state.isInWorld = true;
    m_Bodies.push_back(&body);
    Reinsert(state);
    // Colliders below that were fixed, or belonged to a body further up, are queued again and so
    // find their new owner.
    for (const Ref<Collider>& collider : body.GetComponentsInChildren<Collider>()) {
        if (collider->IsActiveAndEnabled()) Refresh(*collider);
    }
}

void PhysicsWorld::Remove(RigidBody& body) {
    BodyState& state = body.State();
    // With the flag cleared first, the rebuilds caused below do not put the body back, and its
    // colliders will look for another owner. Each Refresh takes its collider off the list, which
    // ends the loops.
    if (!std::exchange(state.isInWorld, false)) return;
    m_World.removeRigidBody(&state.body);
    std::erase(m_Bodies, &body);
    while (!state.solids.empty()) Refresh(*state.solids.back());
    while (!state.triggers.empty()) Refresh(*state.triggers.back());
}

void PhysicsWorld::Reinsert(BodyState& state) {
    if (!state.isInWorld) return;
    // A body without a broadphase handle is not in Bullet's world yet, so this serves the first
    // insertion too.
    if (state.body.getBroadphaseHandle()) m_World.removeRigidBody(&state.body);
    m_World.addRigidBody(&state.body);
    // The plain setter would not leave DISABLE_DEACTIVATION, so a body that stops being kinematic
    // could not sleep again.
    state.body.forceActivationState(state.owner.IsKinematic() ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    state.body.setDeactivationTime(0);
}

void PhysicsWorld::SyncPlacements() {
    // Runs backwards because Refresh fills the gap with the last entry, which has then been
    // visited already.
    for (size_t index = m_Fixed.size(); index-- > 0;) {
        Collider& collider = *m_Fixed[index];
        ColliderShape& shape = collider.Shape();
        const uint32_t version = collider.Object().PlacementVersion();
        if (std::exchange(shape.placementVersion, version) == version) continue;
        // The scale is part of the shape, so a change of it needs a new shape and not just a new
        // transform.
        if (collider.Object().WorldScale() != shape.scale) {
            Refresh(collider);
            continue;
        }
        shape.object->setWorldTransform(PlacementOf(collider));
        UpdateBounds(*shape.object);
    }
    AddWaitingColliders();
    // The body comes first, since its triggers are placed relative to it.
    for (RigidBody* body : m_Bodies) {
        body->State().FollowObject();
        body->State().FollowColliders();
    }
}

void PhysicsWorld::Step() {
    const float stepTime = Time::PhysicsStepLength;
    SyncPlacements();
    for (RigidBody* body : m_Bodies) body->State().BeforeStep(stepTime);
    // With 0 substeps Bullet makes one step of exactly this length and keeps no clock of its own.
    m_World.stepSimulation(stepTime, 0);
    for (RigidBody* body : m_Bodies) {
        if (!body->State().IsMoving()) continue;
        StopTunnelling(body->State());
        // Done at once, so that the sweeps of the bodies after it find this one where it was put.
        UpdateBounds(body->State().body);
    }
    // Waits until all bodies are pulled back, as it copies their poses to the objects.
    for (RigidBody* body : m_Bodies) body->State().AfterStep();
    ReportContacts();
    ReportTriggers();
    m_Tracker.Notify();
}

/// Sweeps each collider along the step. A body that went deep into something, or through it, is put back just
/// inside its surface and keeps its velocity: the next step then solves an ordinary contact.
void PhysicsWorld::StopTunnelling(BodyState& state) {
    const Vector3 motion = MotionOf(&state.owner);
    if (Length(motion) < SweepAboveDistance) return;
    float worstOvershoot = 0;
    Vector3 setback;
    for (Collider* own : state.solids) {
        const btTransform end = own->Shape().WorldTransform();
        btVector3 min, max;
        own->Shape().shape->getAabb(end, min, max);
        // Stretches the box at the end of the step back to the start: a box from 4 to 5 that moved
        // by 1 covers 3 to 5.
        min.setMin(min - ToBullet(motion));
        max.setMax(max - ToBullet(motion));
        ForEachNear(min, max, [&](Collider& other) {
            if (other.IsTrigger() || !MayTouch(*own, other)) return;
            // The other collider is held still at its end pose, and this one is swept by the
            // difference of their motions.
            const Vector3 relative = motion - MotionOf(other.Shape().body);
            const btTransform start(end.getBasis(), end.getOrigin() - ToBullet(relative));
            const auto& shape = static_cast<const btConvexShape&>(*own->Shape().shape);
            const auto hit = Sweep(shape, start, relative, other, MaxSinkDepth);
            if (!hit) return;
            // The distance travelled past the surface, less half the permitted depth. Moving 1 m
            // straight in with a hit at 0.7 gives 0.3 - 0.06 = 0.24; set back by that, the body
            // remains 0.06 deep and keeps its contact.
            const float overshoot = -Dot(relative, hit->normal) * (1 - hit->fraction) - MaxSinkDepth / 2;
            // The largest setback wins; they are not added up, and a negative one is dropped.
            if (overshoot <= worstOvershoot) return;
            worstOvershoot = overshoot;
            setback = hit->normal * overshoot;
        });
    }
    state.body.getWorldTransform().getOrigin() += ToBullet(setback);
}

void PhysicsWorld::ReportContacts() {
    for (int index = 0; index < m_Dispatcher.getNumManifolds(); ++index) {
        const btPersistentManifold& manifold = *m_Dispatcher.getManifoldByIndexInternal(index);
        for (int pointIndex = 0; pointIndex < manifold.getNumContacts(); ++pointIndex) {
            const btManifoldPoint& point = manifold.getContactPoint(pointIndex);
            Collider* first = ColliderOf(*manifold.getBody0(), point.m_index0);
            Collider* second = ColliderOf(*manifold.getBody1(), point.m_index1);
            if (!first || !second) continue;
            const Vector3 position = FromBullet(point.m_positionWorldOnA + point.m_positionWorldOnB) / 2.0f;
            // The last argument tells a real touch from a point that Bullet keeps in advance.
            m_Tracker.AddPoint(*first, *second, {position, FromBullet(point.m_normalWorldOnB)}, point.m_appliedImpulse,
                               point.m_appliedImpulse > 0 || point.getDistance() < TouchDistance);
        }
    }
}

void PhysicsWorld::ReportTriggers() {
    const auto report = [this](Collider& own) {
        const btTransform at = own.Shape().WorldTransform();
        const auto& shape = static_cast<const btConvexShape&>(*own.Shape().shape);
        btVector3 min, max;
        shape.getAabb(at, min, max);
        ForEachNear(min, max, [&](Collider& other) {
            // Exactly one of the two must be a trigger. When both belong to bodies, the pair is
            // found from either side and passed on twice, in opposite order.
            if (other.IsTrigger() == own.IsTrigger() || !MayTouch(own, other)) return;
            if (FindOverlap(shape, at, other)) m_Tracker.AddOverlap(own, other);
        });
    };
    for (RigidBody* body : m_Bodies) {
        for (Collider* solid : body->State().solids) report(*solid);
        for (Collider* trigger : body->State().triggers) report(*trigger);
    }
}

void PhysicsWorld::ShowPoses(float blend) {
    // Takes over objects that were moved from outside before the blended poses are written over
    // them.
    for (RigidBody* body : m_Bodies) body->State().FollowObject();
    for (RigidBody* body : m_Bodies) {
        BodyState& state = body->State();
        if (!body->interpolate || !state.IsMoving()) continue;
        const Pose now = state.ObjectPose();
        // Only the object gets the blend; the body keeps its true pose. Between heights 2 and 4, a
        // blend of 0.25 shows 2.5.
        state.WriteObject({Lerp(state.previousPose.position, now.position, blend),
                           Lerp(state.previousPose.rotation, now.rotation, blend)});
    }
}

}  // namespace NORV
