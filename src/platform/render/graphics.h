#pragma once

// Drawing the frame, and drawing outside it. Main thread only. Without a window all of it does nothing.

#include <filesystem>
#include <string>

#include "platform/base/delegate.h"
#include "platform/render/image.h"
#include "platform/render/render_types.h"

namespace NORV {

class Camera;
class SceneObject;

struct FrameStatistics {
    int drawCalls = 0;
    int triangles = 0;
};

namespace Graphics {

bool IsAvailable();
/// What the driver calls itself, for the system-information page.
std::string DeviceName();
/// True when the processor does the graphics card's work.
bool IsSoftware();

/// Draws the cameras that have a target texture, then the screen's cameras with their effects, then the overlay.
void DrawFrame();
/// For a loading screen, before it goes: compiles the program of every material in each way that the cameras may
/// draw it, and uploads the meshes and pictures of what they see, so that play never waits for them.
void PrepareScene();
/// Programs compiled since the scene was last prepared: each of them held up a frame of play.
int ProgramsCompiledSincePrepared();
/// For content that comes in during play, such as the world's streamed cells: sends the meshes and pictures of the
/// renderers on and under the object to the graphics card at the start of the frames to come, a few at a time, so
/// that no frame waits for them when they come into sight. Whatever is drawn before its turn is sent as it is drawn.
void UploadAhead(SceneObject& root);
/// Meshes and pictures that a frame of play had to send to the graphics card for the first time because it drew them,
/// since the scene was last prepared. Those sent ahead are not counted.
int UploadsSincePrepared();

/// Of the last frame drawn, shadows and overlay included.
const FrameStatistics& Statistics();
/// Waits until all drawing is done, for timing it.
void Finish();

/// Draws a frame and returns it.
Bitmap Screenshot();
bool SaveScreenshot(const std::filesystem::path& pngFile);

/// Stretches `source` over `target`, which must be another texture, or draws the material with it as "_MainTex".
/// Such a material's shader includes screen_pass.glsl.
void Blit(const TexturePtr& source, const RenderTexturePtr& target, const MaterialPtr& material = {});
void Clear(const RenderTexturePtr& target, Color color = {0, 0, 0, 0});
/// A render texture with undefined content. It goes back to the pool when the last handle is dropped.
RenderTexturePtr Temporary(int width, int height);

/// Raised around each camera's drawing.
Multicast<Camera&>& CameraBeginning();
Multicast<Camera&>& CameraEnded();

/// Raised over the finished picture, with the screen bound as the target. Listeners may leave OpenGL in any state.
Multicast<>& OverlayDrawing();
/// For overlay listeners: binds the screen again, and adds their own drawing to the statistics.
void BindScreen();
void CountDrawCall(int triangles);

}  // namespace Graphics

/// A blurred copy of the screen, for panels to show behind them. It keeps its picture until captured again.
class BlurSource {
public:
    /// Call while the overlay is drawn. Takes what is on the screen so far; afterwards the screen is bound again,
    /// with blending, scissor and depth test off and another program and vertex array in use.
    void Capture();
    /// Covers the whole screen. Null before the first capture.
    TexturePtr Picture() const;

private:
    RenderTexturePtr m_Picture;
};

}  // namespace NORV
