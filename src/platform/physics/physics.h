#pragma once

// Questions to the physical world, which exists from the first collider on. Main thread only.
//
//     if (const auto ground = Physics::Raycast(position, Axis::Down, 50, {Layers::Mask({"Ground"})}))
//     Land(ground->point);
//
// A collider that was just switched on is found at once; one that was just moved, after the next physics step or
// SyncPlacements.

#include <optional>
#include <span>
#include <vector>

#include "platform/base/math.h"
#include "platform/base/owner.h"
#include "platform/scene/layers.h"

namespace NORV {

class Collider;
class SceneObject;

struct RayHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Ref<Collider> collider;
};

struct QueryFilter {
    LayerMask layers = Layers::Everything;
    bool hitTriggers = false;
    /// Leaves out the colliders on and under this object.
    Ref<SceneObject> ignore;
    /// Leaves out the colliders of bodies.
    bool fixedOnly = false;
    /// Leaves out the colliders whose collisions with this one are ignored.
    const Collider* onBehalfOf = nullptr;
};

/// The centres of its two caps. With both in one place it is a sphere.
struct Capsule {
    Vector3 first;
    Vector3 second;
    float radius = 0;
};

struct Penetration {
    Vector3 direction;  ///< The way out.
    float depth = 0;
    Ref<Collider> collider;
};

namespace Physics {

inline constexpr Vector3 Gravity{0, -9.81f, 0};

/// The nearest hit. A ray does not hit the box, capsule or hull that it starts in.
std::optional<RayHit> Raycast(Vector3 origin, Vector3 direction, float length = Infinity,
                              const QueryFilter& filter = {});
/// The nearest hit. What the shape touches at the start is hit only when the shape moves further into it.
std::optional<RayHit> CapsuleCast(const Capsule& capsule, Vector3 direction, float length,
                                  const QueryFilter& filter = {});
std::optional<RayHit> SphereCast(Vector3 origin, float radius, Vector3 direction, float length,
                                 const QueryFilter& filter = {});
/// Fills `hits` in no order and returns their number. Colliders that overlap at the start are hit at distance 0.
size_t SphereCastAll(Vector3 origin, float radius, Vector3 direction, float length, std::span<RayHit> hits,
                     const QueryFilter& filter = {});

std::vector<Ref<Collider>> OverlapCapsule(const Capsule& capsule, const QueryFilter& filter = {});
std::vector<Ref<Collider>> OverlapSphere(Vector3 center, float radius, const QueryFilter& filter = {});
std::vector<Ref<Collider>> OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion rotation,
                                      const QueryFilter& filter = {});
/// The deepest overlap of the capsule with anything.
std::optional<Penetration> DeepestPenetration(const Capsule& capsule, const QueryFilter& filter = {});

/// Neither contacts nor triggers happen between the two. Queries still find both.
void IgnoreCollision(Collider& first, Collider& second, bool ignore = true);
bool IsCollisionIgnored(const Collider& first, const Collider& second);
void IgnoreLayerCollision(int first, int second, bool ignore = true);

/// Takes over the present placement of every collider and body.
void SyncPlacements();

}  // namespace Physics
}  // namespace NORV
