#pragma once

#include "gameplay/career/data/career_type.h"
#include "platform/render/render_types.h"

namespace NORV::Velkor {

/// Any thread may paint one.
SpritePtr PaintCareerBadge(CareerType career, int rank);

/// Registers the rank badges and the icon of both careers, and lists them in the career assets.
void RegisterCareerBadges();

}  // namespace NORV::Velkor
