#pragma once

// Shapes that bodies hit and queries find. A collider belongs to the nearest RigidBody on or above its object; without
// one it is part of the fixed world. It follows its object's placement, scale and layer.
//
//     wall.AddComponent<BoxCollider>(Vector3(8, 3, 0.4f));
//     road.AddComponent<MeshCollider>(CollisionMesh::Create(*mesh))->material = PhysicsMaterial::Named("Asphalt");
//     gate.AddComponent<BoxCollider>(size)->SetTrigger(true);
//
// Make a long wall or rail from a mesh, not from a row of boxes: a car that scrapes along would catch on their ends.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/layers.h"

namespace NORV {

class RigidBody;
struct ColliderShape;

struct PhysicsMaterial {
    /// The one shared material of that name.
    static std::shared_ptr<PhysicsMaterial> Named(const std::string& name);

    std::string name;
    float friction = 0.6f;  ///< Of two that touch, the lower counts.
    float bounciness = 0;   ///< Of two that touch, the higher counts.
};

using PhysicsMaterialPtr = std::shared_ptr<PhysicsMaterial>;

/// Triangles prepared for collision, solid from both sides. Any thread may make one; colliders share it.
class CollisionMesh {
public:
    struct Data;

    static std::shared_ptr<CollisionMesh> Create(std::span<const Vector3> positions, std::span<const uint32_t> indices);
    /// From a drawn mesh.
    template <class Mesh>
    static std::shared_ptr<CollisionMesh> Create(const Mesh& mesh) {
        return Create(mesh.positions, mesh.AllIndices());
    }

    std::shared_ptr<Data> data;
};

using CollisionMeshPtr = std::shared_ptr<CollisionMesh>;

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    /// A trigger stops nothing, and reports the colliders that enter it (see ContactListener).
    bool IsTrigger() const { return m_IsTrigger; }
    void SetTrigger(bool isTrigger);
    Vector3 Center() const { return m_Center; }
    void SetCenter(Vector3 center);

    /// Empty for a part of the fixed world.
    Ref<RigidBody> Body() const;
    const std::string& Tag() const { return Object().Tag(); }
    int Layer() const { return Object().Layer(); }
    /// Also while it is switched off.
    Bounds WorldBounds() const;
    /// In its object's space.
    Bounds LocalBounds() const { return {ShapeBounds().center + m_Center, ShapeBounds().extents}; }
    Vector3 ClosestPointOnBounds(Vector3 point) const { return WorldBounds().ClosestPoint(point); }

    /// May be null.
    PhysicsMaterialPtr material;
    /// Neither touches nor triggers anything on these layers.
    LayerMask excludedLayers = 0;

    /// For code inside the physics layer.
    ColliderShape& Shape() const { return *m_Shape; }
    virtual void BuildShape(Vector3 scale, bool mustBeConvex) = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnParentChanged() override { Refresh(); }
    int ExecutionOrder() const override { return -2000; }

    /// After a change of shape.
    void Refresh();
    /// Around the shape, without its centre.
    virtual Bounds ShapeBounds() const = 0;

private:
    std::unique_ptr<ColliderShape> m_Shape;
    Vector3 m_Center;
    bool m_IsTrigger = false;
};

class BoxCollider : public Collider {
public:
    explicit BoxCollider(Vector3 size = Vector3(1), Vector3 center = {});

    Vector3 Size() const { return m_Size; }
    void SetSize(Vector3 size);
    void BuildShape(Vector3 scale, bool mustBeConvex) override;

private:
    Bounds ShapeBounds() const override { return Bounds::FromSize({}, m_Size); }

    Vector3 m_Size;
};

/// Stands along its object's y axis. The height includes both caps.
class CapsuleCollider : public Collider {
public:
    explicit CapsuleCollider(float radius = 0.5f, float height = 2, Vector3 center = {});

    float Radius() const { return m_Radius; }
    float Height() const { return m_Height; }
    void SetRadius(float radius);
    void SetHeight(float height);
    void BuildShape(Vector3 scale, bool mustBeConvex) override;

private:
    Bounds ShapeBounds() const override { return {{}, {m_Radius, std::max(m_Radius, m_Height / 2), m_Radius}}; }

    float m_Radius;
    float m_Height;
};

class SphereCollider : public CapsuleCollider {
public:
    explicit SphereCollider(float radius = 0.5f, Vector3 center = {}) : CapsuleCollider(radius, 0, center) {}
};

/// On a body, and as a trigger, it is always the convex hull of its points.
class MeshCollider : public Collider {
public:
    explicit MeshCollider(CollisionMeshPtr mesh = {}) : m_Mesh(std::move(mesh)) {}

    void SetMesh(CollisionMeshPtr mesh);
    /// The convex hull of these points instead of a mesh. Any number will do: only the outermost are kept.
    void SetHull(std::span<const Vector3> points);
    void BuildShape(Vector3 scale, bool mustBeConvex) override;

private:
    Bounds ShapeBounds() const override;

    CollisionMeshPtr m_Mesh;
    std::vector<Vector3> m_Hull;
};

}  // namespace NORV
