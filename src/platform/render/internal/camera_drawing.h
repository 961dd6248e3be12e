#pragma once

namespace NORV {

class Camera;
class SceneTarget;
struct LightingSettings;

/// Draws what a camera sees, and then what its overlay cameras see.
void DrawCameraStack(Camera& camera, SceneTarget& target);
void DrawCameraToTexture(Camera& camera);
/// Compiles, uploads and binds what each camera's renderers and every other material need, drawing nothing that
/// shows.
void PrepareCameras();

const LightingSettings& LightingOf(const Camera& camera);
/// For multisampling; 1 is none.
int SampleCount();

}  // namespace NORV
