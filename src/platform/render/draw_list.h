#pragma once

// Flat shapes for the overlay: rounded boxes, pictures and glyphs. Clips and shapes travel with the vertices, so a
// new draw call is needed only when the picture changes. Filling a list needs no graphics card.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/base/math.h"
#include "platform/render/render_types.h"

namespace NORV {

/// The values are known to canvas.glsl.
enum class DrawKind : uint8_t { Plain, Picture, Glyph, Backdrop };

/// What all corners of one polygon share. Lengths are pixels.
struct DrawShape {
    /// Of the box that the corners' `local` places are measured in. For a glyph, x is the pixels that the distance
    /// field's whole range spans and y is how far the glyph is grown.
    Vector2 halfSize;
    float cornerRadius = 0;
    float ringWidth = 0;
    Vector2 clipCentre;
    Vector2 clipHalfSize;
    float clipRadius = 0;
    /// The width over which the edge fades.
    float softness = 1;
    DrawKind kind = DrawKind::Plain;
    /// These two are 0..255 for 0..1. `tint` is how much of the colour covers a backdrop.
    uint8_t saturation = 255;
    uint8_t tint = 255;
};

struct DrawVertex {
    /// Screen pixels from the bottom left.
    Vector2 position;
    /// From the middle of the shape's box.
    Vector2 local;
    Vector2 uv;
    std::array<uint8_t, 4> color;
    DrawShape shape;
};

class DrawList {
public:
    DrawList();
    DrawList(const DrawList&) = delete;
    ~DrawList();

    void Clear();
    /// For the Picture polygons that follow.
    void UsePicture(const TexturePtr& picture);
    /// Room for the corners of a convex polygon, to be filled at once.
    std::span<DrawVertex> AddPolygon(size_t corners);

    int DrawCallCount() const { return static_cast<int>(MakeRuns().size()); }
    /// The pixels that drawing shades, overlaps counted each time: what the list costs a slow graphics card.
    double CoveredPixels() const;

    /// Copies changed rows of the square 8-bit picture that Glyph polygons read; all of it the first time.
    void UploadGlyphs(const uint8_t* pixels, int size, int firstRow, int endRow);
    /// Onto the screen; call while the overlay is drawn. Without a backdrop, Backdrop polygons are plain.
    void Draw(const TexturePtr& backdrop);

private:
    class GlyphTexture;

    struct Batch {
        TexturePtr picture;
        size_t firstIndex = 0;
    };
    /// A stretch of a batch that one program draws: its pictures are read only where it holds their shapes.
    struct Run {
        TexturePtr picture;
        size_t firstIndex = 0;
        size_t endIndex = 0;
        bool hasGlyphs = false;
    };

    std::vector<Run> MakeRuns() const;
    void CreateBuffers();
    void Upload();

    std::vector<DrawVertex> m_Vertices;
    std::vector<uint32_t> m_Indices;
    std::vector<Batch> m_Batches{1};
    std::vector<Run> m_Runs;
    bool m_IsUploaded = false;

    MaterialPtr m_Material;
    std::shared_ptr<GlyphTexture> m_Glyphs;
    unsigned m_VertexArray = 0;
    unsigned m_VertexBuffer = 0;
    unsigned m_IndexBuffer = 0;
};

}  // namespace NORV
