/*
 * Turns convex polygons into triangles kept in main memory and sends them to OpenGL when the list
 * is drawn. A caller clears the list, names pictures and adds polygons; the next draw uploads the
 * arrays and cuts them into runs, and later draws reuse both until the list is cleared. Batches
 * record where the picture changes and runs what one call draws, so a run may reach across
 * batches. Triangles keep the order in which they were added, since with blending the later shape
 * lies over the earlier.
 */
#include "platform/render/draw_list.h"

#include <utility>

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

    // `pixels` is the start of the whole picture, not of the changed rows. The first call ignores
    // the row range and fixes the storage, so later calls must pass the same `size`.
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

DrawList::DrawList() : m_Material(Material::Create("canvas")), m_Glyphs(std::make_shared<GlyphTexture>()) {}

DrawList::~DrawList() {
    Gl::DeleteLater(Gl::Kind::VertexArray, m_VertexArray);
    Gl::DeleteLater(Gl::Kind::Buffer, m_VertexBuffer);
    Gl::DeleteLater(Gl::Kind::Buffer, m_IndexBuffer);
}

void DrawList::Clear() {
    m_Vertices.clear();
    m_Indices.clear();
    // One batch without a picture always remains, because UsePicture reads the last one unchecked.
    m_Batches.assign(1, {});
    // Nothing else resets this, so a list that has been drawn must be cleared before it is filled
    // again, or the new polygons are not uploaded.
    m_IsUploaded = false;
}

// A batch that has no picture yet takes this one over, since its earlier shapes read none.
// Otherwise a new batch starts at the current end: after one box with picture A, switching to B
// starts a batch at index 6.
void DrawList::UsePicture(const TexturePtr& picture) {
    const TexturePtr& current = m_Batches.back().picture;
    if (current && current != picture) m_Batches.push_back({nullptr, m_Indices.size()});
    m_Batches.back().picture = picture;
}

// Makes a fan around the first corner: four corners from vertex 10 on give the triangles 10, 11,
// 12 and 10, 12, 13. The span is valid only until the next call, which may move the vertices.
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
        // Half the cross product of two edges, made positive so that the winding does not matter.
        // A box of 10 by 4 adds 20 twice. Parts that a clip hides count too.
        covered += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return covered;
}

std::vector<DrawList::Run> DrawList::MakeRuns() const {
    // A processor that draws pays for every read that a program holds on every pixel it shades, whichever kind of
    // shape the pixel belongs to. So the shapes that show a picture go out apart from those around them, and so do
    // wide stretches without text, where a call of their own costs less than reading the glyphs.
    constexpr double WidestBesideText = 16384;
    std::vector<Run> runs;
    double plainPixels = 0;  // of the last run, where it reads no glyphs
    for (size_t index = 0; index < m_Batches.size(); ++index) {
        const size_t end = index + 1 < m_Batches.size() ? m_Batches[index + 1].firstIndex : m_Indices.size();
        for (size_t corner = m_Batches[index].firstIndex; corner + 2 < end; corner += 3) {
            const DrawVertex &a = m_Vertices[m_Indices[corner]], &b = m_Vertices[m_Indices[corner + 1]],
                             &c = m_Vertices[m_Indices[corner + 2]];
            const DrawKind kind = a.shape.kind;
            const bool isGlyph = kind == DrawKind::Glyph;
            // Only Picture shapes keep the batch's picture, so plain shapes and text on either
            // side of a picture change can still share a run.
            const TexturePtr& picture = kind == DrawKind::Picture ? m_Batches[index].picture : nullptr;
            const double pixels = std::abs((b.position.x - a.position.x) * (c.position.y - a.position.y) -
                                           (c.position.x - a.position.x) * (b.position.y - a.position.y)) /
                                  2;
            Run* run = runs.empty() || runs.back().picture != picture ? nullptr : &runs.back();
            if (run && run->hasGlyphs != isGlyph) {
                // Text and a small stretch without text share a call.
                const bool joins = isGlyph ? plainPixels < WidestBesideText : plainPixels + pixels < WidestBesideText;
                if (!joins) run = nullptr;
            }
            if (!run) {
                run = &runs.emplace_back(Run{picture, corner, corner, isGlyph});
                plainPixels = 0;
            }
            run->endIndex = corner + 3;
            run->hasGlyphs |= isGlyph;
            plainPixels = isGlyph ? 0 : plainPixels + pixels;
        }
    }
    return runs;
}

void DrawList::UploadGlyphs(const uint8_t* pixels, int size, int firstRow, int endRow) {
    m_Glyphs->Write(pixels, size, firstRow, endRow);
}

void DrawList::CreateBuffers() {
    // Each mix of the kinds that a run may hold has its program, compiled before any screen needs it.
    static bool isCompiled = false;
    if (!std::exchange(isCompiled, true)) {
        // Each bit fills one texture slot, with white merely marking it as present: mix 5 sets the
        // picture and the backdrop. Draw leaves the same slots null or filled.
        for (int mix = 0; mix < 8; ++mix) {
            PropertyBlock kinds;
            kinds.SetTexture("_Picture", mix & 1 ? Texture::White() : nullptr);
            kinds.SetTexture("_Glyphs", mix & 2 ? Texture::White() : nullptr);
            kinds.SetTexture("_Backdrop", mix & 4 ? Texture::White() : nullptr);
            CompileProgram(*m_Material, &kinds, {});
        }
    }
    glGenVertexArrays(1, &m_VertexArray);
    glGenBuffers(1, &m_VertexBuffer);
    glGenBuffers(1, &m_IndexBuffer);
    glBindVertexArray(m_VertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, m_VertexBuffer);
    // The vertex array remembers this binding, so Upload need not bind the index buffer again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_IndexBuffer);

    GLuint location = 0;
    // Locations count up with each call, so the order below must match the shader's inputs. Bytes
    // arrive scaled to 0..1, the kind included: Glyph, which is 2, reads as 2/255.
    const auto attribute = [&location](GLint count, GLenum type, size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location++, count, type, type == GL_UNSIGNED_BYTE, sizeof(DrawVertex),
                              reinterpret_cast<const void*>(offset));
    };
    // One attribute may cover several neighbouring members, here `position` and `local`.
    // Reordering the members of DrawVertex or DrawShape would feed the shader wrong values.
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
    m_Runs = MakeRuns();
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
    // Must follow the binding of the vertex array, through which the index data finds its buffer.
    if (!m_IsUploaded) Upload();
    m_Material->SetVector("_ScreenSize", {Screen::Width(), Screen::Height(), 0, 0});
    m_Material->SetTexture("_Backdrop", backdrop);

    for (const Run& run : m_Runs) {
        m_Material->SetTexture("_Picture", run.picture);
        m_Material->SetTexture("_Glyphs", run.hasGlyphs ? m_Glyphs : nullptr);
        if (!UseMaterial(*m_Material, nullptr, {})) return;
        // The last argument is an offset in bytes into the index buffer: a run from index 6 starts
        // at byte 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.endIndex - run.firstIndex), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(run.firstIndex * sizeof(uint32_t)));
        Graphics::CountDrawCall(static_cast<int>(run.endIndex - run.firstIndex) / 3);
    }
}

}  // namespace NORV
