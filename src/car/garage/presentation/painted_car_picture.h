#pragma once

// A car's catalogue picture in another paint. The picture tool photographs each car once more without paint (the bare
// picture) and with each of the three paint colours alone in white; what each colour adds is kept as one channel of
// the paint layers. A painted picture is then the bare one plus each of the paint's colours times its layer, so the
// garage's list can show a repainted car in its own colour without photographing it again.

#include <optional>
#include <string>

#include "platform/base/delegate.h"
#include "platform/render/image.h"
#include "platform/render/render_types.h"
#include "platform/scene/routine.h"

namespace NORV::Velkor {

struct CarPaintPreset;

namespace CarPictureTypes {
/// The catalogue's picture types beside "Thumbnail".
inline constexpr char Bare[] = "Bare";
inline constexpr char PaintLayers[] = "PaintLayers";
}  // namespace CarPictureTypes

/// The layers from four photographs against black: without paint, and with only the main, the middle or the end colour
/// in white. `coverage` is the alpha of the car's cut-out; a layer is kept per unit of it, as the colours are.
Bitmap MakePaintLayers(const Bitmap& bare, const Bitmap& mainOnly, const Bitmap& midOnly, const Bitmap& endOnly,
                       const Bitmap& coverage);

/// The bare picture in that paint. Empty when the two pictures differ in size.
Bitmap PaintCarPicture(const Bitmap& bare, const Bitmap& layers, const CarPaintPreset& paint);

/// Fetches the two pictures, paints them and answers with the sprite; with null when either cannot be had. Painted
/// pictures are kept for the rest of the run, by addresses and colours.
Routine FetchPaintedCarPicture(std::string bareUrl, std::string layersUrl, CarPaintPreset paint,
                               Action<SpritePtr> answer);

}  // namespace NORV::Velkor
