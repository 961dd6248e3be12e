#pragma once

// The inside of the physics layer: the Bullet world and what each component keeps in it. Not for use outside.

#include <btBulletDynamicsCommon.h>

#include <array>
#include <optional>
#include <set>

#include "platform/physics/collider.h"
#include "platform/physics/contact_tracker.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/data_asset.h"

namespace NORV {

class WheelCollider;

inline btVector3 ToBullet(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline btTransform ToBullet(const Pose& pose) {
    const Quaternion& q = pose.rotation;
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), ToBullet(pose.position));
}
inline Vector3 FromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quaternion FromBullet(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

/// The pose of a descendant in its ancestor's frame, in metres.
Pose PoseWithin(const SceneObject& ancestor, const SceneObject& descendant);

struct ColliderShape {
    btTransform WorldTransform() const;

    /// Null for a mesh collider without a mesh. Its user pointer is the Collider.
    std::unique_ptr<btCollisionShape> shape;
    CollisionMeshPtr meshInUse;
    /// Its own place in the world. A solid collider of a body has none: it is a child of that body's compound.
    std::unique_ptr<btCollisionObject> object;
    RigidBody* body = nullptr;
    /// Within its body.
    Pose localPose;
    Vector3 scale{1};
    uint32_t placementVersion = 0;
    /// In the world's list of colliders without a body, or -1.
    int fixedIndex = -1;
    bool isWaiting = false;
};

struct BodyState {
    explicit BodyState(RigidBody& owner);

    Pose ObjectPose() const;
    /// Jumps there.
    void Place(const Pose& pose);
    void FollowObject();
    void FollowColliders();
    void WriteObject(const Pose& pose);
    void RebuildCompound();
    void MoveCenterOfMass(Vector3 local);
    void UpdateMass();
    void BeforeStep(float stepTime);
    void RollWheels(float stepTime);
    void AfterStep();
    bool IsMoving() const { return !owner.IsKinematic() && body.isActive(); }

    RigidBody& owner;
    btCompoundShape compound{false};
    btRigidBody body;
    bool isInWorld = false;
    /// In the order of the compound's children.
    std::vector<Collider*> solids;
    std::vector<Collider*> triggers;
    std::vector<Ref<WheelCollider>> wheels;
    /// Bullet's frame of the body has its origin here.
    Vector3 centerOfMass;
    bool hasOwnCenterOfMass = false;
    Pose previousPose;
    Vector3 previousCenter;
    Vector3 velocityBeforeStep;
    uint32_t placementVersion = 0;
};

class PhysicsWorld : public DataAsset {
public:
    static PhysicsWorld& Get();

    PhysicsWorld();
    ~PhysicsWorld() override;

    /// Takes the collider out now, and puts it back before the next step or query if it is still switched on.
    void Refresh(Collider& collider);
    void Remove(Collider& collider);
    void Add(RigidBody& body);
    void Remove(RigidBody& body);
    /// After a change of the body's kind or shape, which Bullet's cached pairs would not survive.
    void Reinsert(BodyState& state);
    void UpdateBounds(btCollisionObject& object) { m_World.updateSingleAabb(&object); }
    void AddWaitingColliders();
    void SyncPlacements();

    bool MayTouch(const Collider& first, const Collider& second) const;
    LayerMask LayersTouchedBy(int layer) const { return ~ignoredLayers[layer]; }

    /// Calls visit(Collider&) for each collider that may reach into the box.
    template <class Visit>
    void ForEachNear(const btVector3& min, const btVector3& max, Visit visit);

    std::array<LayerMask, Layers::Count> ignoredLayers{};
    /// Instance ids, the lower first.
    std::set<std::pair<int, int>> ignoredPairs;

private:
    struct PairFilter : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* first, btBroadphaseProxy* second) const override;
    };

    void OnLoad() override;
    void Insert(Collider& collider);
    void Step();
    void StopTunnelling(BodyState& state);
    void ReportContacts();
    void ReportTriggers();
    void ShowPoses(float blend);

    btDefaultCollisionConfiguration m_Configuration;
    btCollisionDispatcher m_Dispatcher{&m_Configuration};
    PairFilter m_PairFilter;
    btDbvtBroadphase m_Broadphase;
    btSequentialImpulseConstraintSolver m_Solver;
    btDiscreteDynamicsWorld m_World{&m_Dispatcher, &m_Broadphase, &m_Solver, &m_Configuration};

    std::vector<RigidBody*> m_Bodies;
    std::vector<Collider*> m_Fixed;
    std::vector<Ref<Collider>> m_Waiting;
    ContactTracker m_Tracker;
};

/// The deepest overlap of a convex shape with a collider: the way out for the shape, times the depth.
std::optional<Vector3> FindOverlap(const btConvexShape& shape, const btTransform& at, const Collider& collider);

struct SweepHit {
    float fraction = 1;
    Vector3 point;
    Vector3 normal;
};

/// Hits at which the shape closes on the surface by less than `minApproach` metres over the whole way are left out.
std::optional<SweepHit> Sweep(const btConvexShape& shape, const btTransform& from, Vector3 motion,
                              const Collider& collider, float minApproach = 0);

template <class Visit>
void PhysicsWorld::ForEachNear(const btVector3& min, const btVector3& max, Visit visit) {
    struct Visitor : btBroadphaseAabbCallback {
        explicit Visitor(Visit& visit) : visit(visit) {}

        bool process(const btBroadphaseProxy* proxy) override {
            auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (btRigidBody::upcast(object)) {
                for (Collider* collider : static_cast<BodyState*>(object->getUserPointer())->solids) visit(*collider);
            } else {
                visit(*static_cast<Collider*>(object->getUserPointer()));
            }
            return true;
        }

        Visit& visit;
    } visitor(visit);
    m_Broadphase.aabbTest(min, max, visitor);
}

}  // namespace NORV
