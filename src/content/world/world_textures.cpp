/*
 * Paints the maps' pictures in memory and uploads them as textures. Sand and asphalt are computed
 * from noise and strokes, and some of their channels hold data and not colour. The facade sheet is
 * a grid of strips and bays that FacadePainter fills one bay at a time, while foliage and signs
 * are atlases whose parts are found through the Foliage rectangles and SignUv. Random generators
 * start from fixed seeds and are passed along by reference, so adding or removing one draw changes
 * everything painted after it.
 */
#include "content/world/world_textures.h"

#include "content/world/map_design.h"
#include "platform/base/noise.h"
#include "platform/base/random.h"
#include "platform/canvas/text/text_raster.h"
#include "platform/render/texture_painter.h"

namespace NORV::Velkor {
namespace {

// Pixels along each side of a bay. With 4 bays and 12 strips the sheet is 512 by 1536; Strips has
// to equal the number of Facade entries, since Select uses the entry's value as the row.
constexpr int Bay = 128;
constexpr int Bays = 4;
constexpr int Strips = 12;
// Three to one, like SignAspect, so that a sign is not stretched on its board.
constexpr Vector2Int SignSize{510, 170};
constexpr int SignColumns = 2;

constexpr Color Wood = Color::Hex(0x6B4526);
constexpr Color Whitewash = Color::Hex(0xF2EBDD);
constexpr Color DarkGlass = Color::Hex(0x1C2630);

constexpr Color Grey(float level, float alpha = 1) {
    return {level, level, level, alpha};
}

Vector2 Towards(float radians) {
    return {std::cos(radians), std::sin(radians)};
}

/// Paints a bay's colours, and beside them what each pixel is made of (see world_structure.glsl).
class FacadePainter {
public:
    // The noise covers the whole sheet. The Plain strip gets nothing else, as no bay painter
    // selects it.
    FacadePainter() { m_Colors.Noise(Grey(0.8f, 0.35f), 24, 2); }

    /// Coordinates are then relative to that bay.
    void Select(Facade strip, int bay) { m_Origin = Vector2(bay, static_cast<int>(strip)) * float(Bay); }

    // Darkens the colours alone, so a shadow keeps the material of what it falls on.
    void Shade(Rect area, float darkness, float radius = 0) { m_Colors.Box(Placed(area), Grey(0, darkness), radius); }
    // The kind is 0.5 for fittings and 0 for glass; wall that nothing has covered keeps the 1 that
    // the sheet starts with.
    void Fitting(Rect area, Color color, float radius = 0) { Paint(area, color, 0.5f, radius); }
    void Glass(Rect area, Color color, float radius = 0) { Paint(area, color, 0, radius); }

    // Painted from back to front: the shadow below, the frame 4 pixels larger on each side, the
    // panes, then the shadow along their top. The 2 pixels between panes let the frame show as a
    // bar: a width of 32 with two panes gives 15, 2 and 15.
    void Window(Rect area, Color frame, Color glass, int panes) {
        Shade({area.x - 4, area.y - 9, area.width + 8, 6}, 0.22f);
        Fitting({area.x - 4, area.y - 4, area.width + 8, area.height + 8}, frame);
        const float pane = (area.width + 2) / panes;
        for (int i = 0; i < panes; ++i) Glass({area.x + i * pane, area.y, pane - 2, area.height}, glass);
        Shade({area.x, area.y + area.height - 6, area.width, 6}, 0.5f);
    }

    // Drawn on the colours only, so it remains wall in kind. The height is 1.6 times the base: 22
    // wide gives about 35 high.
    void Triangle(Vector2 base, float size, Color color) {
        const Vector2 at = m_Origin + base;
        m_Colors.Polygon(std::array{at - Vector2(size / 2, 0), at + Vector2(0, size * 1.6f), at + Vector2(size / 2, 0)},
                         color);
    }

    TexturePtr Finish() {
        Bitmap picture = m_Colors.Finish();
        // The alpha of the finished sheet is the kind and not an opacity. Both pictures have the
        // same size, so one index fits both.
        for (size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i].a = m_Kinds.Pixels().pixels[i].r;
        return Texture::Create(std::move(picture), TextureSettings::Tiling().OnCardOnly());
    }

private:
    // Moves the area to the selected bay without clipping it. Bay 2 of Flats, strip 3, starts at
    // (256, 384), and an area that is too large would spill into the next bay or strip.
    Rect Placed(Rect area) const { return {area.x + m_Origin.x, area.y + m_Origin.y, area.width, area.height}; }

    // The same shape goes onto both pictures, which keeps colour and kind aligned to the pixel.
    void Paint(Rect area, Color color, float kind, float radius) {
        m_Colors.Box(Placed(area), color, radius);
        m_Kinds.Box(Placed(area), Grey(kind), radius);
    }

    TexturePainter m_Colors{Bay * Bays, Bay* Strips, Colors::White};
    TexturePainter m_Kinds{Bay * Bays, Bay* Strips, Colors::White};
    Vector2 m_Origin;
};

void PaintHouseBay(FacadePainter& wall, int bay) {
    wall.Select(Facade::HouseUpper, bay);
    if (bay != 2) wall.Window({48, 44, 32, 42}, Whitewash, DarkGlass, 2);
    // Comes after the window because it covers the left pane.
    if (bay == 1) wall.Fitting({48, 44, 16, 42}, Color::Hex(0x2F6F6A));
    // Beams 32 apart fill the 128 pixels of a bay evenly, so the row runs on across bay edges
    // without a wider gap.
    for (int beam = 0; beam < 4; ++beam) wall.Fitting({12.f + beam * 32, 4, 7, 7}, Wood, 3);

    wall.Select(Facade::HouseGround, bay);
    wall.Shade({0, 0, Bay, 18}, 0.14f);
    if (bay == 1) {
        wall.Fitting({36, 0, 56, 92}, Whitewash);
        wall.Fitting({42, 0, 44, 86}, Wood);
        wall.Shade({63, 0, 2, 86}, 0.5f);
    } else if (bay != 3) {
        wall.Window({50, 52, 28, 34}, Whitewash, DarkGlass, 2);
    }

    wall.Select(Facade::Frieze, bay);
    wall.Shade({0, 0, Bay, 10}, 0.25f);
    wall.Fitting({0, 104, Bay, 24}, Whitewash);
    for (int tooth = 0; tooth < 4; ++tooth) wall.Triangle({16.f + tooth * 32, 34}, 22, Grey(0.5f));

    wall.Select(Facade::Arcade, bay);
    // A radius of half the width rounds the top into an arch but rounds the bottom too, so a
    // square box fills in the lower part. The dark opening is built the same way, 14 narrower and
    // 7 lower at the top, which leaves an even border of 7.
    wall.Fitting({22, 6, 84, 104}, Whitewash, 42);
    wall.Fitting({22, 0, 84, 64}, Whitewash);
    wall.Fitting({29, 6, 70, 97}, Color::Hex(0x4A3A2E), 35);
    wall.Fitting({29, 0, 70, 64}, Color::Hex(0x4A3A2E));
}

void PaintTownBay(FacadePainter& wall, int bay) {
    wall.Select(Facade::Flats, bay);
    wall.Shade({0, 0, Bay, 4}, 0.15f);
    if (bay == 1) {
        wall.Window({22, 14, 84, 88}, Whitewash, DarkGlass, 3);
        // The railing goes over the lower part of the window and the slats over the railing, so
        // this order matters.
        wall.Fitting({12, 8, 104, 38}, Wood);
        for (int slat = 0; slat < 10; ++slat) wall.Shade({18.f + slat * 10, 14, 3, 26}, 0.45f);
    } else {
        wall.Window({34, 40, 60, 60}, Whitewash, bay == 3 ? Color::Hex(0x4A4636) : DarkGlass, 2);
        if (bay == 2) wall.Fitting({50, 10, 30, 18}, Grey(0.82f), 2);
    }

    wall.Select(Facade::Shops, bay);
    // Bay 2 has glass almost down to the ground, from 4 up to 92; the others start at 16 and end
    // at the same 92, so the tops line up. Odd bays have three panes, even ones two.
    wall.Window({12, bay == 2 ? 4.f : 16.f, 104, bay == 2 ? 88.f : 76.f}, Grey(0.24f),
                Color::Hex(bay % 2 ? 0x3A3528 : 0x22303A), 2 + bay % 2);
    wall.Shade({0, 120, Bay, 8}, 0.2f);

    wall.Select(Facade::Glass, bay);
    wall.Glass({2, 24, 60, 102}, Lerp(Color::Hex(0x24506E), Color::Hex(0x35688A), CellNoise(bay, 0)));
    wall.Glass({66, 24, 60, 102}, Lerp(Color::Hex(0x24506E), Color::Hex(0x35688A), CellNoise(bay, 1)));
    wall.Glass({0, 3, Bay, 17}, Color::Hex(0x1D3A50));

    wall.Select(Facade::Offices, bay);
    // Three steps of 42.6 nearly fill the 128 pixels, so the gap across a bay edge, 3.8, matches
    // the 3.6 between panes.
    for (int pane = 0; pane < 3; ++pane) wall.Glass({2.f + pane * 42.6f, 42, 39, 66}, Color::Hex(0x23414F));
    wall.Shade({0, 102, Bay, 6}, 0.4f);
}

void PaintGroundBay(FacadePainter& wall, int bay) {
    wall.Select(Facade::Kerb, bay);
    // Half of the bay stays white, so bays side by side give equal stripes.
    wall.Fitting({0, 0, Bay / 2, Bay}, Grey(0.2f));

    wall.Select(Facade::Paving, bay);
    for (int tile = 0; tile < 16; ++tile) {
        // Tile 6 is column 2, row 1, so its corner is at (64, 32). Joints are drawn on two sides
        // of a tile only, because the neighbours supply the other two.
        const Vector2 corner = Vector2(tile % 4, tile / 4) * 32.f;
        wall.Shade({corner.x, corner.y, 32, 32}, 0.09f * CellNoise(bay, tile));
        wall.Shade({corner.x, corner.y, 32, 1.5f}, 0.2f);
        wall.Shade({corner.x, corner.y, 1.5f, 32}, 0.2f);
    }

    wall.Select(Facade::Strata, bay);
    // The stronger noise depends on the layer alone, so bands continue from bay to bay; the weaker
    // one also varies with the bay.
    for (int layer = 0; layer < 16; ++layer)
        wall.Shade({0, layer * 8.f, Bay, 8}, 0.16f * CellNoise(layer, 5) + 0.04f * CellNoise(layer, bay));
}

// Heights are counted from 0 and not from area.y, so the area has to begin at the bottom of the
// picture, as Foliage::Frond does.
void PaintFrond(TexturePainter& picture, Rect area, RandomGenerator& random) {
    const float middle = area.Center().x;
    for (float y = 36; y < area.height - 24; y += 8) {
        // The sine's argument stays between 0.1 and 0.96 of a half turn, so the base of the power
        // is positive and no leaflet shrinks to nothing. In a part 128 wide the longest reach is
        // 61, a little below the middle.
        const float reach = (area.width / 2 - 3) * std::pow(std::sin(Pi * (0.1f + 0.86f * y / area.height)), 0.6f);
        for (const float side : {-1, 1}) {
            const Vector2 tip(middle + side * reach * random.Range(0.85f, 1.f),
                              std::min(y + reach * 0.8f, area.height - 2));
            picture.Polygon(std::array{Vector2(middle, y - 4), tip, Vector2(middle, y + 6)},
                            Lerp(Color::Hex(0x4C6B2A), Color::Hex(0x7F9640), random.Value()));
        }
    }
    // The stalk goes on last, over the inner ends of the leaflets.
    picture.Line({middle, 0}, {middle, area.height - 20}, 4, Color::Hex(0x9A9A4A));
}

void PaintBark(TexturePainter& picture, Rect area, RandomGenerator& random) {
    // The bark runs 6 pixels past its part on both sides, so that filtering at the edge finds
    // bark. The gap to the neighbouring parts is about 10 pixels, which also has room for the
    // scales that stick out by 9 on the left.
    picture.Box({area.x - 6, area.y, area.width + 12, area.height}, Color::Hex(0x54402C));
    for (int row = 0; row < 44; ++row) {
        for (int scale = 0; scale < 5; ++scale) {
            // Odd rows are shifted by half a scale, so the scales interlock.
            const Vector2 at(area.x + (scale + row % 2 * 0.5f) * area.width / 5, row * area.height / 44);
            picture.Box({at.x - 9, at.y, 18, 9}, Lerp(Color::Hex(0x7D6246), Color::Hex(0xA08462), random.Value()), 4);
        }
    }
}

void PaintLeavesAndGrass(TexturePainter& picture, Rect leaves, Rect grass, RandomGenerator& random) {
    for (int leaf = 0; leaf < 900; ++leaf) {
        const Vector2 within = random.InsideUnitCircle();
        // The sine pulls the rim in to between 0.6 and 1 of the radius, which gives five lobes.
        // The margin of 18 leaves room for strokes 9 long that point outwards.
        const Vector2 at = leaves.Center() + within * (leaves.width / 2 - 18) *
                                                 (0.8f + 0.2f * std::sin(5 * std::atan2(within.y, within.x)));
        picture.Line(at, at + Towards(random.Range(0.f, 2 * Pi)) * 9.f, 4.5f,
                     Lerp(Color::Hex(0x4A5A2C), Color::Hex(0x94A05A), random.Value() * 0.6f + 0.2f + within.y * 0.3f));
    }
    for (int blade = 0; blade < 110; ++blade) {
        const float lean = random.Range(-1.f, 1.f);
        const Vector2 root(grass.Center().x + lean * 34, grass.y + 3);
        // At full lean the tip is 34 + 88 = 122 from the middle, inside the half width of 128.
        // Blades that lean more are also shorter, by up to 40 percent.
        const Vector2 tip =
            root + Vector2(lean * 88, grass.height * random.Range(0.5f, 0.97f) * (1 - 0.4f * lean * lean));
        picture.Polygon(std::array{root - Vector2(3, 0), tip, root + Vector2(3, 0)},
                        Lerp(Color::Hex(0x8C8A48), Color::Hex(0xD2BC7A), random.Value()));
    }
}

Bitmap WhiteText(std::string_view text, const TextStyle& style) {
    const TextBitmap letters = RasterizeText(text, style);
    Bitmap picture(letters.width, letters.height);
    // Coverage becomes the alpha and the colour stays white, so the soft edges of letters blend
    // into any board colour.
    for (size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = {255, 255, 255, letters.coverage[i]};
    return picture;
}

int SignRows() {
    // Rounds up, so that an odd last sign still gets a row: 5 signs in 2 columns need 3.
    return (static_cast<int>(SignDesigns().size()) + SignColumns - 1) / SignColumns;
}

}  // namespace

TexturePtr PaintSandRipples() {
    constexpr int Size = 256;
    constexpr Vector2 RipplesAcross{13, 9};
    return TexturePainter(Size, Size)
        .Shade([&](Vector2 uv, Color) {
            // The ripple direction has whole components, so the phase makes 13 and 9 full turns
            // across the picture and the wave meets itself at the edges. The tiling noise bends
            // the ripples without breaking that.
            const float phase = 2 * Pi * (glm::dot(uv, RipplesAcross) + 3 * TilingNoise(uv, 3, 2, 5));
            const Vector2 slope =
                glm::normalize(RipplesAcross) * (std::sin(phase) + 0.3f * std::sin(2 * phase)) * 0.36f;
            const float speck = CellNoise(int(uv.x * Size), int(uv.y * Size));
            const float grain =
                (speck - 0.5f) * 0.16f - (speck < 0.012f ? 0.3f : 0) + (TilingNoise(uv, 12, 3, 9) - 0.5f) * 0.25f;
            // Red and green hold the slope around a middle of 0.5, and blue holds the grain. The
            // slope is at most about 0.41, so it fits without being cut off.
            return Color{0.5f + slope.x, 0.5f + slope.y, 0.5f + grain};
        })
        .ToTexture(TextureSettings::Tiling().OnCardOnly());
}

TexturePtr PaintAsphaltGrain() {
    constexpr int Size = 256;
    return TexturePainter(Size, Size)
        .Shade([](Vector2 uv, Color) {
            return Grey(0.5f + (CellNoise(int(uv.x * Size), int(uv.y * Size), 3) - 0.5f) * 0.5f +
                        (TilingNoise(uv, 16, 3, 2) - 0.5f) * 0.3f);
        })
        .ToTexture(TextureSettings::Tiling().OnCardOnly());
}

TexturePtr PaintAsphaltWear() {
    constexpr int Size = 1024;
    constexpr float TrackGauge = 22;
    RandomGenerator random(5);
    TexturePainter marks(Size, Size, Colors::Black);
    // Has to be on before the strokes, so that those crossing an edge go on at the opposite one
    // and the picture tiles.
    marks.SetWrapping(true);
    for (int loop = 0; loop < 20; ++loop) {
        const Vector2 center(random.Range(0, Size), random.Range(0, Size)), slide = random.InsideUnitCircle() * 22.f;
        const float radius = random.Range(55.f, 260.f), start = random.Range(0.f, 2 * Pi),
                    sweep = random.Range(2.5f, 8.f);
        // One dash for about 12 pixels of arc: a radius of 120 and a sweep of 5 give 50. The
        // smallest values still give 11, so the divisions by steps are never by zero.
        const int steps = int(radius * sweep / 12);
        for (int step = 0; step < steps; ++step) {
            // Rubber is kept in green. Its alpha starts at 0, peaks at 0.5 halfway and falls
            // again, so a skid has no hard ends.
            const Color rubber{0, 1, 0, 0.5f * std::sin(Pi * step / steps)};
            for (const float track : {radius, radius + TrackGauge}) {
                auto at = [&](float i) {
                    // The centre drifts as the angle grows, so loops of more than a full turn do
                    // not retrace themselves. Both tracks share this drift and stay 22 apart.
                    return center + slide * (sweep * i / steps) + Towards(start + sweep * i / steps) * track;
                };
                marks.Line(at(step + 0.12f), at(step + 0.88f), 3.6f, rubber, 2);
            }
        }
    }
    for (int crack = 0; crack < 22; ++crack) {
        Vector2 at(random.Range(0, Size), random.Range(0, Size));
        float heading = random.Range(0.f, 2 * Pi);
        for (int step = 0; step < 14; ++step) {
            heading += random.Range(-0.7f, 0.7f);
            // exchange returns the old point while `at` moves on, so each piece starts where the
            // last one ended. Cracks are kept in blue.
            const Vector2 from = std::exchange(at, at + Towards(heading) * 6.f);
            marks.Line(from, at, 0.7f, {0, 0, 1, 0.7f});
        }
    }
    // The blotches are soft, so a small picture of them is enough.
    const Bitmap blotches = TexturePainter(Size / 2, Size / 2)
                                .Shade([](Vector2 uv, Color) { return Grey(TilingNoise(uv, 7, 5, 4)); })
                                .Finish();
    Bitmap wear = marks.Finish();
    // Puts the blotches into red, which the strokes leave unused. Each blotch pixel serves a
    // square of 2 by 2: column 7 of row 3 reads (3, 1).
    for (int i = 0; i < Size * Size; ++i) wear.pixels[i].r = blotches.At(i % Size / 2, i / Size / 2).r;
    return Texture::Create(std::move(wear), TextureSettings::Tiling().OnCardOnly());
}

TexturePtr PaintFacades() {
    FacadePainter wall;
    for (int bay = 0; bay < Bays; ++bay) {
        PaintHouseBay(wall, bay);
        PaintTownBay(wall, bay);
        PaintGroundBay(wall, bay);
    }
    return wall.Finish();
}

TexturePtr PaintFoliage() {
    constexpr float Size = 512;
    auto inPixels = [](Rect part) { return Rect::FromCorners(part.Min() * Size, part.Max() * Size); };
    RandomGenerator random(8);
    // Transparent, but already green, so that filtering and mipmaps do not draw a dark rim around
    // the leaves.
    TexturePainter picture(Size, Size, Color::Hex(0x667A38, 0));
    PaintFrond(picture, inPixels(Foliage::Frond), random);
    PaintBark(picture, inPixels(Foliage::Bark), random);
    PaintLeavesAndGrass(picture, inPixels(Foliage::Leaves), inPixels(Foliage::Grass), random);
    return picture.ToTexture(TextureSettings::Mipmapped().OnCardOnly());
}

Rect SignUv(int index) {
    const Vector2 size(1.f / SignColumns, 1.f / SignRows());
    // With 6 signs there are 3 rows, so index 5 is column 1, row 2 and begins at (0.5, 0.667).
    // PaintSigns has to place its boards by the same rule.
    return {index % SignColumns * size.x, index / SignColumns * size.y, size.x, size.y};
}

TexturePtr PaintSigns() {
    Bitmap sheet(SignSize.x * SignColumns, SignSize.y * SignRows());
    for (int index = 0; index < std::ssize(SignDesigns()); ++index) {
        const SignDesign& sign = SignDesigns()[index];
        const Bitmap board =
            TexturePainter(SignSize.x, SignSize.y, sign.color)
                .Frame({7, 7, SignSize.x - 14, SignSize.y - 14}, 4, Colors::White, 12)
                .StampFitted(WhiteText(sign.icon, {.family = FontFamily::Icons, .size = 96}), {24, 38, 94, 94})
                .StampFitted(WhiteText(sign.arabic, {.size = 64, .bold = true}), {130, 62, 355, 100})
                .StampFitted(WhiteText(sign.english, {.size = 44, .bold = true}), {130, 14, 355, 58})
                .Finish();
        // Copied row by row because the sheet is wider than a board. Index 3 starts at pixel (510,
        // 170).
        for (int y = 0; y < board.height; ++y) {
            std::copy_n(&board.pixels[y * board.width], board.width,
                        &sheet.At(index % SignColumns * SignSize.x, index / SignColumns * SignSize.y + y));
        }
    }
    return Texture::Create(std::move(sheet), TextureSettings::Mipmapped().OnCardOnly());
}

}  // namespace NORV::Velkor
