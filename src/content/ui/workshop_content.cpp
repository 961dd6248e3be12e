/*
 * Paints the workshop's pictures and synthesises its engine sound, then registers them under their
 * asset keys along with the workshop and decal views. The engine is built up from back to front by
 * small helpers that share one pixel square and mirror its halves about Middle. The glowing engine
 * recolours that same drawing, so the two pictures match in outline. The effect template loads the
 * glowing sprite by its key, so that key has to be registered before the effect is built.
 */
#include "content/ui/workshop_content.h"

#include "core/data/audio_buses.h"
#include "platform/audio/audio.h"
#include "platform/canvas/canvas_particles.h"
#include "platform/render/texture_painter.h"
#include "platform/scene/catalogue.h"
#include "ui/framework/kit/kit.h"
#include "ui/screens/decals/decal_views.h"
#include "ui/screens/workshop/workshop_assets.h"
#include "ui/screens/workshop/workshop_views.h"

namespace NORV::Velkor {
namespace {

// The engine helpers' coordinates are pixels in a square of this side, with y growing upwards.
// Their numbers are absolute, so another size would shift the drawing off its place instead of
// scaling it.
constexpr int EngineSize = 512;
// The division is between integers, which is exact as long as the size is even: 512 gives 256.
constexpr float Middle = EngineSize / 2;
constexpr Color Outline = Color::Hex(0x0B0D12), Iron = Color::Hex(0x39414F), Alloy = Color::Hex(0x98A2B3),
                Chrome = Color::Hex(0xDCE3EE), Enamel = Color::Hex(0xD8362C);

// The swapped and negated arguments of atan2 put hue 0 at the top and let it rise anticlockwise.
// The left edge gives a quarter turn, hue 0.25; the right edge gives -0.25, which Repeat wraps to
// 0.75. Distance from the centre plays no part, so the corners of the square are filled too.
SpritePtr PaintHueWheel(const std::string&) {
    constexpr int Size = 128;
    const auto hueAt = [](Vector2 uv, Color) {
        return Color::FromHsv(Repeat(std::atan2(0.5f - uv.x, uv.y - 0.5f) / (2 * Pi), 1), 1, 1);
    };
    return TexturePainter(Size, Size).Shade(hueAt).ToSprite();
}

/// A round bar, lit from above.
void PaintPipe(TexturePainter& painter, std::vector<Vector2> path, float thickness, Color color) {
    // The path is taken by value because the loop below moves its points. The outline is 7 wider
    // than the bar, so 3.5 shows along either side.
    painter.Polyline(path, thickness + 7, Outline).Polyline(path, thickness, Lerp(color, Outline, 0.35f));
    for (const auto [share, light] : {std::pair{0.72f, 0.0f}, {0.18f, 0.55f}}) {
        // The shift adds up over the two passes. For a thickness of 58 the body colour is 41.8
        // wide and sits 7 above the axis, then the highlight is 10.4 wide and sits 13.9 above it,
        // still well inside the bar.
        for (Vector2& point : path) point.y += thickness * 0.12f;
        painter.Polyline(path, thickness * share, Lerp(color, Colors::White, light));
    }
}

// Three boxes, one on the other: an outline 4 larger all round, a darkened base, and a lit face.
// The face leaves 9 of the base showing below, 3 at the sides and 2 above, which reads as
// thickness under light from above.
void PaintCasting(TexturePainter& painter, Rect area, float cornerRadius, Color color) {
    painter.Box({area.x - 4, area.y - 4, area.width + 8, area.height + 8}, Outline, cornerRadius + 4)
        .Box(area, Lerp(color, Outline, 0.3f), cornerRadius)
        .Box({area.x + 3, area.y + 9, area.width - 6, area.height - 11}, color, cornerRadius);
}

void PaintPulley(TexturePainter& painter, Vector2 centre, float radius) {
    constexpr int Holes = 6;
    painter.Circle(centre, radius + 4, Outline).Circle(centre, radius, Chrome).Circle(centre, radius * 0.82f, Alloy);
    // The holes lie between 0.37 and 0.69 of the radius, clear of the hub at 0.24 and of the rim
    // that begins at 0.82. With sine for x and cosine for y the first hole is straight above the
    // centre.
    for (int hole = 0; hole < Holes; ++hole) {
        const float angle = 2 * Pi * hole / Holes;
        painter.Circle(centre + Vector2{std::sin(angle), std::cos(angle)} * radius * 0.53f, radius * 0.16f, Outline);
    }
    painter.Circle(centre, radius * 0.24f, Kit::Palette::Accent);
}

/// `side` is -1 or 1.
void PaintCylinderBank(TexturePainter& painter, float side) {
    // `out` is a distance from the engine's centre line and `up` an absolute height, so one set of
    // numbers draws both banks. An `out` of 130 becomes x 386 on side 1 and x 126 on side -1.
    const auto at = [side](float out, float up) { return Vector2{Middle + side * out, up}; };
    for (const float drop : {0.0f, 26.0f, 52.0f, 78.0f}) {
        // Lower pipes start further in, following the block's slanted flank: a drop of 78 gives an
        // `out` of 98.8 and an `up` of 130.
        const float out = 130 - 0.4f * drop, up = 208 - drop;
        PaintPipe(painter, {at(out - 20, up + 8), at(out + 34, up - 8), at(out + 62, up - 6), at(out + 100, up + 16)},
                  18, Chrome);
        painter.Circle(at(out + 102, up + 18), 7, Outline);
    }

    // The block comes after the pipes to cover their inner ends. It reaches 2 past the centre
    // line, so the two banks overlap by 4 and leave no seam between them.
    const std::vector block{at(-2, 96), at(104, 96), at(112, 178), at(176, 256), at(66, 346), at(-2, 280)};
    painter.Polyline(block, 8, Outline).Polygon(block, Iron);
    for (const float fin : {0.0f, 14.0f, 28.0f, 42.0f}) {
        painter.Line(at(150 - fin, 250 - fin), at(64 - fin, 328 - fin), 4, Lerp(Iron, Outline, 0.5f));
    }
    // The valve cover lies along the block's upper slanted edge and hides the outline there, so it
    // has to follow the block.
    PaintPipe(painter, {at(166, 284), at(94, 350)}, 58, Enamel);
    for (const Vector2& bolt : {at(166, 272), at(90, 340)}) painter.Circle(bolt, 7, Outline).Circle(bolt, 5, Chrome);
}

/// A supercharged eight, from the front.
TexturePainter PaintEngine() {
    // The background is clear but carries the outline's colour, so that edges blended with it
    // don't pick up a foreign tint.
    TexturePainter painter(EngineSize, EngineSize, Outline.WithAlpha(0));
    PaintCasting(painter, {Middle - 92, 54, 184, 60}, 20, Alloy);
    PaintCylinderBank(painter, -1);
    PaintCylinderBank(painter, 1);

    PaintCasting(painter, {Middle - 62, 286, 124, 112}, 26, Alloy);
    // Six ribs, at heights 304 to 379 in steps of 15; the next one, at 394, would be past the
    // limit.
    for (float rib = 304; rib < 390; rib += 15) painter.Line({Middle - 54, rib}, {Middle + 54, rib}, 4, Iron);
    PaintCasting(painter, {Middle - 92, 404, 184, 72}, 34, Chrome);
    for (const float flap : {-54.0f, 0.0f, 54.0f}) {
        const Vector2 centre{Middle + flap, 442};
        painter.Circle(centre, 25, Outline).Circle(centre, 20, Enamel);
        painter.Line(centre - Vector2{20, 0}, centre + Vector2{20, 0}, 4, Chrome);
    }

    // The belt's corners lie about on the rims of the pulleys: (30, 18) from the centre of the top
    // one is a distance of 35, its radius. The belt is painted first, so that the pulleys cover
    // its inner half and its two open ends.
    const std::vector<Vector2> belt{{Middle - 30, 358}, {Middle - 90, 222}, {Middle - 40, 114},
                                    {Middle + 40, 114}, {Middle + 90, 222}, {Middle + 30, 358}};
    painter.Polyline(belt, 12, Outline);
    PaintPulley(painter, {Middle, 340}, 35);
    PaintPulley(painter, {Middle, 232}, 24);
    for (const float side : {-1.0f, 1.0f}) PaintPulley(painter, {Middle + side * 68, 220}, 23);
    PaintPulley(painter, {Middle, 136}, 46);
    return painter;
}

SpritePtr PaintGlowingEngine(const std::string&) {
    // The mean of the three channels picks the heat, so pale chrome comes out near white-hot and
    // the dark outline a deep red. Alpha is passed through to keep the clear background clear. The
    // gradient is static because this runs for every pixel.
    const auto heat = [](Vector2, Color metal) {
        static const LinearGradient glow{{{0, Color::Hex(0x6B1405)},
                                          {0.3f, Kit::Palette::Drifter},
                                          {0.65f, Kit::Palette::Accent},
                                          {1, Color::Hex(0xFFF6D8)}}};
        return glow.At((metal.r + metal.g + metal.b) / 3).WithAlpha(metal.a);
    };
    return PaintEngine().Shade(heat).ToSprite();
}

/// A red-hot engine that gives off sparks, as large as its parent.
void BuildEngineEffect(SceneObject& root) {
    RectTransform::Of(root).Stretch();
    root.AddComponent<Image>()->SetSprite(Catalogue::Load<Sprite>(WorkshopAssets::GlowingEngine));
    root.AddComponent<CanvasParticles>()->settings = {.speed{30, 90},
                                                      .size{5, 10},
                                                      .direction{60, 120},
                                                      .colors{Kit::Palette::Accent},
                                                      .rate = 24,
                                                      .playOnEnable = true};
}

/// An engine that is run up through the charge, and then held at its limit.
Wave RevUp() {
    constexpr float Length = 7, RiseSeconds = 3.2f;
    // The pitch climbs from 42 to 190 Hz in 3.2 seconds and stays there for the rest of the 7. A
    // flutter of up to 3 per cent grows with it: at 1.6 seconds the pitch is 116 Hz, give or take
    // 1.7.
    const auto hertzAt = [](float time) {
        const float share = Clamp01(time / RiseSeconds);
        return Lerp(42.0f, 190.0f, share) * (1 + 0.03f * share * std::sin(time * 70));
    };
    // The square wave runs an octave below the saw at half its level. Saturation adds harmonics,
    // so the low-pass has to follow it. The noise band, at 16 times the pitch and so from 672 to
    // about 3040 Hz, joins after the filter, which would otherwise dull it. Normalising last makes
    // the peak independent of the mix, leaving loudness to the event's volume.
    return Synth::Glide(Waveform::Saw, hertzAt, Length)
        .Add(Synth::Glide(
                 Waveform::Square, [=](float time) { return hertzAt(time) / 2; }, Length),
             0, 0.5f)
        .Saturate(2)
        .LowPass(1100)
        .Add(Synth::PinkNoise(Length).SweepBand([=](float time) { return hertzAt(time) * 16; }, 4), 0, 0.6f)
        .Fade(0.3f, 1.5f)
        .Normalize();
}

void RegisterSounds() {
    const SoundEventDefinition charge{
        .path = WorkshopAssets::EngineCharge,
        .bus = Buses::UISfx,
        .fadeOutSeconds = 0.2f,
        .layers = {{.clips = {AudioClip(WorkshopAssets::EngineCharge, RevUp)}, .volume = 0.25f}}};
    Audio::RegisterBank({.name = "Workshop", .alwaysLoaded = true, .events = {charge}});
}

}  // namespace

void RegisterWorkshopContent() {
    Catalogue::RegisterAsset<Sprite>(WorkshopAssets::HueWheel, PaintHueWheel);
    // PaintEngine returns the painter and not a sprite, so that the glowing version can shade it
    // further; the lambda finishes the plain one.
    Catalogue::RegisterAsset<Sprite>(WorkshopAssets::Engine,
                                     [](const std::string&) { return PaintEngine().ToSprite(); });
    Catalogue::RegisterAsset<Sprite>(WorkshopAssets::GlowingEngine, PaintGlowingEngine);
    Catalogue::RegisterTemplate(WorkshopAssets::EngineEffect, BuildEngineEffect);
    RegisterSounds();
    RegisterWorkshopViews();
    RegisterDecalViews();
}

}  // namespace NORV::Velkor
