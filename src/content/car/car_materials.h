#pragma once

#include "content/car/generator/piece_mesher.h"
#include "platform/render/renderer.h"

namespace NORV::Velkor {

/// The materials that all cars share. A car paints only its own copies of the first three.
struct CarMaterials {
    static const CarMaterials& Get();

    MaterialPtr body;
    MaterialPtr lowQualityBody;
    MaterialPtr windShield;
    MaterialPtr matte;
    MaterialPtr gloss;
    MaterialPtr metal;
    /// Lamps that are always on, and the brighter ones that are switched.
    MaterialPtr glow;
    MaterialPtr lamp;
};

/// A child of `parent`, named and placed like the mesh, that draws it.
Ref<MeshRenderer> AddCarMesh(SceneObject& parent, const CarMesh& part, bool hasLowQualityPaint = false);

}  // namespace NORV::Velkor
