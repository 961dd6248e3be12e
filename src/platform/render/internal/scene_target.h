#pragma once

#include "platform/base/math.h"
#include "platform/render/internal/gl.h"
#include "platform/render/texture.h"

namespace NORV {

/// Colour, depth and stencil for cameras to draw into, multisampled if asked.
class SceneTarget {
public:
    /// The last few are kept, so that steady frames allocate nothing. One that is still held is never handed out.
    static std::shared_ptr<SceneTarget> Acquire(Vector2Int size, int samples);

    SceneTarget(Vector2Int size, int samples);
    SceneTarget(const SceneTarget&) = delete;
    ~SceneTarget();

    /// Draws into the colour texture's present picture, which a full-screen pass may have swapped for its own.
    void Bind();
    /// Brings the picture into the textures. Whatever is drawn afterwards goes straight into them.
    void Resolve(bool withDepth);

    Vector2Int Size() const { return m_Size; }
    const RenderTexturePtr& ColorTexture() const { return m_Color; }
    const TexturePtr& DepthTexture() const { return m_Depth; }

private:
    void FollowColor();

    Vector2Int m_Size;
    int m_Samples;
    RenderTexturePtr m_Color;
    TexturePtr m_Depth;
    GLuint m_Framebuffer = 0;
    GLuint m_AttachedColor = 0;
    GLuint m_SampledFramebuffer = 0;
    std::array<GLuint, 2> m_SampledBuffers{};
    bool m_IsResolved = false;
};

}  // namespace NORV
