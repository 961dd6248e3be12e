#pragma once

#include "content/camera_character/figure_mesher.h"
#include "content/camera_character/outfit.h"

namespace NORV::Velkor {

/// The material slot of a head cloth, which is patterned and seen from both sides. All else is in slot 0.
inline constexpr int HeadClothSlot = 1;

void AddHead(FigureMesher& figure, const Outfit& outfit);
void AddTrunkAndLegs(FigureMesher& figure, const Outfit& outfit);
void AddArms(FigureMesher& figure, const Outfit& outfit);
/// The card on a uniform's chest that shows the rank.
void AddBadge(FigureMesher& figure);

inline Color Shade(Color color, float share) {
    return Lerp(color, Colors::Black, share);
}

}  // namespace NORV::Velkor
