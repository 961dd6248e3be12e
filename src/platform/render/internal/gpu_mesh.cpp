/*
 * Keeps one mesh in two buffers, one for vertices and one for indices, with a vertex array that
 * remembers how they are read. The constructor makes the names and Upload fills them, and may be
 * called again with other data. VertexWriter packs the lists end to end while Upload notes where
 * each submesh's indices begin.
 */
#include "platform/render/internal/gpu_mesh.h"

namespace NORV {
namespace {

int meshesUploaded = 0;

template <class T>
size_t ByteSize(const std::vector<T>& values) {
    return values.size() * sizeof(T);
}

/// Lays the per-vertex lists one after the other into the bound buffer.
class VertexWriter {
public:
    explicit VertexWriter(size_t vertexCount) : m_VertexCount(vertexCount) {}

    template <class T>
    bool Write(GLuint input, const std::vector<T>& values, int components, GLenum type, bool normalized = false) {
        // A list that is absent or does not match the positions in length is switched off, since a
        // draw would otherwise read past its end or keep the pointer of an earlier upload. The
        // shader then gets the input's constant value.
        if (values.empty() || values.size() != m_VertexCount) {
            glDisableVertexAttribArray(input);
            return false;
        }
        // With 100 positions of 12 bytes the first list fills bytes 0 to 1199 and the next starts
        // at 1200. m_Start stays at the list just written, which Point relies on.
        m_Start = m_End;
        m_End += ByteSize(values);
        glBufferSubData(GL_ARRAY_BUFFER, m_Start, ByteSize(values), values.data());
        Point(input, components, type, normalized, sizeof(T), 0);
        return true;
    }

    /// Reads an input from inside the elements of the list written last.
    void Point(GLuint input, int components, GLenum type, bool normalized, int stride, size_t offset) const {
        glEnableVertexAttribArray(input);
        glVertexAttribPointer(input, components, type, normalized, stride, reinterpret_cast<void*>(m_Start + offset));
    }

private:
    size_t m_VertexCount;
    size_t m_Start = 0;
    size_t m_End = 0;
};

}  // namespace

GpuMesh::GpuMesh() {
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &vertices);
    glGenBuffers(1, &indices);
    glBindVertexArray(vertexArray);
    // The three row inputs advance once per instance, not per vertex, so one draw can place many
    // copies.
    for (GLuint row = FirstRowInput; row < FirstRowInput + 3; ++row) {
        glEnableVertexAttribArray(row);
        glVertexAttribDivisor(row, 1);
    }
}

GpuMesh::~GpuMesh() {
    Gl::DeleteLater(Gl::Kind::VertexArray, vertexArray);
    Gl::DeleteLater(Gl::Kind::Buffer, vertices);
    Gl::DeleteLater(Gl::Kind::Buffer, indices);
}

void GpuMesh::Upload(const MeshData& mesh, bool changesOften) {
    if (!changesOften) ++meshesUploaded;
    const GLenum usage = changesOften ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertices);
    glBufferData(GL_ARRAY_BUFFER,
                 ByteSize(mesh.positions) + ByteSize(mesh.normals) + ByteSize(mesh.colors) + ByteSize(mesh.uv) +
                     ByteSize(mesh.uv2) + ByteSize(mesh.uv3) + ByteSize(mesh.boneWeights),
                 nullptr, usage);
    VertexWriter writer(mesh.positions.size());
    writer.Write(PositionInput, mesh.positions, 3, GL_FLOAT);
    writer.Write(NormalInput, mesh.normals, 3, GL_FLOAT);
    writer.Write(ColorInput, mesh.colors, 4, GL_UNSIGNED_BYTE, true);
    writer.Write(UvInput, mesh.uv, 2, GL_FLOAT);
    writer.Write(Uv2Input, mesh.uv2, 2, GL_FLOAT);
    writer.Write(Uv3Input, mesh.uv3, 2, GL_FLOAT);
    // Bone numbers and weights sit in the same elements, so the list is written once and the
    // weights are read from their offset within it.
    if (writer.Write(BonesInput, mesh.boneWeights, 4, GL_UNSIGNED_BYTE)) {
        writer.Point(WeightsInput, 4, GL_FLOAT, false, sizeof(BoneWeights), offsetof(BoneWeights, weights));
    } else {
        glDisableVertexAttribArray(WeightsInput);
    }

    size_t size = 0;
    subMeshes.clear();
    for (const auto& list : mesh.subMeshes) {
        // Ranges start at byte offsets: with 4-byte indices, lists of 6 and 3 start at 0 and 24.
        subMeshes.push_back({size, static_cast<int>(list.size())});
        size += ByteSize(list);
    }
    // This binding is recorded in the vertex array, so that must still be bound here.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, size, nullptr, usage);
    for (size_t i = 0; i < subMeshes.size(); ++i) {
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, subMeshes[i].firstByte, ByteSize(mesh.subMeshes[i]),
                        mesh.subMeshes[i].data());
    }
}

int MeshesUploaded() {
    return meshesUploaded;
}

}  // namespace NORV
