/*
 * Holds pictures in main memory until the renderer asks for their OpenGL name, and uploads them at
 * that point. GlName is the gate: it stands in a clear texture for a released or empty one, and
 * compares m_UploadedForDetail with the present settings to decide whether to upload, adjust or do
 * nothing. Render textures have no copy in main memory; BindAsTarget makes their texture and
 * framebuffer, and GlName refreshes their mipmaps. Everything that calls OpenGL needs the thread
 * that draws, while making a texture or setting its pixels does not.
 */
#include "platform/render/texture.h"

#include "platform/render/graphics.h"
#include "platform/render/internal/gl.h"
#include "platform/render/render_settings.h"

namespace NORV {
namespace {

constexpr GLenum MaxAnisotropyParameter = 0x84FE;
/// The mipmap limit leaves smaller textures alone: they save nothing worth having.
constexpr int SmallestLimitedSide = 128;

// Counts new names made in Upload. Sending fresh pixels under an existing name does not count, nor
// do render textures.
int firstUploads = 0;

// The bitmap must not be empty: GlName on an empty texture calls this function again, without end.
GLuint ClearTextureName() {
    static const TexturePtr clear = Texture::Create(Bitmap(1, 1));
    return clear->GlName();
}

/// Changes whenever a setting does on which mipmapped textures depend.
int TextureDetail() {
    // Packs both settings into one number: limit 1 with quality 2 gives 6. Pairs stay distinct
    // while quality lies in 0..3, and no pair may give -1, which marks pixels not yet uploaded.
    return GraphicsSettings().mipmapLimit * 4 + static_cast<int>(GraphicsSettings().quality);
}

}  // namespace

TexturePtr Texture::Create(Bitmap pixels, TextureSettings settings) {
    return std::make_shared<Texture>(std::move(pixels), settings);
}

TexturePtr Texture::Decode(std::span<const uint8_t> bytes, TextureSettings settings) {
    std::optional<Bitmap> bitmap = DecodeImage(bytes);
    return bitmap ? Create(std::move(*bitmap), settings) : nullptr;
}

// The whole program shares this one object, so SetPixels or Release on it would show everywhere.
const TexturePtr& Texture::White() {
    static const TexturePtr white = Create(Bitmap(1, 1, {255, 255, 255, 255}));
    return white;
}

Texture::Texture(Bitmap pixels, TextureSettings settings) : m_Settings(settings) {
    SetPixels(std::move(pixels));
}

// The last handle may go on any thread, so the name is handed over here instead of being deleted
// by an OpenGL call.
Texture::~Texture() {
    Gl::DeleteLater(Gl::Kind::Texture, m_GlName);
}

Bitmap Texture::ReadPixels() {
    // A released texture reads as a clear picture of its old size. One that never had pixels
    // returns its empty bitmap.
    if (m_IsReleased || !m_Pixels.IsEmpty() || m_GlName == 0)
        return m_IsReleased ? Bitmap(m_Width, m_Height) : m_Pixels;
    // Only the graphics card holds it: its full-size level, whatever the mipmap limit shows.
    Bitmap bitmap(m_Width, m_Height);
    GLint reading = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &reading);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindTexture(GL_TEXTURE_2D, m_GlName);
    // A base level above 0 can make level 0 unfit as a framebuffer attachment. ApplyDetail puts
    // the limit back after the read.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_GlName, 0);
    glReadPixels(0, 0, m_Width, m_Height, GL_RGBA, GL_UNSIGNED_BYTE, bitmap.pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(reading));
    glDeleteFramebuffers(1, &framebuffer);
    ApplyDetail();
    return bitmap;
}

// Keeps the OpenGL name, if there is one; the -1 makes the next GlName upload under it. This also
// brings a released texture back to life.
void Texture::SetPixels(Bitmap pixels) {
    m_Pixels = std::move(pixels);
    m_Width = m_Pixels.width;
    m_Height = m_Pixels.height;
    m_IsReleased = false;
    m_UploadedForDetail = -1;
}

void Texture::Release() {
    m_IsReleased = true;
    m_Pixels = {};
    Gl::DeleteLater(Gl::Kind::Texture, m_GlName);
}

unsigned Texture::GlName() {
    if (m_IsReleased || (m_Pixels.IsEmpty() && m_GlName == 0)) return ClearTextureName();
    // Without mipmaps the detail stays 0, so changed settings cause no work. With them, a texture
    // that kept its pixels is uploaded again in full.
    if (const int detail = m_Settings.mipmaps ? TextureDetail() : 0; m_UploadedForDetail != detail) {
        if (m_Pixels.IsEmpty()) {
            // The card holds every level already: only the sampling and the mipmap limit change.
            glBindTexture(GL_TEXTURE_2D, m_GlName);
            ApplySampling();
            ApplyDetail();
        } else {
            Upload();
        }
        m_UploadedForDetail = detail;
    }
    return m_GlName;
}

int Texture::FirstUploads() {
    return firstUploads;
}

void Texture::Upload() {
    if (m_GlName == 0) {
        glGenTextures(1, &m_GlName);
        ++firstUploads;
    }
    glBindTexture(GL_TEXTURE_2D, m_GlName);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, m_Width, m_Height, 0, GL_RGBA, GL_UNSIGNED_BYTE, m_Pixels.pixels.data());
    // Needed without mipmaps too: OpenGL's default minifying filter expects them, and a texture
    // lacking them would be incomplete.
    ApplySampling();
    if (m_Settings.mipmaps) {
        // Mipmaps are generated from the base level down. A limit left from an earlier upload
        // would keep the levels above it out of date.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
        glGenerateMipmap(GL_TEXTURE_2D);
        ApplyDetail();
    }
    if (!m_Settings.keepsPixels) m_Pixels = {};
}

// All levels stay on the card; a higher base level just hides the largest. With limit 1, a 256 x
// 512 texture is sampled from 128 x 256 down, while one with a side of 128 keeps its full size.
void Texture::ApplyDetail() const {
    if (!m_Settings.mipmaps) return;
    const bool isLimited = std::min(m_Width, m_Height) > SmallestLimitedSide;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL,
                    isLimited ? std::clamp(GraphicsSettings().mipmapLimit, 0, 2) : 0);
}

void Texture::ApplySampling() const {
    const GLint wrap = m_Settings.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    const GLint filter = m_Settings.filter == TextureFilter::Linear ? GL_LINEAR : GL_NEAREST;
    const bool blendsMipmaps = GraphicsSettings().quality > RenderQuality::Low || !Graphics::IsSoftware();
    const GLint mipmapFilter = blendsMipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, m_Settings.mipmaps ? mipmapFilter : filter);
    if (m_Settings.mipmaps && Gl::Anisotropy() > 1)
        glTexParameterf(GL_TEXTURE_2D, MaxAnisotropyParameter, Gl::Anisotropy());
}

RenderTexturePtr RenderTexture::Create(int width, int height, TextureSettings settings) {
    return std::make_shared<RenderTexture>(width, height, settings);
}

// The base constructor sets the size to that of an empty bitmap, so the real size must be set
// afterwards.
RenderTexture::RenderTexture(int width, int height, TextureSettings settings) : Texture({}, settings) {
    m_Width = std::max(width, 1);
    m_Height = std::max(height, 1);
}

RenderTexture::~RenderTexture() {
    Gl::DeleteLater(Gl::Kind::Framebuffer, m_Framebuffer);
}

Bitmap RenderTexture::ReadPixels() {
    Bitmap bitmap(m_Width, m_Height);
    if (m_Framebuffer == 0) return bitmap;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_Framebuffer);
    glReadPixels(0, 0, m_Width, m_Height, GL_RGBA, GL_UNSIGNED_BYTE, bitmap.pixels.data());
    return bitmap;
}

void RenderTexture::Release() {
    Texture::Release();
    Gl::DeleteLater(Gl::Kind::Framebuffer, m_Framebuffer);
}

unsigned RenderTexture::GlName() {
    if (m_GlName == 0) return ClearTextureName();
    // Mipmaps wait until the picture is used, so several passes drawn in a row cost one
    // generation.
    if (std::exchange(m_HasStaleMipmaps, false)) {
        glBindTexture(GL_TEXTURE_2D, m_GlName);
        glGenerateMipmap(GL_TEXTURE_2D);
    }
    return m_GlName;
}

void RenderTexture::BindAsTarget() {
    if (m_Framebuffer == 0) {
        glGenTextures(1, &m_GlName);
        glBindTexture(GL_TEXTURE_2D, m_GlName);
        // Sends clear pixels because a null pointer would leave the contents undefined.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, m_Width, m_Height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     Bitmap(m_Width, m_Height).pixels.data());
        ApplySampling();
        glGenFramebuffers(1, &m_Framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_GlName, 0);
        m_IsReleased = false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
    glViewport(0, 0, m_Width, m_Height);
    // Set on binding, as nothing reports the end of drawing. A GlName call before the drawing is
    // done would build mipmaps that miss the rest.
    m_HasStaleMipmaps = m_Settings.mipmaps;
}

// A name fetched from GlName before the swap belongs to the other object afterwards, so fetch it
// again. keepsPixels is not compared, since these pictures live on the card.
bool RenderTexture::SwapPictures(RenderTexture& other) {
    const auto settings = [](const TextureSettings& s) { return std::tuple(s.wrap, s.filter, s.mipmaps); };
    if (other.m_Width != m_Width || other.m_Height != m_Height || settings(other.m_Settings) != settings(m_Settings))
        return false;
    std::swap(m_GlName, other.m_GlName);
    std::swap(m_Framebuffer, other.m_Framebuffer);
    std::swap(m_HasStaleMipmaps, other.m_HasStaleMipmaps);
    std::swap(m_IsReleased, other.m_IsReleased);
    return true;
}

SpritePtr Sprite::Create(TexturePtr texture, Vector2 pivot, float pixelsPerUnit) {
    // Measured before the move below empties the handle.
    const Rect whole{0, 0, float(texture->Width()), float(texture->Height())};
    return Create(std::move(texture), whole, pivot, pixelsPerUnit);
}

SpritePtr Sprite::Create(TexturePtr texture, Rect rect, Vector2 pivot, float pixelsPerUnit) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = texture->name;
    sprite->texture = std::move(texture);
    sprite->rect = rect;
    sprite->pivot = pivot;
    sprite->pixelsPerUnit = pixelsPerUnit;
    return sprite;
}

// A rect of {64, 0, 64, 128} in a 256 x 128 texture gives {0.25, 0, 0.25, 1}. The lower bound of 1
// avoids dividing by zero for an empty texture.
Rect Sprite::UvRect() const {
    const float width = std::max(texture->Width(), 1);
    const float height = std::max(texture->Height(), 1);
    return {rect.x / width, rect.y / height, rect.width / width, rect.height / height};
}

}  // namespace NORV
