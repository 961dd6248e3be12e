/*
 * Supplies the framebuffers that a scene is drawn into and reuses them between frames. Acquire
 * hands out a target, Bind directs drawing to it, and Resolve copies multisampled results into
 * textures that can be sampled. The m_IsResolved flag ties them together: while it is false
 * drawing goes to the sampled buffers, afterwards to the textures.
 */
#include "platform/render/internal/scene_target.h"

namespace NORV {
namespace {

constexpr size_t TargetsKept = 4;

// Nearest filtering is needed because a depth texture read without comparison cannot be filtered
// linearly in OpenGL ES 3.
class DepthStencilTexture : public Texture {
public:
    explicit DepthStencilTexture(Vector2Int size) : Texture({}, {.filter = TextureFilter::Nearest}) {
        m_Width = size.x;
        m_Height = size.y;
        glGenTextures(1, &m_GlName);
        glBindTexture(GL_TEXTURE_2D, m_GlName);
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH24_STENCIL8, size.x, size.y);
        ApplySampling();
    }

    unsigned GlName() override { return m_GlName; }
};

GLuint AttachSampledBuffer(GLenum attachment, GLenum format, Vector2Int size, int samples) {
    GLuint buffer = 0;
    glGenRenderbuffers(1, &buffer);
    glBindRenderbuffer(GL_RENDERBUFFER, buffer);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer);
    return buffer;
}

}  // namespace

std::shared_ptr<SceneTarget> SceneTarget::Acquire(Vector2Int size, int samples) {
    static std::vector<std::shared_ptr<SceneTarget>> recent;
    const auto found = std::ranges::find_if(recent, [&](const auto& target) {
        // A count of 1 means that only this list holds the target, so its pictures are free to be
        // overwritten.
        return target.use_count() == 1 && target->m_Size == size && target->m_Samples == samples;
    });
    if (found != recent.end()) {
        // The list runs from least to most recently handed out: reusing B in A B C D gives A C D
        // B. A new target pushes out the front one, which lives on for as long as someone else
        // holds it.
        std::rotate(found, found + 1, recent.end());
    } else {
        if (recent.size() == TargetsKept) recent.erase(recent.begin());
        recent.push_back(std::make_shared<SceneTarget>(size, samples));
    }
    // Without multisampling there is nothing to copy, so Bind goes straight to the textures and
    // Resolve returns at once.
    recent.back()->m_IsResolved = samples <= 1;
    return recent.back();
}

SceneTarget::SceneTarget(Vector2Int size, int samples)
    : m_Size(size),
      m_Samples(samples),
      m_Color(RenderTexture::Create(size.x, size.y)),
      m_Depth(std::make_shared<DepthStencilTexture>(size)) {
    m_Color->BindAsTarget();
    glGenFramebuffers(1, &m_Framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
    m_AttachedColor = m_Color->GlName();
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_AttachedColor, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, m_Depth->GlName(), 0);
    if (samples <= 1) return;
    glGenFramebuffers(1, &m_SampledFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_SampledFramebuffer);
    m_SampledBuffers = {AttachSampledBuffer(GL_COLOR_ATTACHMENT0, GL_RGBA8, size, samples),
                        AttachSampledBuffer(GL_DEPTH_STENCIL_ATTACHMENT, GL_DEPTH24_STENCIL8, size, samples)};
}

SceneTarget::~SceneTarget() {
    Gl::DeleteLater(Gl::Kind::Framebuffer, m_Framebuffer);
    Gl::DeleteLater(Gl::Kind::Framebuffer, m_SampledFramebuffer);
    for (GLuint& buffer : m_SampledBuffers) Gl::DeleteLater(Gl::Kind::Renderbuffer, buffer);
}

void SceneTarget::Bind() {
    if (m_IsResolved) FollowColor();
    glBindFramebuffer(GL_FRAMEBUFFER, m_IsResolved ? m_Framebuffer : m_SampledFramebuffer);
    glViewport(0, 0, m_Size.x, m_Size.y);
}

void SceneTarget::Resolve(bool withDepth) {
    // Only the first call after Acquire copies, so its withDepth decides whether the depth texture
    // receives the sampled depth.
    if (std::exchange(m_IsResolved, true)) return;
    FollowColor();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_SampledFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_Framebuffer);
    // Resolving samples requires equal rectangles, and copying depth requires nearest filtering.
    // Stencil is not copied.
    glBlitFramebuffer(0, 0, m_Size.x, m_Size.y, 0, 0, m_Size.x, m_Size.y,
                      GL_COLOR_BUFFER_BIT | (withDepth ? GL_DEPTH_BUFFER_BIT : 0), GL_NEAREST);
}

void SceneTarget::FollowColor() {
    const GLuint color = m_Color->GlName();
    // Attaching again is needed only when the colour texture has a new name; otherwise the
    // framebuffer would keep drawing into the old picture.
    if (color == m_AttachedColor) return;
    glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    m_AttachedColor = color;
}

}  // namespace NORV
