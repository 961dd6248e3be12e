/*
 * Paints a short looping clip of a drifting car and encodes it as a video. Every frame depends on
 * its time alone: landscape, sand and car are painted over each other from that one number. All
 * motion repeats after LoopSeconds, which is what makes the end meet the start.
 */
#include "content/ads/house_ad_clips.h"

#include "content/scenes/splash_clip.h"
#include "platform/render/texture_painter.h"
#include "platform/render/video.h"

namespace NORV::Velkor {
namespace {

constexpr int Width = 960;
constexpr int Height = 544;
constexpr int FramesPerSecond = 24;
/// The road's dashes pass a whole number of times in it, so that it loops.
constexpr float LoopSeconds = 3.5f;
constexpr int Puffs = 14;

constexpr Color Body = Color::Hex(0x0D0E14);
constexpr Color Glass = Color::Hex(0x2A2E3A);
constexpr Color TailLight = Color::Hex(0xFF2A2A);
constexpr Color Sand = Color::Hex(0xD9A77A);

/// Sideways, in pixels from the middle, at a moment of the loop.
float CarOffset(float time) {
    // One full sine wave for each loop: 0 at the start, up to 153.6 pixels to either side, and 0
    // again at 3.5 seconds.
    return 0.16f * Width * std::sin(2 * Pi * time / LoopSeconds);
}

void PaintCar(TexturePainter& painter, float time) {
    // The cosine follows the sideways speed of CarOffset: 1 while the car crosses the middle to
    // the right, 0 at either edge, where it turns.
    const float sway = std::cos(2 * Pi * time / LoopSeconds);
    const Vector2 centre(Width / 2.0f + CarOffset(time), Height * 0.3f);
    const float width = Height * 0.26f;
    // Leaning out of the slide: the roof sits towards the outside of the turn.
    const float lean = -0.08f * width * sway;
    // Painted from back to front: the soft dark patch, the body, the roof, its glass, then lamps
    // and wheels. Heights grow upwards, so the roof has positive offsets and the wheels negative
    // ones.
    painter.Circle(centre - Vector2(0, 0.14f * width), 0.55f * width, Body.WithAlpha(0.35f), 0.3f * width);
    painter.Box(
        Rect::FromCorners(centre - Vector2(width / 2, 0.08f * width), centre + Vector2(width / 2, 0.26f * width)), Body,
        0.08f * width);
    const Vector2 roof = centre + Vector2(lean, 0.26f * width);
    // The last corner subtracts a negative height, which puts it 0.2 of the width above the roof
    // line, level with the third.
    painter.Polygon(
        std::array{roof - Vector2(0.38f * width, 0), roof + Vector2(0.38f * width, 0),
                   roof + Vector2(0.28f * width, 0.2f * width), roof - Vector2(0.28f * width, -0.2f * width)},
        Body);
    painter.Box(
        Rect::FromCorners(roof - Vector2(0.26f * width, -0.03f * width), roof + Vector2(0.26f * width, 0.16f * width)),
        Glass, 0.03f * width);
    for (const float side : {-1.0f, 1.0f}) {
        const Vector2 lamp = centre + Vector2(side * 0.36f * width, 0.14f * width);
        painter.Circle(lamp, 0.16f * width, TailLight.WithAlpha(0.25f), 0.14f * width);
        painter.Box(Rect::FromCorners(lamp - Vector2(0.1f * width, 0.025f * width),
                                      lamp + Vector2(0.1f * width, 0.025f * width)),
                    TailLight, 0.02f * width);
        painter.Box(Rect::FromCorners(centre + Vector2(side * 0.42f * width - 0.07f * width, -0.16f * width),
                                      centre + Vector2(side * 0.42f * width + 0.07f * width, -0.04f * width)),
                    Body, 0.02f * width);
    }
}

/// Sand thrown up by the rear wheels: each puff rises and fades over the loop, starting where the car was then.
void PaintSand(TexturePainter& painter, float time) {
    for (int puff = 0; puff < Puffs; ++puff) {
        // The puffs start 0.25 seconds apart (3.5 / 14), and age runs from 0 to 1. At time 1, puff
        // 2 has age 1.5 / 3.5 and was born at -0.5; CarOffset repeats, so that is the same place
        // as at 3.0.
        const float age = Repeat(time + puff * LoopSeconds / Puffs, LoopSeconds) / LoopSeconds;
        const float bornAt = time - age * LoopSeconds;
        const float side = puff % 2 == 0 ? -1.0f : 1.0f;
        const Vector2 start(Width / 2.0f + CarOffset(bornAt) + side * Height * 0.12f, Height * 0.26f);
        const Vector2 centre = start + Vector2(side * 60 * age, 140 * age - 40 * age * age);
        // The opacity reaches 0 at age 1, so a puff is invisible when it jumps back to the wheels.
        painter.Circle(centre, Height * (0.04f + 0.16f * age), Sand.WithAlpha(0.45f * (1 - age) * (1 - age)),
                       Height * 0.08f);
    }
}

Bitmap PaintFrame(float time) {
    TexturePainter painter(Width, Height);
    painter.Shade([time](Vector2 uv, Color) { return LandscapeAt(uv, time); });
    // Before the car, which has to cover the sand behind it.
    PaintSand(painter, time);
    PaintCar(painter, time);
    return painter.Finish();
}

}  // namespace

std::vector<uint8_t> MakeDuskHighwayAd() {
    const auto paint = [](int frame) { return PaintFrame(static_cast<float>(frame) / FramesPerSecond); };
    // 84 frames, numbered 0 to 83. Frame 84 would fall on 3.5 seconds and equal frame 0, so it is
    // left out; otherwise the loop would show one picture twice.
    return EncodeVideo(RoundToInt(LoopSeconds * FramesPerSecond), FramesPerSecond, paint, 48);
}

}  // namespace NORV::Velkor
