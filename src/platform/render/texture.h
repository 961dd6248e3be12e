#pragma once

// Textures and sprites. A texture keeps its pixels in main memory and goes to the graphics card when it is first
// drawn, so a worker thread may make one, and a game that never draws never uploads. The last handle frees it.
//
//     TexturePtr sand = Texture::Create(painter.Finish(), TextureSettings::Tiling());
//     SpritePtr icon = Sprite::Create(Texture::Create(bitmap));

#include <string>

#include "platform/base/math.h"
#include "platform/render/image.h"
#include "platform/render/render_types.h"

namespace NORV {

enum class TextureWrap { Clamp, Repeat };
enum class TextureFilter { Linear, Nearest };

struct TextureSettings {
    /// For surfaces in the world: repeats, with mipmaps.
    static constexpr TextureSettings Tiling() { return {.wrap = TextureWrap::Repeat, .mipmaps = true}; }
    /// For pictures that are often shown much smaller than they are.
    static constexpr TextureSettings Mipmapped() { return {.mipmaps = true}; }

    /// The same, but once on the graphics card the copy in main memory goes: for pictures that the game never
    /// changes and seldom reads back (ReadPixels then reads them from the card, on the thread that draws).
    constexpr TextureSettings OnCardOnly() const {
        TextureSettings settings = *this;
        settings.keepsPixels = false;
        return settings;
    }

    TextureWrap wrap = TextureWrap::Clamp;
    TextureFilter filter = TextureFilter::Linear;
    bool mipmaps = false;
    bool keepsPixels = true;
};

class Texture {
public:
    static TexturePtr Create(Bitmap pixels, TextureSettings settings = {});
    /// Null when the bytes are not a sound PNG or JPEG.
    static TexturePtr Decode(std::span<const uint8_t> bytes, TextureSettings settings = {});
    static const TexturePtr& White();

    Texture(Bitmap pixels, TextureSettings settings);
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    virtual ~Texture();

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }

    /// A copy of the pixels. A render texture, and a texture whose copy went once it was uploaded, read them back
    /// from the graphics card.
    virtual Bitmap ReadPixels();
    void SetPixels(Bitmap pixels);

    /// Frees the pixels ahead of the last handle. Those who still hold one draw a clear picture.
    virtual void Release();
    bool IsReleased() const { return m_IsReleased; }

    /// For code inside the renderer: the OpenGL name, uploading first if needed. May change the bound texture.
    virtual unsigned GlName();
    /// For code inside the renderer: whether it has a name already, so that using it costs no upload.
    bool HasGlName() const { return m_GlName != 0; }
    /// For code inside the renderer: pictures sent to the graphics card for the first time since the start.
    static int FirstUploads();

    std::string name;

protected:
    void ApplySampling() const;

    int m_Width = 0;
    int m_Height = 0;
    TextureSettings m_Settings;
    unsigned m_GlName = 0;
    bool m_IsReleased = false;

private:
    void Upload();
    /// Sets what the mipmap limit and the quality decide, on the bound texture.
    void ApplyDetail() const;

    Bitmap m_Pixels;
    int m_UploadedForDetail = -1;
};

/// A texture that cameras and Graphics::Blit draw into. It starts clear and keeps its picture until drawn again.
class RenderTexture : public Texture {
public:
    static RenderTexturePtr Create(int width, int height, TextureSettings settings = {});

    RenderTexture(int width, int height, TextureSettings settings);
    ~RenderTexture() override;

    /// Clear when there is no window.
    Bitmap ReadPixels() override;
    void Release() override;
    unsigned GlName() override;

    /// For code inside the renderer: makes this the target of drawing, with the viewport over all of it.
    void BindAsTarget();
    /// Trades pictures with another of the same size and settings, so that a pass that drew its result into a
    /// temporary hands it over without copying it back. Every handle to either keeps its object. False, and nothing
    /// changes, when the two differ in size or settings.
    bool SwapPictures(RenderTexture& other);

private:
    unsigned m_Framebuffer = 0;
    bool m_HasStaleMipmaps = false;
};

/// A rectangle of a texture, with a pivot and, for slicing, a border.
class Sprite {
public:
    /// The whole texture.
    static SpritePtr Create(TexturePtr texture, Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100);
    static SpritePtr Create(TexturePtr texture, Rect rect, Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100);

    /// The rectangle in texture coordinates.
    Rect UvRect() const;
    /// In world units.
    Vector2 Size() const { return Vector2(rect.width, rect.height) / pixelsPerUnit; }

    std::string name;
    TexturePtr texture;
    Rect rect;  ///< pixels, from the bottom left
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;
    Vector4 border{0};  ///< pixels: left, bottom, right, top
};

}  // namespace NORV
