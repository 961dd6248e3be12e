/*
 * Paints a skyline, dunes, palms and a road in code, and registers them with the catalogue
 * together with the scenes made from them. BuildBackground stacks the strips between gradients,
 * discs and sand, tinted from one row of TimesOfDay, while PaintPostcard stamps the same bitmaps
 * into a single square. AddSilhouette loads a strip by its key, so the names there must match
 * those given to RegisterStrip. The dunes, the road and the sun are all placed by VanishingPoint,
 * so they have to move together.
 */
#include "content/ui/loading_backgrounds.h"

#include "platform/base/random.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_particles.h"
#include "platform/render/texture_painter.h"
#include "ui/framework/widgets/animation_widgets.h"
#include "ui/framework/widgets/parallax_background.h"
#include "ui/framework/widgets/postcard.h"
#include "ui/shell/startup_views.h"

namespace NORV::Velkor {
namespace {

// The silhouettes are white, so that one set of pictures serves every time of day.
constexpr int StripWidth = 1920;
// In pixels, like the width. The palms' strip is twice as tall.
constexpr int StripHeight = 320;
/// As a share of the screen's height.
constexpr float Horizon = 0.36f;
/// Where the road meets the horizon, as a share of the width.
constexpr float VanishingPoint = 0.36f;
/// How far a layer reaches past the screen, so that its shift never shows an edge.
constexpr float Bleed = 0.03f;

// Colours are 0xRRGGBB. The first three run down the sky from the top to the horizon. `far` tints
// the skyline, `middle` the dunes and the far edge of the ground, and `near` the ground in front
// and the palms.
struct TimeOfDay {
    uint32_t zenith, sky, glow, sun;
    uint32_t far, middle, near;
    /// Of the sun's centre, as a share of the screen's height.
    float sunHeight;
};

/// In the order of LoadingBackgrounds::Layers.
constexpr TimeOfDay TimesOfDay[] = {
    {0x1B1740, 0x9A3F62, 0xFFA84A, 0xFFF0C0, 0xB5545A, 0x74304A, 0x2C1530, 0.43f},
    {0x24467A, 0xB77F9A, 0xFFD3A0, 0xFFFBEA, 0xB88088, 0x7E5468, 0x33243E, 0.40f},
    {0x05081C, 0x131D48, 0x41508E, 0xE6ECFF, 0x28316A, 0x181F4C, 0x090C24, 0.47f},
    {0x1F5FA8, 0x62A2D0, 0xF6D9A4, 0xFFFFFF, 0xD6A86E, 0xB97C42, 0x5C3620, 0.50f},
};

/// Sharp-crested waves: a long windward slope and a short lee.
float DuneHeight(float x, float phase, float waves) {
    // The inner sine skews the wave: going right, it climbs in about a third of its length and
    // falls over the rest. The weaker sine runs 2.3 times as fast, so neighbouring crests differ.
    // The sum stays between 0.16 and 0.94, which lets callers scale it without leaving their
    // strip.
    const float along = x * waves * 2 * Pi + phase;
    return 0.55f + 0.27f * std::sin(along + 0.6f * std::sin(along)) + 0.12f * std::sin(along * 2.3f + phase * 3);
}

/// Lowers the dunes where the road passes between them.
float RoadGap(float x, float width) {
    // Zero at the vanishing point and 1 from `width` away. With a width of 0.3 the dunes have
    // their full height left of 0.06 and right of 0.66.
    return SmoothStep(0, 1, std::abs(x - VanishingPoint) / width);
}

// `heightAt` takes and returns shares of the strip. It is sampled once for each column, at the
// pixel's centre, since the shader below runs for every pixel. The painter must be StripHeight
// tall.
void FillBelow(TexturePainter& painter, const std::function<float(float)>& heightAt) {
    std::vector<float> heights(StripWidth);
    for (int x = 0; x < StripWidth; ++x) heights[x] = heightAt((x + 0.5f) / StripWidth) * StripHeight;
    painter.Shade([&](Vector2 uv, Color present) {
        // The depth below the outline is in pixels, so clamping it to 0..1 gives an edge one pixel
        // soft. The index is capped for uv.x = 1, which would read past the last column. Taking
        // the larger alpha keeps what is already painted, such as the towers.
        const float depth = heights[std::min<int>(uv.x * StripWidth, StripWidth - 1)] - uv.y * StripHeight;
        return Colors::White.WithAlpha(std::max(present.a, Clamp01(depth)));
    });
}

// The trunk is a parabola that starts upright and ends `lean * height` to the side: a height of
// 470 with a lean of 0.12 puts the crown 56 pixels to the right.
void PaintPalm(TexturePainter& painter, Vector2 foot, float height, float lean) {
    const auto trunkAt = [&](float t) { return foot + Vector2(lean * t * t, t) * height; };
    // The limit is a little under 1 so that rounding in the sum of tenths can't add an eleventh
    // segment beyond the crown.
    for (float t = 0; t < 0.99f; t += 0.1f)
        painter.Line(trunkAt(t), trunkAt(t + 0.1f), height * (0.05f - 0.02f * t), Colors::White);
    // Nine fronds, from -15 to 193 degrees, so the outermost ones start slightly below level.
    for (float angle = -15; angle < 200; angle += 26) {
        const Vector2 out(std::cos(angle * DegToRad), std::sin(angle * DegToRad));
        // The squared term is the droop: a frond that leaves level ends 0.42 of the height out and
        // 0.2 down.
        const auto frondAt = [&](float t) {
            return trunkAt(1) + (out * t * 0.42f - Vector2(0, 0.2f * t * t)) * height;
        };
        // The width peaks about a third of the way out and tapers towards the tip.
        for (float t = 0; t < 0.95f; t += 0.1f) {
            painter.Line(frondAt(t), frondAt(t + 0.1f), height * (0.008f + 0.04f * std::sin(t * Pi) * (1 - t)),
                         Colors::White);
        }
    }
}

// The fixed seed gives the same towers on each call, so the strip and the postcards show one city.
Bitmap PaintSkyline() {
    TexturePainter painter(StripWidth, StripHeight, Colors::White.WithAlpha(0));
    RandomGenerator random(7);
    for (float x = 0.44f * StripWidth; x < 0.64f * StripWidth; x += random.Range(14.0f, 30.0f)) {
        // Rises from 0 at the ends of the city to 1 at its middle. A tower at the edge is about 50
        // pixels high and one in the middle 70 to 220, which leaves room for the mast in a strip
        // of 320.
        const float prominence = std::sin((x / StripWidth - 0.44f) / 0.2f * Pi);
        const Vector2 size(random.Range(14.0f, 28.0f), 50 + prominence * random.Range(20.0f, 170.0f));
        painter.Box({x, 0, size.x, size.y}, Colors::White, random.Chance(0.3f) ? size.x / 2 : 0);
        if (size.y > 150) painter.Line({x + size.x / 2, size.y}, {x + size.x / 2, size.y + 34}, 2, Colors::White);
    }
    // Low dunes cover the towers' feet. At the road they sink to 0.04 of the strip, about 13
    // pixels.
    FillBelow(painter, [](float x) { return 0.04f + 0.3f * DuneHeight(x, 1, 4) * RoadGap(x, 0.3f); });
    return painter.Finish();
}

// Even at the road the sand fills 0.3 of the strip. BuildBackground and PaintPostcard both count
// on that to bring it level with the horizon there.
Bitmap PaintDunes() {
    TexturePainter painter(StripWidth, StripHeight, Colors::White.WithAlpha(0));
    FillBelow(painter, [](float x) { return 0.3f + 0.36f * DuneHeight(x, 4, 2.2f) * RoadGap(x, 0.35f); });
    return painter.Finish();
}

// Each pair leans towards the middle of the screen. The tallest palm's fronds reach about 573
// pixels, so it needs the doubled height of 640.
Bitmap PaintPalms() {
    TexturePainter painter(StripWidth, StripHeight * 2, Colors::White.WithAlpha(0));
    PaintPalm(painter, {150, 0}, 470, 0.12f);
    PaintPalm(painter, {250, 0}, 330, 0.2f);
    PaintPalm(painter, {1760, 0}, 440, -0.14f);
    PaintPalm(painter, {1640, 0}, 300, -0.1f);
    return painter.Finish();
}

/// The highway in perspective, with the marks of a drift on it. Row 0 is nearest.
Bitmap PaintRoad() {
    TexturePainter painter(StripWidth, StripHeight);
    painter.Shade([](Vector2 uv, Color) {
        // The extra 0.02 keeps this above zero in the farthest row, where the width and the
        // distance below would otherwise divide by zero.
        const float nearness = 1.02f - uv.y;
        const float halfWidth = 0.36f * nearness;
        // The road bends as it comes closer, from the vanishing point at 0.36 to about 0.46 of the
        // width in the nearest row.
        const float centre = VanishingPoint + 0.1f * nearness * nearness;
        // Position across the road: 0 is the centre line and -1 and 1 are the edges, whatever the
        // row.
        const float across = (uv.x - centre) / halfWidth;
        // Three texture pixels in the units of `across`, so that edges are equally soft near and
        // far.
        const float pixel = 3.0f / (halfWidth * StripWidth);
        const auto band = [&](float at, float half) { return Clamp01((half - std::abs(across - at)) / pixel + 0.5f); };

        // Perspective: equal steps of this distance take fewer rows towards the horizon, so the
        // dashes and the swerve bunch up there.
        const float distance = 1 / nearness;
        const float dash = Repeat(distance * 1.7f, 1) < 0.5f ? 1 : 0;
        // The left tyre mark wanders between -0.22 and 0.62 and the right one runs 0.2 beside it,
        // up to 0.82. Both stay inside the edge lines at 0.92.
        const float swerve = 0.2f + 0.42f * std::sin(distance * 1.1f);
        Color asphalt = Lerp(Color::Hex(0x4A3A44), Color::Hex(0x16131C), nearness);
        asphalt = Lerp(asphalt, Colors::Black, 0.45f * (band(swerve, 0.03f) + band(swerve + 0.2f, 0.03f)));
        asphalt = Lerp(asphalt, Color::Hex(0xF4E6CC), 0.75f * dash * band(0, 0.012f));
        asphalt = Lerp(asphalt, Color::Hex(0xFFB020), 0.8f * (band(-0.92f, 0.012f) + band(0.92f, 0.012f)));
        // Transparent beyond the road's edges, so the ground shows on both sides.
        return asphalt.WithAlpha(band(0, 1));
    });
    return painter.Finish();
}

// Adds the layers of one background as children of the root. BuildBackground calls it from back to
// front. It keeps a reference to the root, so it must not outlive it.
class BackgroundBuilder {
public:
    explicit BackgroundBuilder(SceneObject& root) : m_Root(root), m_Parallax(root.AddComponent<ParallaxBackground>()) {
        RectTransform::Of(root).Stretch();
        // A fixed flow, so that the road stays on the left whichever way the language reads.
        RectTransform::Of(root).SetFlow(Flow::LeftToRight);
        m_Parallax->movementThreshold = 40;
        m_Parallax->parallaxSpeed = 4;
    }

    /// A layer between two heights of the screen.
    Ref<Image> AddLayer(const char* name, float bottom, float top, float parallaxFactor) {
        const Ref<SceneObject> layer = m_Root.CreateChild(name);
        RectTransform::Of(*layer).Stretch();
        RectTransform::Of(*layer).SetAnchors({-Bleed, bottom}, {1 + Bleed, top});
        m_Parallax->parallaxLayers.push_back(layer->AddComponent<ParallaxLayer>());
        m_Parallax->parallaxLayers.back()->parallaxFactor = parallaxFactor;
        return layer->AddComponent<Image>();
    }

    // The tint suits white strips. The road has colours of its own and is passed white to keep
    // them.
    Ref<Image> AddSilhouette(const char* name, float bottom, float top, float parallaxFactor, Color color) {
        const Ref<Image> image = AddLayer(name, bottom, top, parallaxFactor);
        image->SetSprite(Catalogue::Load<Sprite>(std::string("LoadingBackground/") + name));
        image->SetColor(color);
        return image;
    }

    // A circle of fixed size around one point, since both anchors are the same and the corner
    // radius has no limit. It is not among the parallax layers, so the sky and sun hold still
    // while the land shifts.
    Ref<Image> AddDisc(float height, float diameter, float softness, Color color) {
        const Ref<SceneObject> disc = m_Root.CreateChild("Sun");
        RectTransform::Of(*disc).SetAnchors({VanishingPoint, height}, {VanishingPoint, height});
        RectTransform::Of(*disc).SetSize(Vector2(diameter));
        const Ref<Image> image = disc->AddComponent<Image>();
        image->SetCornerRadius(Infinity);
        image->SetSoftness(softness);
        image->SetColor(color);
        return image;
    }

    void AddBlownSand(Color color) {
        const Ref<SceneObject> object = m_Root.CreateChild("Sand");
        RectTransform::Of(*object).Stretch();
        const Ref<CanvasParticles> sand = object->AddComponent<CanvasParticles>();
        sand->settings = {.lifetime{2, 4},
                          .speed{60, 180},
                          .size{3, 7},
                          .direction{-6, 10},
                          .drag = 0,
                          .colors{color.WithAlpha(0.5f)},
                          .burst = 20,
                          .rate = 10,
                          .playOnEnable = true};
        const Ref<UiParticleScaler> scaler = object->AddComponent<UiParticleScaler>();
        scaler->mainParticleSystem = sand;
        scaler->mainRect = &RectTransform::Of(*object);
        scaler->defaultRectSize = Canvas::ReferenceSize;
        scaler->adjustParticleEmission = true;
    }

private:
    SceneObject& m_Root;
    Ref<ParallaxBackground> m_Parallax;
};

// The order of the calls is the order of depth. The dunes, ground and road share a parallax factor
// of 0.5, because a difference would pull the road off its gap in the dunes.
void BuildBackground(SceneObject& root, const TimeOfDay& time) {
    const Color glow = Color::Hex(time.glow), middle = Color::Hex(time.middle), near = Color::Hex(time.near);
    BackgroundBuilder scene(root);
    // The gradient runs downwards. Its last stop, 0.88 of the way from 1.03 to 0.26, lies at about
    // 0.35, so the glow is strongest at the horizon.
    scene.AddLayer("Sky", Horizon - 0.1f, 1 + Bleed, 0)
        ->SetGradient({{{0, Color::Hex(time.zenith)}, {0.5f, Color::Hex(time.sky)}, {0.88f, glow}}, -90});
    scene.AddDisc(time.sunHeight, 620, 520, glow.WithAlpha(0.7f))->Object().AddComponent<ImageRandomPositionMover>();
    scene.AddDisc(time.sunHeight, 210, 6, Color::Hex(time.sun));
    scene.AddSilhouette("Skyline", Horizon - 0.012f, Horizon + 0.27f, 0.2f, Color::Hex(time.far));
    // The strip spans 0.27 to 0.57 of the screen, so its lowest sand, 0.3 of the way up, ends
    // exactly at the horizon of 0.36, where the road begins.
    scene.AddSilhouette("Dunes", Horizon - 0.09f, Horizon + 0.21f, 0.5f, middle);
    // The gradient starts in the dunes' colour, so its top edge doesn't show against them.
    scene.AddLayer("Ground", -Bleed, Horizon - 0.04f, 0.5f)->SetGradient(LinearGradient::Down(middle, near));
    scene.AddSilhouette("Road", -Bleed, Horizon, 0.5f, Colors::White);
    scene.AddSilhouette("Palms", -Bleed, 0.66f, 1, Lerp(near, Colors::Black, 0.45f))->SetFit(ImageFit::Stretch);
    scene.AddBlownSand(glow);
}

void RegisterStrip(const std::string& name, Bitmap (*paint)()) {
    Catalogue::RegisterAsset<Sprite>("LoadingBackground/" + name, [paint](const std::string&) {
        return Sprite::Create(TexturePainter(paint()).ToTexture(TextureSettings::Mipmapped().OnCardOnly()));
    });
}

/// The same scene in one square picture, looking straight down the road.
SpritePtr PaintPostcard(const TimeOfDay& time, bool isCity) {
    // Left puts the strips' vanishing point in the middle of the square: 384 - 0.36 * 1536 is
    // about -169.
    constexpr float Side = 768, Ground = 0.44f * Side, Width = 2 * Side, Left = Side / 2 - VanishingPoint * Width;
    const Color glow = Color::Hex(time.glow), middle = Color::Hex(time.middle), near = Color::Hex(time.near);
    const LinearGradient sky{{{0.44f, glow}, {0.68f, Color::Hex(time.sky)}, {1, Color::Hex(time.zenith)}}};
    // Over the city the sun stands to the left and higher, away from the tallest towers.
    const Vector2 sun(Side * (isCity ? 0.2f : 0.5f), Side * (time.sunHeight + (isCity ? 0.3f : 0.08f)));
    const Bitmap skyline = PaintSkyline();

    TexturePainter painter(Side, Side);
    painter.Shade([&](Vector2 uv, Color) { return sky.At(uv.y); });
    painter.Circle(sun, Side / 5, glow.WithAlpha(0.6f), Side / 3)
        .Circle(sun, Side / (isCity ? 18 : 11), Color::Hex(time.sun), 3);
    if (isCity) {
        // The towers stand in the middle fifth of their strip.
        painter.Stamp(skyline, {-2.2f * Side, Ground - 8, 5 * Side, 0.62f * Side}, Color::Hex(time.far));
        // The towers' centre is at 0.54 of the strip, so these two copies centre on the picture's
        // left and right edges: -2.72 + 5 * 0.54 = -0.02, and -1.68 + 2.7 = 1.02.
        painter.Stamp(skyline, {-2.72f * Side, Ground - 8, 5 * Side, 0.46f * Side}, middle);
        painter.Stamp(skyline, {-1.68f * Side, Ground - 8, 5 * Side, 0.5f * Side}, middle);
    } else {
        painter.Stamp(skyline, {Left, Ground - 8, Width, 0.16f * Side}, Color::Hex(time.far));
        painter.Stamp(PaintDunes(), {Left, Ground - 0.09f * Side, Width, 0.3f * Side}, middle);
    }
    painter.VerticalGradient({0, 0, Side, Ground - (isCity ? 0 : 0.04f * Side)}, near, middle);
    painter.Stamp(PaintRoad(), {Left, 0, Width, Ground});
    // Stretched to 1.6 times the square, the strip shows its left pair of palms, while the right
    // pair falls outside the picture.
    painter.Stamp(PaintPalms(), {-0.06f * Side, 0.3f * Side, 1.6f * Side, 0.5f * Side}, near);
    return Sprite::Create(painter.ToTexture(TextureSettings::Mipmapped().OnCardOnly()));
}

// The time is captured by reference and read later on a worker thread, so it must be a constant
// that lasts, like the rows of TimesOfDay.
void RegisterPostcard(const char* key, const TimeOfDay& time, bool isCity) {
    Catalogue::RegisterAsset<Sprite>(
        key, [&time, isCity](const std::string&) { return PaintPostcard(time, isCity); }, Catalogue::Thread::Worker);
}

}  // namespace

void RegisterLoadingBackgrounds() {
    RegisterPostcard(Postcards::HighwayAtDusk, TimesOfDay[0], false);
    RegisterPostcard(Postcards::CityAtDawn, TimesOfDay[1], true);
    RegisterPostcard(Postcards::CityAtNight, TimesOfDay[2], true);
    RegisterPostcard(Postcards::HighwayAtNoon, TimesOfDay[3], false);
    RegisterStrip("Skyline", PaintSkyline);
    RegisterStrip("Dunes", PaintDunes);
    RegisterStrip("Palms", PaintPalms);
    RegisterStrip("Road", PaintRoad);
    // This checks the count, not the order: a row moved in one array needs the same move in the
    // other.
    static_assert(std::size(TimesOfDay) == std::size(LoadingBackgrounds::Layers));
    for (size_t i = 0; i < std::size(TimesOfDay); ++i) {
        Catalogue::RegisterTemplate(LoadingBackgrounds::Layers[i],
                                    [i](SceneObject& root) { BuildBackground(root, TimesOfDay[i]); });
    }
}

}  // namespace NORV::Velkor
