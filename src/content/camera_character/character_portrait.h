#pragma once

/// Pictures of the characters for the screens. They are painted without the graphics card, so any thread may make one.

#include "content/camera_character/outfit.h"
#include "platform/animation/humanoid.h"
#include "platform/render/image.h"

namespace NORV::Velkor {

/// A square view of the character, level with it.
struct PortraitFraming {
    float centerHeight;
    /// The height that the picture spans, in metres.
    float span;
    /// How far the character is turned from facing the viewer, in degrees.
    float turn = 18;
};

inline constexpr PortraitFraming HalfLength{1.4f, 0.9f};
inline constexpr PortraitFraming FullLength{1.0f, 2.1f};

/// On a clear ground.
Bitmap PaintPortrait(const Outfit& outfit, const HumanPose& pose, const PortraitFraming& framing, int pixels);
/// Standing at ease, as the character lists show it.
Bitmap PaintPortrait(const Outfit& outfit);

}  // namespace NORV::Velkor
