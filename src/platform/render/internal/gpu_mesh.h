#pragma once

#include "platform/render/internal/gl.h"
#include "platform/render/mesh.h"

namespace NORV {

/// The locations in geometry.glsl.
enum VertexInput : GLuint {
    PositionInput,
    NormalInput,
    ColorInput,
    UvInput,
    Uv2Input,
    Uv3Input,
    BonesInput,
    WeightsInput,
    FirstRowInput,
};

/// A mesh's buffers on the graphics card.
struct GpuMesh {
    struct Range {
        size_t firstByte = 0;
        int indexCount = 0;
    };

    GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    ~GpuMesh();

    void Upload(const MeshData& mesh, bool changesOften);

    GLuint vertexArray = 0;
    GLuint vertices = 0;
    GLuint indices = 0;
    std::vector<Range> subMeshes;
    uint32_t version = 0;
};

/// Meshes sent to the graphics card for the first time since the start, of those that do not change often: what could
/// have been sent ahead of drawing. A mesh that is rebuilt as it is drawn is not counted.
int MeshesUploaded();

}  // namespace NORV
