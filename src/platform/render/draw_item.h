#pragma once

// For writing a new kind of Renderer: what its Submit hands to the camera.

#include <span>

#include "platform/base/math.h"
#include "platform/render/render_types.h"

namespace NORV {

class PropertyBlock;

/// One sub-mesh with one material. Everything it points at must live until the camera has drawn.
struct DrawItem {
    Mesh* mesh = nullptr;
    int subMesh = 0;
    const Material* material = nullptr;
    const PropertyBlock* properties = nullptr;
    Matrix4 toWorld{1};
    /// Three rows for each bone, from the mesh's space into the world. They replace `toWorld`.
    std::span<const Vector4> boneRows;
    bool isMask = false;
    /// For one of many things that a renderer draws: the camera then culls and sorts it by these.
    const Bounds* ownBounds = nullptr;

    // Filled in by the camera.
    float distance = 0;
    int sortingLayer = 0;
    int sortingOrder = 0;
    uint8_t passes = 0;
    bool receivesShadows = false;
    bool hasPointLights = false;
    /// Sub-meshes from `subMesh` on that go out in one call: a shadow pass joins those of one renderer, since it draws
    /// depth alone, and a renderer of pieces hands over those of its pieces in sight.
    int subMeshCount = 1;
};

}  // namespace NORV
