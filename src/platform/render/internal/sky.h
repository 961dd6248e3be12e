#pragma once

#include "platform/base/math.h"

namespace NORV {

struct LightingSettings;

/// Fills what is still empty in the bound target. The matrix is the camera's projection and rotation.
void DrawSky(const LightingSettings& lighting, const Matrix4& rayToScreen);

/// Binds the cube map of this light's surroundings, painting it first if it is new. Changes target and uniforms.
void BindSurroundings(const LightingSettings& lighting);

}  // namespace NORV
