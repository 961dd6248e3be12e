#pragma once

#include "car/garage/data/visual_parts.h"
#include "content/car/generator/piece_mesher.h"

namespace NORV::Velkor {

/// A wheel about the x axis that shows its face to +x. Its size comes wholly from blend shapes whose weights are
/// inches: the tyre's are outer diameter, rim diameter, width, tread flatness and sidewall bulge; the rim's are
/// diameter and width.
struct WheelModel {
    CarMesh tire;
    CarMesh rim;
};

WheelModel GenerateWheel(const RimDesign& design, const CarStyleBook& book, CarLodLevel level);

}  // namespace NORV::Velkor
