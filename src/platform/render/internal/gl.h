#pragma once

// OpenGL itself, for the renderer's own source files.

#include <GLES3/gl3.h>

namespace NORV::Gl {

enum class Kind { Texture, Framebuffer, Renderbuffer, Buffer, VertexArray };

/// Handles are dropped on any thread, so their names wait for the main thread. Sets `name` to 0.
void DeleteLater(Kind kind, GLuint& name);
void DeletePending();

/// The framebuffer that stands for the screen: the window's, or one in memory.
GLuint ScreenFramebuffer();

/// 1 where the driver has no such filter or it would cost too much.
float Anisotropy();

}  // namespace NORV::Gl
