#pragma once

#include "platform/base/math.h"
#include "platform/render/render_types.h"

namespace NORV {

struct LightingSettings;

/// A softened copy at another size.
RenderTexturePtr Blurred(const TexturePtr& source, Vector2Int size);

/// Draws the scene over the whole screen. Without a look, it is only scaled.
void DrawSceneToScreen(TexturePtr scene, const LightingSettings* look, bool smoothEdges);

}  // namespace NORV
