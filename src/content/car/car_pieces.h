#pragma once

#include "content/car/car_roster.h"

namespace NORV::Velkor {

/// The templates of the cars' pieces and wheels at each level of detail, and of the police lights.
void RegisterCarPieces();

/// The middle of a piece that can be knocked loose, in the car's space; the origin for any other.
Vector3 PiecePivot(const CarDesign& design, CarVisualPartType type);

/// The solids of a style that stands on its own, about the origin.
CarPieceModel GenerateFitting(const std::string& style);

}  // namespace NORV::Velkor
