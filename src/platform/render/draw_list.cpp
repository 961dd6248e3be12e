#include "platform/render/draw_list.h"

#include "platform/render/graphics.h"
#include "platform/render/internal/shader_program.h"
#include "platform/render/texture.h"
#include "platform/render/window.h"

namespace NORV {

/// One byte a texel, and written a few rows at a time.
class DrawList::GlyphTexture final : public Texture {
public:
    GlyphTexture() : Texture({}, {}) {}

    unsigned GlName() override { return m_GlName; }

    void Write(const uint8_t* pixels, int size, int firstRow, int endRow) {
        const bool isNew = m_GlName == 0;
        if (!isNew && firstRow >= endRow) return;
        if (isNew) glGenTextures(1, &m_GlName);
        glBindTexture(GL_TEXTURE_2D, m_GlName);
        if (isNew) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
            return ApplySampling();
        }
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, firstRow, size, endRow - firstRow, GL_RED, GL_UNSIGNED_BYTE,
                        pixels + static_cast<size_t>(firstRow) * size);
    }
};

DrawList::DrawList() : m_Material(Material::Create("canvas")), m_Glyphs(std::make_shared<GlyphTexture>()) {
    m_Material->SetTexture("_Glyphs", m_Glyphs);
}

DrawList::~DrawList() {
    Gl::DeleteLater(Gl::Kind::VertexArray, m_VertexArray);
    Gl::DeleteLater(Gl::Kind::Buffer, m_VertexBuffer);
    Gl::DeleteLater(Gl::Kind::Buffer, m_IndexBuffer);
}

void DrawList::Clear() {
    m_Vertices.clear();
    m_Indices.clear();
    m_Batches.assign(1, {});
    m_IsUploaded = false;
}

void DrawList::UsePicture(const TexturePtr& picture) {
    const TexturePtr& current = m_Batches.back().picture;
    if (current && current != picture) m_Batches.push_back({nullptr, m_Indices.size()});
    m_Batches.back().picture = picture;
}

std::span<DrawVertex> DrawList::AddPolygon(size_t corners) {
    const auto first = static_cast<uint32_t>(m_Vertices.size());
    for (uint32_t corner = first + 2; corner < first + corners; ++corner) {
        for (const uint32_t index : {first, corner - 1, corner}) m_Indices.push_back(index);
    }
    m_Vertices.resize(first + corners);
    return std::span(m_Vertices).subspan(first);
}

double DrawList::CoveredPixels() const {
    double covered = 0;
    for (size_t index = 0; index + 2 < m_Indices.size(); index += 3) {
        const Vector2 a = m_Vertices[m_Indices[index]].position, b = m_Vertices[m_Indices[index + 1]].position,
                      c = m_Vertices[m_Indices[index + 2]].position;
        covered += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return covered;
}

void DrawList::UploadGlyphs(const uint8_t* pixels, int size, int firstRow, int endRow) {
    m_Glyphs->Write(pixels, size, firstRow, endRow);
}

void DrawList::CreateBuffers() {
    glGenVertexArrays(1, &m_VertexArray);
    glGenBuffers(1, &m_VertexBuffer);
    glGenBuffers(1, &m_IndexBuffer);
    glBindVertexArray(m_VertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, m_VertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_IndexBuffer);

    GLuint location = 0;
    const auto attribute = [&location](GLint count, GLenum type, size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location++, count, type, type == GL_UNSIGNED_BYTE, sizeof(DrawVertex),
                              reinterpret_cast<const void*>(offset));
    };
    attribute(4, GL_FLOAT, offsetof(DrawVertex, position));
    attribute(2, GL_FLOAT, offsetof(DrawVertex, uv));
    attribute(4, GL_UNSIGNED_BYTE, offsetof(DrawVertex, color));
    attribute(4, GL_FLOAT, offsetof(DrawVertex, shape.halfSize));
    attribute(4, GL_FLOAT, offsetof(DrawVertex, shape.clipCentre));
    attribute(2, GL_FLOAT, offsetof(DrawVertex, shape.clipRadius));
    attribute(3, GL_UNSIGNED_BYTE, offsetof(DrawVertex, shape.kind));
}

void DrawList::Upload() {
    glBindBuffer(GL_ARRAY_BUFFER, m_VertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, std::span(m_Vertices).size_bytes(), m_Vertices.data(), GL_DYNAMIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, std::span(m_Indices).size_bytes(), m_Indices.data(), GL_DYNAMIC_DRAW);
    m_IsUploaded = true;
}

void DrawList::Draw(const TexturePtr& backdrop) {
    if (m_Indices.empty()) return;
    if (m_VertexArray == 0) CreateBuffers();
    // Uploading a picture binds it, so that must not happen between the bindings of a batch.
    for (const Batch& batch : m_Batches) (batch.picture ? batch.picture : Texture::White())->GlName();

    Graphics::BindScreen();
    ResetDrawState();
    SetBlending(BlendMode::Alpha);
    glBindVertexArray(m_VertexArray);
    if (!m_IsUploaded) Upload();
    m_Material->SetVector("_ScreenSize", {Screen::Width(), Screen::Height(), 0, 0});
    m_Material->SetTexture("_Backdrop", backdrop);

    for (size_t index = 0; index < m_Batches.size(); ++index) {
        const size_t first = m_Batches[index].firstIndex;
        const size_t end = index + 1 < m_Batches.size() ? m_Batches[index + 1].firstIndex : m_Indices.size();
        m_Material->SetTexture("_Picture", m_Batches[index].picture);
        if (!UseMaterial(*m_Material, nullptr, {})) return;
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(end - first), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(first * sizeof(uint32_t)));
        Graphics::CountDrawCall(static_cast<int>(end - first) / 3);
    }
}

}  // namespace NORV
