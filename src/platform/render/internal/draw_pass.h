#pragma once

#include <functional>
#include <span>

#include "platform/render/draw_item.h"

namespace NORV {

/// The bits of DrawItem::passes.
enum PassBit : uint8_t { ViewPass = 1, MirrorPass = 2, NearShadowPass = 4, FarShadowPass = 8 };

/// Sorts and draws the items of one pass into the bound target. `drawSky` runs between opaque and blended items.
void DrawPass(std::span<const DrawItem> items, PassBit pass, int shadowCascades,
              const std::function<void()>& drawSky = {});

}  // namespace NORV
