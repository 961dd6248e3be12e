#pragma once

#include "content/world/map_plan.h"

namespace NORV::Velkor {

/// The map from above, in the interface's dark colours. Its Size() is in metres.
SpritePtr PaintMinimap(const MapPlan& plan);

}  // namespace NORV::Velkor
