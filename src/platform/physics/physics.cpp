/*
 * Answers rays, sweeps and overlap tests against the colliders of the scene. ForEachCandidate asks
 * PhysicsWorld for those near the box that the query covers and drops what the filter refuses;
 * RayAgainst, Sweep or FindOverlap then tests each one against its real shape. The callers keep
 * the nearest or deepest result, or gather a list. A hit's fraction runs along the motion, so
 * fraction times length is its distance. The functions at the end change which pairs and layers
 * ignore each other, in tables that PhysicsWorld holds.
 */
#include "platform/physics/physics.h"

#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>

#include "platform/physics/physics_world.h"

namespace NORV {
namespace {

/// Further than anything in a scene.
constexpr float LongestQuery = 10000;

// Gives the shortest move that takes `shape` out of `other`. Bullet reports an overlap as a
// negative distance, with the normal pointing from the other shape to this one: -0.2 and (0, 1, 0)
// give (0, 0.2, 0).
std::optional<Vector3> ConvexOverlap(const btConvexShape& shape, const btTransform& at, const btConvexShape& other,
                                     const btTransform& otherAt) {
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver depthSolver;
    btGjkPairDetector detector(&shape, &other, &simplex, &depthSolver);
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA = at;
    input.m_transformB = otherAt;
    btPointCollector closest;
    detector.getClosestPoints(input, closest, nullptr);
    // Shapes that just touch, at distance 0, do not overlap.
    if (!closest.m_hasResult || closest.m_distance >= 0) return {};
    return FromBullet(closest.m_normalOnBInWorld) * -closest.m_distance;
}

// Tests a convex shape against the triangles of a mesh one by one and keeps the deepest overlap.
// `at` places the shape in the mesh's space, which is why the triangles need no transform of their
// own.
struct TriangleOverlap : btTriangleCallback {
    TriangleOverlap(const btConvexShape& shape, const btTransform& at) : shape(shape), at(at) {}

    void processTriangle(btVector3* corners, int, int) override {
        btTriangleShape triangle(corners[0], corners[1], corners[2]);
        // Bullet would otherwise thicken the triangle by its default margin and report overlaps
        // too early.
        triangle.setMargin(0);
        const auto overlap = ConvexOverlap(shape, at, triangle, btTransform::getIdentity());
        if (overlap && (!deepest || SquaredLength(*overlap) > SquaredLength(*deepest))) deepest = overlap;
    }

    const btConvexShape& shape;
    btTransform at;
    std::optional<Vector3> deepest;
};

// Keeps the nearest hit of a sweep, leaving out surfaces that the motion hardly runs against.
struct NearestSweep : btCollisionWorld::ConvexResultCallback {
    NearestSweep(Vector3 motion, float minApproach) : motion(motion), minApproach(minApproach) {}

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool) override {
        const Vector3 normal = FromBullet(result.m_hitNormalLocal);
        // The product is the distance travelled straight into the surface: a motion of (0, 0, 2)
        // against the normal (0, 0, -1) gives 2, while sliding along a wall gives 0. Returning the
        // old fraction leaves the search open for hits further on.
        if (-Dot(motion, normal) <= minApproach) return m_closestHitFraction;
        hit = SweepHit{result.m_hitFraction, FromBullet(result.m_hitPointLocal), normal};
        return m_closestHitFraction = result.m_hitFraction;
    }

    Vector3 motion;
    float minApproach;
    std::optional<SweepHit> hit;
};

/// Exact, where Bullet's general convex ray would make a wheel tremble on a large box.
std::optional<SweepHit> RayAgainstBox(Vector3 from, Vector3 motion, Vector3 extents) {
    // For each axis the ray lies between two faces for a stretch of its length. It is inside the
    // box from the last entry to the first exit. Starting at x = -3 with a motion of 4 and an
    // extent of 1, it enters at 0.5 and leaves at 1.
    SweepHit entry{.fraction = -Infinity};
    float exit = 1;
    for (int axis = 0; axis < 3; ++axis) {
        // Along this axis the ray never crosses a face, so it is either between them throughout or
        // misses; dividing by the motion would fail.
        if (motion[axis] == 0) {
            if (std::abs(from[axis]) > extents[axis]) return {};
            continue;
        }
        const float side = Sign(motion[axis]);
        const float near = (-side * extents[axis] - from[axis]) / motion[axis];
        exit = std::min(exit, (side * extents[axis] - from[axis]) / motion[axis]);
        if (near <= entry.fraction) continue;
        // Starts from a fresh hit, so that the normal of the axis entered earlier is cleared and
        // just one component is set.
        entry = {.fraction = near};
        entry.normal[axis] = -side;
    }
    // A negative entry means that the ray starts inside the box or has passed it. As the exit is
    // at most 1, a box beyond the end of the ray is refused here as well.
    if (entry.fraction < 0 || entry.fraction > exit) return {};
    return entry;
}

std::optional<SweepHit> RayAgainst(Vector3 from, Vector3 motion, const Collider& collider) {
    const btTransform at = collider.Shape().WorldTransform();
    const btCollisionShape& shape = *collider.Shape().shape;
    if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
        // Moves the ray into the box's own space. A vector times the basis applies the inverse
        // rotation, and the motion must not be shifted like a position. The fraction is the same
        // in both spaces, so only the normal has to be turned back.
        auto hit = RayAgainstBox(FromBullet(at.invXform(ToBullet(from))), FromBullet(ToBullet(motion) * at.getBasis()),
                                 FromBullet(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin()));
        if (hit) hit->normal = FromBullet(at.getBasis() * ToBullet(hit->normal));
        return hit;
    }
    struct Nearest : btCollisionWorld::RayResultCallback {
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool) override {
            hit = SweepHit{.fraction = result.m_hitFraction, .normal = Normalized(FromBullet(result.m_hitNormalLocal))};
            // Tells Bullet to report only nearer hits from now on, so the last one stored is the
            // nearest.
            return m_closestHitFraction = result.m_hitFraction;
        }
        std::optional<SweepHit> hit;
    } nearest;
    btCollisionWorld::rayTestSingle(ToBullet(Pose{from, {}}), ToBullet(Pose{from + motion, {}}), nullptr, &shape, at,
                                    nearest);
    return nearest.hit;
}

// Applies the filter's conditions in turn; a single failed one rules the collider out.
bool Accepts(const QueryFilter& filter, const Collider& collider) {
    if (!Layers::Contains(filter.layers, collider.Layer())) return false;
    if ((collider.IsTrigger() && !filter.hitTriggers) || (filter.fixedOnly && collider.Shape().body)) return false;
    if (filter.onBehalfOf && Physics::IsCollisionIgnored(*filter.onBehalfOf, collider)) return false;
    return !filter.ignore || !collider.Object().IsChildOf(filter.ignore);
}

/// Visits the accepted colliders near a box that moves by `motion`.
template <class Visit>
void ForEachCandidate(btVector3 min, btVector3 max, Vector3 motion, const QueryFilter& filter, Visit visit) {
    // A position or motion with a NaN or an infinity finds nothing, instead of reaching the
    // search.
    if (!IsFinite(FromBullet(min) + motion)) return;
    // Stretches the box only towards the motion: (5, 0, -2) raises max.x by 5 and lowers min.z by
    // 2, and the other sides stay.
    min.setMin(min + ToBullet(motion));
    max.setMax(max + ToBullet(motion));
    PhysicsWorld& world = PhysicsWorld::Get();
    // Colliders still waiting to join the world would otherwise be missed by the search.
    world.AddWaitingColliders();
    world.ForEachNear(min, max, [&](Collider& collider) {
        if (Accepts(filter, collider)) visit(collider);
    });
}

template <class Visit>
void ForEachCandidate(const btConvexShape& shape, const btTransform& at, Vector3 motion, const QueryFilter& filter,
                      Visit visit) {
    btVector3 min, max;
    shape.getAabb(at, min, max);
    ForEachCandidate(min, max, motion, filter, visit);
}

std::vector<Ref<Collider>> Overlapping(const btConvexShape& shape, const btTransform& at, const QueryFilter& filter) {
    std::vector<Ref<Collider>> found;
    ForEachCandidate(shape, at, {}, filter, [&](Collider& collider) {
        // Being a candidate only means that the bounding boxes are near, so the shapes themselves
        // are tested.
        if (FindOverlap(shape, at, collider)) found.push_back(&collider);
    });
    return found;
}

// Bullet's capsule stands on the y axis around its middle, with its height taken between the cap
// centres. Ends at (0, 0, 0) and (0, 2, 0) give height 2 at (0, 1, 0). Equal ends make a sphere
// and skip the rotation, for which there is no direction.
struct PlacedCapsule {
    explicit PlacedCapsule(const Capsule& capsule)
        : shape(capsule.radius, Distance(capsule.first, capsule.second)),
          at(ToBullet({(capsule.first + capsule.second) / 2.0f,
                       capsule.first == capsule.second ? Quaternion()
                                                       : FromToRotation(Axis::Up, capsule.second - capsule.first)})) {}

    btCapsuleShape shape;
    btTransform at;
};

}  // namespace

// Gives the move that takes the shape out of the collider, in world space, or nothing without an
// overlap. A convex collider is tested whole; any other is taken to be a triangle mesh.
std::optional<Vector3> FindOverlap(const btConvexShape& shape, const btTransform& at, const Collider& collider) {
    const btCollisionShape& other = *collider.Shape().shape;
    const btTransform otherAt = collider.Shape().WorldTransform();
    if (other.isConvex()) return ConvexOverlap(shape, at, static_cast<const btConvexShape&>(other), otherAt);

    TriangleOverlap triangles(shape, otherAt.inverseTimes(at));
    btVector3 min, max;
    shape.getAabb(triangles.at, min, max);
    // Visits just the triangles near the shape's bounds, which were computed in the mesh's space
    // for this.
    static_cast<const btConcaveShape&>(other).processAllTriangles(&triangles, min, max);
    if (!triangles.deepest) return {};
    // A move has a direction but no place, so it is only rotated back to the world.
    return FromBullet(otherAt.getBasis() * ToBullet(*triangles.deepest));
}

std::optional<SweepHit> Sweep(const btConvexShape& shape, const btTransform& from, Vector3 motion,
                              const Collider& collider, float minApproach) {
    NearestSweep nearest(motion, minApproach);
    // The shape keeps its rotation throughout the sweep.
    const btTransform to(from.getBasis(), from.getOrigin() + ToBullet(motion));
    btCollisionWorld::objectQuerySingle(&shape, from, to, nullptr, collider.Shape().shape.get(),
                                        collider.Shape().WorldTransform(), nearest, 0);
    return nearest.hit;
}

namespace Physics {

std::optional<RayHit> Raycast(Vector3 origin, Vector3 direction, float length, const QueryFilter& filter) {
    // An infinite length would make the motion infinite, and ForEachCandidate would then find
    // nothing.
    length = std::min(length, LongestQuery);
    const Vector3 motion = Normalized(direction) * length;
    std::optional<RayHit> nearest;
    if (motion == Vector3()) return nearest;
    // The ray starts as a box without size, which the motion stretches over its whole path.
    ForEachCandidate(ToBullet(origin), ToBullet(origin), motion, filter, [&](Collider& collider) {
        const auto hit = RayAgainst(origin, motion, collider);
        // Candidates come in no order of distance, so each hit is compared with the best so far.
        // At length 20 a fraction of 0.25 lies 5 away; of two equal distances the first found
        // stays.
        if (!hit || (nearest && nearest->distance <= hit->fraction * length)) return;
        // The point is worked out from the fraction, since RayAgainst fills in only the fraction
        // and the normal.
        nearest = RayHit{origin + motion * hit->fraction, hit->normal, hit->fraction * length, &collider};
    });
    return nearest;
}

std::optional<RayHit> CapsuleCast(const Capsule& capsule, Vector3 direction, float length, const QueryFilter& filter) {
    length = std::min(length, LongestQuery);
    const Vector3 motion = Normalized(direction) * length;
    const PlacedCapsule placed(capsule);
    std::optional<RayHit> nearest;
    ForEachCandidate(placed.shape, placed.at, motion, filter, [&](Collider& collider) {
        const auto hit = Sweep(placed.shape, placed.at, motion, collider);
        if (!hit || (nearest && nearest->distance <= hit->fraction * length)) return;
        nearest = RayHit{hit->point, hit->normal, hit->fraction * length, &collider};
    });
    return nearest;
}

std::optional<RayHit> SphereCast(Vector3 origin, float radius, Vector3 direction, float length,
                                 const QueryFilter& filter) {
    // A capsule with equal ends is a sphere.
    return CapsuleCast({origin, origin, radius}, direction, length, filter);
}

size_t SphereCastAll(Vector3 origin, float radius, Vector3 direction, float length, std::span<RayHit> hits,
                     const QueryFilter& filter) {
    length = std::min(length, LongestQuery);
    const Vector3 motion = Normalized(direction) * length;
    const PlacedCapsule sphere({origin, origin, radius});
    size_t count = 0;
    ForEachCandidate(sphere.shape, sphere.at, motion, filter, [&](Collider& collider) {
        // Once the span is full, further colliders are passed over. Those kept are the first
        // visited, not the nearest, and the hits are not sorted.
        if (count == hits.size()) return;
        // A sphere that already overlaps a collider counts as a hit at distance 0. Its point is
        // the sphere's centre and its normal the way out, as no surface was met along the path.
        if (const auto overlap = FindOverlap(sphere.shape, sphere.at, collider)) {
            hits[count++] = {origin, Normalized(*overlap), 0, &collider};
        } else if (const auto hit = Sweep(sphere.shape, sphere.at, motion, collider)) {
            hits[count++] = {hit->point, hit->normal, hit->fraction * length, &collider};
        }
    });
    return count;
}

std::vector<Ref<Collider>> OverlapCapsule(const Capsule& capsule, const QueryFilter& filter) {
    const PlacedCapsule placed(capsule);
    return Overlapping(placed.shape, placed.at, filter);
}

std::vector<Ref<Collider>> OverlapSphere(Vector3 center, float radius, const QueryFilter& filter) {
    return OverlapCapsule({center, center, radius}, filter);
}

std::vector<Ref<Collider>> OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion rotation,
                                      const QueryFilter& filter) {
    return Overlapping(btBoxShape(ToBullet(halfExtents)), ToBullet({center, rotation}), filter);
}

std::optional<Penetration> DeepestPenetration(const Capsule& capsule, const QueryFilter& filter) {
    const PlacedCapsule placed(capsule);
    std::optional<Penetration> deepest;
    ForEachCandidate(placed.shape, placed.at, {}, filter, [&](Collider& collider) {
        const auto overlap = FindOverlap(placed.shape, placed.at, collider);
        // Overlaps are not added up: only the deepest counts, so leaving it may still leave the
        // capsule inside another collider.
        if (!overlap || (deepest && deepest->depth >= Length(*overlap))) return;
        deepest = Penetration{Normalized(*overlap), Length(*overlap), &collider};
    });
    return deepest;
}

void IgnoreCollision(Collider& first, Collider& second, bool ignore) {
    PhysicsWorld& world = PhysicsWorld::Get();
    // The lower id goes first, so that (7, 3) and (3, 7) are one entry; IsCollisionIgnored orders
    // its ids likewise.
    const std::pair<int, int> pair = std::minmax({first.InstanceId(), second.InstanceId()});
    if (!ignore) {
        world.ignoredPairs.erase(pair);
    } else if (world.ignoredPairs.insert(pair).second) {
        // Forgets the contact points that the two already have.
        if (RigidBody* body = first.Shape().body ? first.Shape().body : second.Shape().body) {
            // Reached only when the pair is newly ignored, so repeating the call costs no second
            // reinsertion. Two colliders without a body have none to reinsert.
            world.Reinsert(body->State());
        }
    }
}

bool IsCollisionIgnored(const Collider& first, const Collider& second) {
    return PhysicsWorld::Get().ignoredPairs.contains(std::minmax({first.InstanceId(), second.InstanceId()}));
}

void IgnoreLayerCollision(int first, int second, bool ignore) {
    auto& ignored = PhysicsWorld::Get().ignoredLayers;
    // The table must stay symmetrical: for layers 3 and 5, row 3 changes bit 5 and row 5 changes
    // bit 3. A layer paired with itself just goes through the same change twice.
    for (const auto& [layer, other] : {std::pair(first, second), std::pair(second, first)}) {
        ignored.at(layer) = ignore ? ignored[layer] | Layers::Bit(other) : ignored[layer] & ~Layers::Bit(other);
    }
}

void SyncPlacements() {
    PhysicsWorld::Get().SyncPlacements();
}

}  // namespace Physics
}  // namespace NORV
