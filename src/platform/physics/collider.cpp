/*
 * Keeps the dimensions of the collider kinds and turns them into Bullet shapes. A setter stores
 * its value and calls Refresh, which passes the collider to PhysicsWorld while it is active;
 * BuildShape makes the shape from the stored values and the scale it is given. The triangle tree
 * of a CollisionMesh is built once, and mesh colliders wrap it at their own scale.
 */
#include "platform/physics/collider.h"

#include <map>
#include <mutex>

#include "platform/physics/physics_world.h"

namespace NORV {

// Bullet keeps pointers here, not copies: the shape points to the triangles, and these to both
// vectors. Members are destroyed in reverse order, so the shape goes first. The vectors must not
// be resized once the triangles exist.
struct CollisionMesh::Data {
    std::vector<Vector3> positions;
    std::vector<uint32_t> indices;
    Bounds bounds;
    std::unique_ptr<btTriangleIndexVertexArray> triangles;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

namespace {

constexpr float HullMargin = 0.01f;
constexpr float MinExtent = 0.001f;
constexpr size_t MaxHullPoints = 48;

// Starting at the first point keeps the origin out of the box when the points lie far from it. No
// points give an empty box at the origin.
Bounds BoundsOf(std::span<const Vector3> points) {
    Bounds bounds{points.empty() ? Vector3() : points.front(), {}};
    for (const Vector3& point : points) bounds.Encapsulate(point);
    return bounds;
}

/// The furthest point in each of a spread of directions.
std::vector<Vector3> OutermostPoints(std::span<const Vector3> points) {
    if (points.size() <= MaxHullPoints) return {points.begin(), points.end()};
    constexpr float GoldenAngle = 2.399963f;
    // Dividing each direction by the extents has the effect of measuring the points in a cube, so
    // a long, thin part keeps points along its sides too. MinExtent prevents a division by zero
    // for flat parts.
    const Vector3 extents = glm::max(BoundsOf(points).extents, MinExtent);
    std::vector<Vector3> outermost;
    for (size_t index = 0; index < MaxHullPoints; ++index) {
        // The heights are evenly spaced, from 0.979 at index 0 to -0.979 at index 47, while the
        // golden angle turns each direction away from the last.
        const float y = 1 - 2 * (index + 0.5f) / MaxHullPoints;
        const float ring = std::sqrt(1 - y * y);
        const Vector3 direction =
            Vector3(ring * std::cos(index * GoldenAngle), y, ring * std::sin(index * GoldenAngle)) / extents;
        const Vector3 furthest = *std::ranges::max_element(points, {}, [&](Vector3 p) { return Dot(p, direction); });
        // One point may be the furthest in several directions, so fewer than MaxHullPoints can
        // remain.
        if (std::ranges::find(outermost, furthest) == outermost.end()) outermost.push_back(furthest);
    }
    return outermost;
}

}  // namespace

PhysicsMaterialPtr PhysicsMaterial::Named(const std::string& name) {
    static std::mutex mutex;
    static std::map<std::string, PhysicsMaterialPtr> materials;
    // The lock covers both the lookup and the creation, so two threads that ask for a new name get
    // the same material.
    const std::lock_guard lock(mutex);
    PhysicsMaterialPtr& material = materials[name];
    if (!material) material = std::make_shared<PhysicsMaterial>(PhysicsMaterial{name});
    return material;
}

CollisionMeshPtr CollisionMesh::Create(std::span<const Vector3> positions, std::span<const uint32_t> indices) {
    auto data = std::make_shared<Data>();
    data->positions.assign(positions.begin(), positions.end());
    data->indices.assign(indices.begin(), indices.end());
    data->bounds = BoundsOf(positions);
    // With less than one triangle the shape stays null, which MeshCollider::BuildShape checks for.
    if (indices.size() >= 3) {
        data->triangles = std::make_unique<btTriangleIndexVertexArray>(
            indices.size() / 3, reinterpret_cast<int*>(data->indices.data()), 3 * sizeof(uint32_t), positions.size(),
            &data->positions.front().x, sizeof(Vector3));
        data->shape = std::make_unique<btBvhTriangleMeshShape>(data->triangles.get(), true);
    }
    return std::make_shared<CollisionMesh>(CollisionMesh{data});
}

btTransform ColliderShape::WorldTransform() const {
    if (object) return object->getWorldTransform();
    const BodyState& state = body->State();
    // The body's transform sits at its centre of mass, so the local position is taken from there:
    // a collider at z = 2 with the centre of mass at z = 0.5 lies 1.5 ahead.
    return state.body.getWorldTransform() * ToBullet({localPose.position - state.centerOfMass, localPose.rotation});
}

Collider::Collider() : m_Shape(std::make_unique<ColliderShape>()) {}

// Defined here because deleting a ColliderShape needs its complete type, which the header only
// declares.
Collider::~Collider() = default;

void Collider::SetTrigger(bool isTrigger) {
    m_IsTrigger = isTrigger;
    Refresh();
}

void Collider::SetCenter(Vector3 center) {
    m_Center = center;
    Refresh();
}

Ref<RigidBody> Collider::Body() const {
    return m_Shape->body ? Ref(m_Shape->body) : GetComponentInParent<RigidBody>();
}

Bounds Collider::WorldBounds() const {
    const Bounds shape = ShapeBounds();
    return Bounds{shape.center + m_Center, shape.extents}.Transformed(Object().LocalToWorld());
}

void Collider::OnEnable() {
    Refresh();
}

void Collider::OnDisable() {
    PhysicsWorld::Get().Remove(*this);
}

void Collider::Refresh() {
    // A change made while the collider is switched off is only stored; OnEnable brings it into the
    // world.
    if (IsActiveAndEnabled()) PhysicsWorld::Get().Refresh(*this);
}

BoxCollider::BoxCollider(Vector3 size, Vector3 center) : m_Size(size) {
    SetCenter(center);
}

void BoxCollider::SetSize(Vector3 size) {
    m_Size = size;
    Refresh();
}

void BoxCollider::BuildShape(Vector3 scale, bool) {
    // Bullet wants half the size, and never a negative one: a size of 8 at a scale of -0.5 gives
    // 2.
    Shape().shape = std::make_unique<btBoxShape>(ToBullet(glm::max(glm::abs(m_Size * scale) / 2.0f, MinExtent)));
}

CapsuleCollider::CapsuleCollider(float radius, float height, Vector3 center) : m_Radius(radius), m_Height(height) {
    SetCenter(center);
}

void CapsuleCollider::SetRadius(float radius) {
    m_Radius = radius;
    Refresh();
}

void CapsuleCollider::SetHeight(float height) {
    m_Height = height;
    Refresh();
}

void CapsuleCollider::BuildShape(Vector3 scale, bool) {
    scale = glm::abs(scale);
    const float radius = std::max(m_Radius * std::max(scale.x, scale.z), MinExtent);
    // Bullet counts the height between the centres of the caps: radius 0.5 and height 2 give 1. A
    // SphereCollider has height 0, which would give a negative value and is raised to 0.
    Shape().shape = std::make_unique<btCapsuleShape>(radius, std::max(m_Height * scale.y - 2 * radius, 0.0f));
}

void MeshCollider::SetMesh(CollisionMeshPtr mesh) {
    m_Mesh = std::move(mesh);
    // The hull may have been derived from the old mesh.
    m_Hull.clear();
    Refresh();
}

void MeshCollider::SetHull(std::span<const Vector3> points) {
    m_Mesh = nullptr;
    m_Hull = OutermostPoints(points);
    Refresh();
}

Bounds MeshCollider::ShapeBounds() const {
    return m_Mesh ? m_Mesh->data->bounds : BoundsOf(m_Hull);
}

void MeshCollider::BuildShape(Vector3 scale, bool mustBeConvex) {
    Shape().shape = nullptr;
    // Holds on to the mesh, since the scaled shape below only points into its data. The old shape
    // is released first, while its own mesh is still held.
    Shape().meshInUse = m_Mesh;
    if (m_Mesh && !mustBeConvex) {
        if (!m_Mesh->data->shape) return;
        Shape().shape = std::make_unique<btScaledBvhTriangleMeshShape>(m_Mesh->data->shape.get(), ToBullet(scale));
        return;
    }
    // The hull is kept without scale, so a later rebuild at another scale needs no new search.
    if (m_Mesh && m_Hull.empty()) m_Hull = OutermostPoints(m_Mesh->data->positions);
    if (m_Hull.empty()) return;
    auto hull = std::make_unique<btConvexHullShape>();
    hull->setMargin(HullMargin);
    // False puts off the bounding box, which is then computed once for all the points.
    for (const Vector3& point : m_Hull) hull->addPoint(ToBullet(point * scale), false);
    hull->recalcLocalAabb();
    Shape().shape = std::move(hull);
}

}  // namespace NORV
