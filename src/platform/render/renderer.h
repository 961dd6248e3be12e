#pragma once

// The components that put something in front of a camera. Each is drawn while it is enabled and its object active,
// by the cameras whose mask holds its object's layer.
//
//     AddMesh(object, mesh, {paint, glass});
//
// Renderers that share a mesh and a material and have no property block are drawn together in one call.

#include <span>
#include <vector>

#include "platform/render/material.h"
#include "platform/scene/component.h"

namespace NORV {

class Camera;
struct DrawItem;

class Renderer : public Component {
public:
    /// The first material, or null.
    MaterialPtr GetMaterial() const;
    /// Makes this the only material.
    void SetMaterial(MaterialPtr material);

    /// Values that hold for one material slot of this renderer alone.
    PropertyBlock& Properties(int slot = 0);

    /// Around everything drawn, in the object's space and in the world's.
    virtual Bounds LocalBounds() const = 0;
    virtual Bounds WorldBounds() const;
    /// Whether some enabled camera has it in view. Worked out when asked, so it also holds in a game that never draws.
    bool IsVisible() const;

    /// Slot n draws sub-mesh n; further slots draw the last sub-mesh again.
    std::vector<MaterialPtr> materials;
    bool castShadows = true;
    bool receiveShadows = true;
    /// Unseen; it only casts its sun shadow. For a coarse stand-in that casts for finer meshes which cast none.
    bool shadowsOnly = false;
    /// Drawn only while its bounds are at least this near, and at least this far: for levels of detail. 0 is no limit.
    /// Both shrink with the quality level.
    float maxDistance = 0;
    float minDistance = 0;
    /// Blended renderers are drawn by layer, then by order, then from far to near.
    int sortingLayer = 0;
    int sortingOrder = 0;

    /// For code inside the renderer: the enabled ones, and what one of them draws.
    static std::span<Renderer* const> All();
    bool IsInRange(const Camera& camera, float distance) const;
    virtual void Submit(const Camera& camera, std::vector<DrawItem>& items) = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;

    /// Adds one item for each material slot.
    void SubmitMesh(Mesh& mesh, const Matrix4& toWorld, std::vector<DrawItem>& items);

private:
    std::vector<PropertyBlock> m_Properties;
    size_t m_Index = 0;
};

class MeshRenderer : public Renderer {
public:
    int BlendShapeCount() const;
    /// 100 is the whole shape; any value is allowed. An index that the mesh lacks is ignored.
    void SetBlendShapeWeight(int index, float weight);
    float BlendShapeWeight(int index) const;
    /// The mesh with the blend shapes applied.
    const MeshPtr& ShapedMesh();

    /// The mesh's own, unless set.
    Bounds LocalBounds() const override;
    void SetLocalBounds(const Bounds& bounds) { m_Bounds = bounds; }
    Bounds WorldBounds() const override;
    void Submit(const Camera& camera, std::vector<DrawItem>& items) override;

    MeshPtr mesh;

protected:
    std::optional<Bounds> m_Bounds;

private:
    std::vector<float> m_Weights;
    MeshPtr m_Shaped;
    std::weak_ptr<Mesh> m_ShapedFrom;
    uint32_t m_ShapedVersion = 0;

    struct CachedBounds {
        uint32_t placementVersion = 0;
        Bounds local;
        Bounds world;
    };
    mutable std::optional<CachedBounds> m_CachedBounds;
};

/// A mesh bent by bones. Bone n moves the vertices weighted to n, from the mesh's bind pose n.
class SkinnedMeshRenderer : public MeshRenderer {
public:
    /// Takes the bones' present pose as the one the mesh was modelled in, and stores it in the mesh.
    void CaptureBindPoses();
    /// Replaces each bone by the one of the same name under another skeleton. False when one of them is missing.
    bool RebindTo(SceneObject& skeletonRoot);

    /// Follows the bones, unless set.
    Bounds WorldBounds() const override;
    void Submit(const Camera& camera, std::vector<DrawItem>& items) override;

    std::vector<Ref<SceneObject>> bones;

private:
    std::vector<Vector4> m_BoneRows;
};

Ref<MeshRenderer> AddMesh(SceneObject& object, MeshPtr mesh, MaterialPtr material);
Ref<MeshRenderer> AddMesh(SceneObject& object, MeshPtr mesh, std::initializer_list<MaterialPtr> materials);

/// Around all enabled renderers on and under an object; a point at its position when there are none.
Bounds RendererBounds(SceneObject& object);

}  // namespace NORV
