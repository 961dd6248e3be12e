/*
 * Paints the opening clip frame by frame and synthesizes the sound that goes with it.
 * MakeSplashClip draws the two names once, then gives the encoder a callback that runs PaintFrame
 * for each frame number. PaintFrame lays down the landscape, stamps the lettering over it and
 * fades the whole. LandscapeAt splits at the horizon, with the road below and the sky with its
 * dunes above. Picture and sound both take their timing from ArrivalSeconds, so a change there
 * moves the two together.
 */
#include "content/scenes/splash_clip.h"

#include "core/data/audio_buses.h"
#include "platform/audio/audio.h"
#include "platform/base/curve.h"
#include "platform/base/noise.h"
#include "platform/canvas/text/text_raster.h"
#include "platform/render/texture_painter.h"
#include "platform/render/video.h"
#include "ui/framework/kit/style.h"

namespace NORV::Velkor {
namespace {

constexpr int Width = 1280;
constexpr int Height = 720;
constexpr int FramesPerSecond = 30;
constexpr float ClipSeconds = 2.4f;
/// When the name comes to rest, which the sound marks too.
constexpr float ArrivalSeconds = 0.8f;

// The landscape is measured in picture heights, with x from the middle and y from the bottom.
constexpr float Horizon = 0.36f;
// Both the lowest sky colour and the tint of the distant road, so that the two melt into each
// other where they meet.
constexpr Color Haze = Color::Hex(0xFF9A45);

/// 0 outside a shape and 1 inside it, given the distance inside its edge.
float Inside(float distance, float softness = 1.5f / Height) {
    // The edge itself gives 0.5, and the blend is `softness` wide, half of it on either side. The
    // default of 1.5 / 720 is one and a half pixels, which smooths the edge.
    return Clamp01(0.5f + distance / softness);
}

Color SkyAt(Vector2 point, float time) {
    // Static, so that the gradient is built once and not again for every pixel.
    static const Gradient sky = {
        {Horizon, Haze}, {0.5f, Color::Hex(0xB8483C)}, {0.7f, Color::Hex(0x472748)}, {1, Kit::Palette::Ink}};
    // The sun's centre starts 0.03 above the horizon and sinks by 0.008 a second, about 14 pixels
    // over the clip. Its radius is 0.075, so its lower part is cut off, as LandscapeAt asks for
    // sky only from the horizon up.
    const float fromSun = Distance(point, {0, Horizon + 0.03f - 0.008f * time});
    const Color glowing = Lerp(sky.Evaluate(point.y), Color::Hex(0xFFD27A), 0.85f * std::exp(-fromSun * 8));
    return Lerp(glowing, Color::Hex(0xFFF3D0), Inside(0.075f - fromSun));
}

Color WithDunes(Color behind, Vector2 point) {
    constexpr Color Ridges[] = {Color::Hex(0xB5523A), Color::Hex(0x70323A), Color::Hex(0x3F2232)};
    // Far to near, so that each darker ridge covers those behind it. The gap widens with nearness:
    // the ridges begin to rise at 0.05, 0.17 and 0.29 from the middle.
    for (int ridge = 0; ridge < std::ssize(Ridges); ++ridge) {
        // They open in the middle, where the road runs into the sun.
        const float rise = SmoothStep(0, 1, (std::abs(point.x) - 0.05f - 0.12f * ridge) / 0.5f);
        const float crest = Horizon + rise * 0.15f * PerlinNoise(point.x * 2.6f + 7.3f * ridge, 0.4f + ridge);
        behind = Lerp(behind, Ridges[ridge], Inside(crest - point.y));
    }
    return behind;
}

Color GroundAt(Vector2 point, float time) {
    constexpr float EyeHeight = 1.6f, Speed = 26, HalfRoad = 4.2f, DashPeriod = 7;
    // A ray that drops by h picture heights per unit of distance meets the ground at EyeHeight /
    // h: 1.6 / 0.36, about 4.4, at the bottom edge. The lower limit avoids a division by zero at
    // the horizon and caps the depth at 1600.
    const float depth = EyeHeight / std::max(Horizon - point.y, 0.001f);
    const float across = point.x * depth;
    // Adding the distance driven moves the pattern towards the viewer, as if the car drove
    // forward.
    const float along = depth + Speed * time;
    // The width on the ground that one and a half pixels cover at this depth. Stripes use it as
    // their softness, so they stay smooth as they narrow with distance.
    const float pixel = 1.5f * depth / Height;
    const auto stripe = [&](float centre, float halfWidth) {
        return Inside(halfWidth - std::abs(across - centre), pixel);
    };

    Color ground = Lerp(Color::Hex(0x24161F), Color::Hex(0x43242C), PerlinNoise(across * 0.15f, along * 0.12f));
    ground = Lerp(ground, Color::Hex(0x14151D), stripe(0, HalfRoad));
    // Repeat gives 0 to 7, and the dash covers what lies within 1.5 of the middle: 2 to 5, so 3
    // units of paint and 4 of gap. Its ends are blurred over 0.8.
    const float dash = Inside(1.5f - std::abs(Repeat(along, DashPeriod) - DashPeriod / 2), 0.8f);
    ground = Lerp(ground, Kit::Palette::Accent, dash * stripe(0, 0.09f));
    ground = Lerp(ground, Color::Hex(0xC9B9A6), stripe(-HalfRoad + 0.3f, 0.06f) + stripe(HalfRoad - 0.3f, 0.06f));
    const float sheen = std::exp(-std::abs(point.x) * 4.5f);
    // The haze thickens with depth, reaching 63% of its full strength at 40, and `sheen` keeps it
    // near the middle, under the sun.
    return Lerp(ground, Haze, (1 - std::exp(-depth / 40)) * sheen * 0.9f);
}

}  // namespace

Color LandscapeAt(Vector2 uv, float time) {
    // Multiplying by the float first matters: Width / Height alone would be an integer division
    // and give 1. So x runs from about -0.89 to 0.89.
    const Vector2 point((uv.x - 0.5f) * Width / Height, uv.y);
    return point.y < Horizon ? GroundAt(point, time) : WithDunes(SkyAt(point, time), point);
}

namespace {

Bitmap Lettering(std::string_view text, const TextStyle& style) {
    const TextBitmap raster = RasterizeText(text, style);
    Bitmap picture(raster.width, raster.height);
    // White with the coverage as alpha, so that one picture can be stamped in several colours. The
    // transform checks no bounds: the coverage must hold exactly width * height values.
    std::ranges::transform(raster.coverage, picture.pixels.begin(),
                           [](uint8_t alpha) { return Color32{255, 255, 255, alpha}; });
    return picture;
}

void StampAt(TexturePainter& painter, const Bitmap& picture, Vector2 centre, Color color) {
    const Vector2 size(picture.width, picture.height);
    painter.Stamp(picture, Rect::FromCorners(centre - size / 2.0f, centre + size / 2.0f), color);
}

Bitmap PaintFrame(float time, const Bitmap& name, const Bitmap& arabicName) {
    constexpr Vector2 NameCentre(Width / 2, Height * 0.76f);
    constexpr int Trails = 8;
    TexturePainter painter(Width, Height);
    painter.Shade([time](Vector2 uv, Color) { return LandscapeAt(uv, time); });

    // The share of the slide still to go, cubed so that the name rushes in and brakes. At 0.5 s
    // half the time is left, so 0.125 of the way: 160 of 1280 pixels.
    const float wayLeft = std::pow(1 - InverseLerp(0.2f, ArrivalSeconds, time), 3.0f);
    const Vector2 slid = NameCentre - Vector2(Width * wayLeft, 0);
    // From the farthest and faintest trail to the nearest, with the name itself stamped over them
    // afterwards. The gaps shrink with the square root of the way left, about 25 pixels at 0.5 s,
    // and the loop is skipped once the name has arrived.
    for (int trail = Trails; trail > 0 && wayLeft > 0; --trail) {
        StampAt(painter, name, slid - Vector2(trail * 70 * std::sqrt(wayLeft), 0),
                Kit::Palette::Accent.WithAlpha(0.3f / trail));
    }
    StampAt(painter, name, slid, Kit::Palette::Text);
    // From 0.7 s to 1.2 s the Arabic name fades in while it sinks from 100 to 116 pixels below the
    // centre of the Latin one.
    const float settled = SmoothStep(0, 1, InverseLerp(ArrivalSeconds - 0.1f, ArrivalSeconds + 0.4f, time));
    StampAt(painter, arabicName, NameCentre - Vector2(0, 100 + 16 * settled), Kit::Palette::Accent.WithAlpha(settled));

    // The reversed bounds of the second term make it fall from 1 at 2.05 s to 0 at 2.35 s. The
    // last frame, 71 / 30 or about 2.37 s, comes after that, so the clip ends on plain Ink.
    const float light =
        std::min(InverseLerp(0, 0.35f, time), InverseLerp(ClipSeconds - 0.05f, ClipSeconds - 0.35f, time));
    // This second pass must follow the stamps, since it dims what is already painted, lettering
    // included.
    return painter.Shade([light](Vector2, Color present) { return Lerp(Kit::Palette::Ink, present, light); }).Finish();
}

Wave MakeSplashSound() {
    Wave sound = Synth::PinkNoise(ArrivalSeconds)
                     .SweepBand([](float time) { return Lerp(250, 2200, time / ArrivalSeconds); }, 1.4f)
                     .Fade(ArrivalSeconds * 0.8f, ArrivalSeconds * 0.2f)
                     .Normalize(0.5f);
    // At 0.65 s, when the name is only 20 pixels short of its place.
    const float hit = ArrivalSeconds - 0.15f;
    sound.Add(Synth::Sweep(Waveform::Sine, 120, 40, 0.8f).Strike(0.004f, 0.2f), hit, 0.9f);
    // An oud-like run up the Hijaz scale on D.
    float start = hit;
    // Seven notes, 0.07 s apart, start between 0.65 s and 1.07 s. At a second each, the last is
    // plucked out by 2.07 s, within the clip.
    for (const float note : {50, 57, 62, 63, 66, 69, 74}) {
        sound.Add(Synth::Pluck(Synth::Note(note), 1.0f), start, 0.35f);
        start += 0.07f;
    }
    return sound.Reverb(0.6f, 0.25f).Normalize(0.55f);
}

}  // namespace

std::vector<uint8_t> MakeSplashClip() {
    const Bitmap name = Lettering(
        "VELKOR",
        {.family = FontFamily::Heading, .size = 170, .bold = true, .italic = true, .characterSpacing = 0.05f});
    const Bitmap arabicName = Lettering("فيلكور", {.family = FontFamily::Heading, .size = 56, .bold = true});
    const auto paint = [&](int frame) {
        return PaintFrame(static_cast<float>(frame) / FramesPerSecond, name, arabicName);
    };
    // Rounded, because the float product may land just beside the whole number: 2.4 * 30 gives 72
    // frames. The callback holds the two bitmaps by reference, so they have to live until the
    // encoder returns.
    return EncodeVideo(RoundToInt(ClipSeconds * FramesPerSecond), FramesPerSecond, paint, 56);
}

void RegisterSplashSound() {
    const SoundEventDefinition sound{
        .path = SplashSound, .bus = Buses::Music, .layers = {{.clips = {AudioClip(SplashSound, MakeSplashSound)}}}};
    Audio::RegisterBank({.name = "Splash", .alwaysLoaded = true, .events = {sound}});
}

}  // namespace NORV::Velkor
