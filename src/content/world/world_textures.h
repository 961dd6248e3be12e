#pragma once

/// The pictures of the maps, painted when a map is first loaded.

#include "platform/base/math.h"
#include "platform/render/render_types.h"

namespace NORV::Velkor {

/// The strips of the facade picture, each one storey high and four bays wide.
enum class Facade {
    Plain,
    HouseUpper,
    HouseGround,
    Flats,
    Shops,
    Glass,
    Frieze,
    Arcade,
    Kerb,
    Offices,
    Paving,
    Strata
};

/// The parts of the foliage picture. A frond's stalk runs up the middle of its part.
namespace Foliage {
inline constexpr Rect Frond{0, 0, 0.25f, 1};
inline constexpr Rect Bark{0.27f, 0, 0.21f, 1};
inline constexpr Rect Leaves{0.5f, 0.5f, 0.5f, 0.5f};
inline constexpr Rect Grass{0.5f, 0, 0.5f, 0.49f};
}  // namespace Foliage

/// A sign is this many times as wide as it is high.
inline constexpr float SignAspect = 3;

TexturePtr PaintSandRipples();
TexturePtr PaintAsphaltGrain();
TexturePtr PaintAsphaltWear();
TexturePtr PaintFacades();
TexturePtr PaintFoliage();
/// Main thread only, since it sets text.
TexturePtr PaintSigns();
/// Where the sign with that index in SignDesigns() lies in that picture.
Rect SignUv(int index);

}  // namespace NORV::Velkor
