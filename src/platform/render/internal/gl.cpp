/*
 * Gathers OpenGL names dropped on any thread so that they can be deleted together, and works out
 * the screen's framebuffer and the texture filtering level. DeleteLater only touches a locked
 * list, while DeletePending, ScreenFramebuffer and Anisotropy call OpenGL and need its context
 * current on their thread.
 */
#include "platform/render/internal/gl.h"

#include "platform/render/graphics.h"
#include "platform/render/render_settings.h"
#include "platform/render/window.h"

namespace NORV::Gl {
namespace {

struct Graveyard {
    std::mutex mutex;
    std::vector<std::pair<Kind, GLuint>> names;
};

/// Never destroyed, since textures in static storage are dropped during exit.
Graveyard& TheGraveyard() {
    static auto* graveyard = new Graveyard;
    return *graveyard;
}

void Delete(Kind kind, GLuint name) {
    switch (kind) {
        case Kind::Texture:
            return glDeleteTextures(1, &name);
        case Kind::Framebuffer:
            return glDeleteFramebuffers(1, &name);
        case Kind::Renderbuffer:
            return glDeleteRenderbuffers(1, &name);
        case Kind::Buffer:
            return glDeleteBuffers(1, &name);
        case Kind::VertexArray:
            return glDeleteVertexArrays(1, &name);
    }
}

}  // namespace

void DeleteLater(Kind kind, GLuint& name) {
    // Zero stands for nothing made or already handed over, so a second call with the same variable
    // does nothing.
    if (name == 0) return;
    const std::lock_guard lock(TheGraveyard().mutex);
    TheGraveyard().names.emplace_back(kind, std::exchange(name, 0));
}

void DeletePending() {
    const std::lock_guard lock(TheGraveyard().mutex);
    for (const auto& [kind, name] : TheGraveyard().names) Delete(kind, name);
    TheGraveyard().names.clear();
}

GLuint ScreenFramebuffer() {
    if (!Window::Current()->IsOffscreen()) return 0;
    static GLuint framebuffer = 0;
    static GLuint storage = 0;
    static glm::ivec2 size;
    if (framebuffer == 0) {
        glGenFramebuffers(1, &framebuffer);
        glGenRenderbuffers(1, &storage);
    }
    // The size starts at zero, so the first call allocates storage too. A change of size leaves
    // this framebuffer bound as a side effect.
    if (const glm::ivec2 wanted(Screen::Width(), Screen::Height()); size != wanted) {
        size = wanted;
        glBindRenderbuffer(GL_RENDERBUFFER, storage);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, storage);
    }
    return framebuffer;
}

float Anisotropy() {
    // Settled once, at the first call. A software renderer ends the test before the driver's
    // extension list is read.
    static const bool isUsable =
        !Graphics::IsSoftware() && std::strstr(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)),
                                               "GL_EXT_texture_filter_anisotropic") != nullptr;
    if (!isUsable) return 1;
    return GraphicsSettings().quality >= RenderQuality::High ? 8 : 4;
}

}  // namespace NORV::Gl
