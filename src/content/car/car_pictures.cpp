/*
 * Paints or loads the pictures that the garage shows and the textures that cars and licence plates
 * wear. The two Register functions at the end tie each painter to a catalogue key or to a family
 * of keys with a common prefix; a painter for a family reads its choices, such as a style or a
 * colour, from the words of the key. Plates take a further step: their designs come from a tuning
 * file, and each becomes a template with its own face, while the characters come from one shared
 * atlas. Most painters start from a transparent ground and draw in order, later shapes over
 * earlier ones.
 */
#include "content/car/car_pictures.h"

#include "car/garage/data/car_data_assets.h"
#include "car/garage/presentation/car_lod_parts.h"
#include "content/car/car_roster.h"
#include "platform/base/files.h"
#include "platform/base/json_record.h"
#include "platform/base/text.h"
#include "platform/canvas/text/text_raster.h"
#include "platform/render/material.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "platform/render/texture_painter.h"

namespace NORV::Velkor {
namespace {

constexpr int IconSize = 128;
constexpr Vector2 IconCentre{IconSize / 2};
constexpr Color PoliceBlue = Color::Hex(0x123C96);
constexpr Color PoliceGold = Color::Hex(0xFFB020);

/// White, with the text in its alpha.
Bitmap Lettering(std::string_view text, float size) {
    const TextBitmap raster = RasterizeText(text, {.size = size, .bold = true, .richText = false});
    Bitmap picture(raster.width, raster.height);
    // The colour is white even where nothing is covered, so that filtering does not darken the
    // edges of the letters.
    for (size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = {255, 255, 255, raster.coverage[i]};
    return picture;
}

// Corners alternate between the full radius and innerShare of it, starting straight along +Y. Five
// points make ten corners, 36 degrees apart.
std::vector<Vector2> Star(Vector2 centre, float radius, int points, float innerShare) {
    std::vector<Vector2> corners;
    for (int i = 0; i < 2 * points; ++i) {
        const float angle = Pi * i / points;
        corners.push_back(centre + Vector2{std::sin(angle), std::cos(angle)} * radius * (i % 2 == 0 ? 1 : innerShare));
    }
    return corners;
}

TexturePtr PaintPoliceLivery(const std::string&) {
    constexpr float Size = 1024;
    // Transparent, but already blue: smaller mip levels blend neighbouring pixels, and another
    // colour here would show as a fringe round the panels.
    TexturePainter livery(Size, Size, PoliceBlue.WithAlpha(0));
    const Bitmap english = Lettering("POLICE", 64);
    const Bitmap arabic = Lettering("شرطة", 64);
    // Turns shares of one side's region into pixels of the whole canvas. The corners may come in
    // any order, which matters on the left side, where mirrored shares arrive the wrong way round:
    // 0.33 and 0.52 become 0.67 and 0.48, and the box still runs from 0.48 to 0.67.
    const auto area = [](DecalCameraMode side, Vector2 from, Vector2 to) {
        const Rect region = CarCanvasRegion(side);
        return Rect::FromCorners((region.Min() + glm::min(from, to) * region.Size()) * Size,
                                 (region.Min() + glm::max(from, to) * region.Size()) * Size);
    };
    for (const DecalCameraMode side : {DecalCameraMode::Left, DecalCameraMode::Right}) {
        // From the tail to the nose, whichever way the side is seen.
        const auto along = [&](float share) { return side == DecalCameraMode::Left ? 1 - share : share; };
        // A single point, taken as the corner of a box without size, so that it goes through the
        // same mapping.
        const auto at = [&](float share, float height) {
            return area(side, {along(share), height}, {along(share), height}).Min();
        };
        // The upper edge lies 0.05 nearer the nose than the lower one. The two gold bars have the
        // same slant and stand 0.015 off the panel at either end, so moving one corner means
        // moving its partners too.
        livery.Polygon(std::vector{at(0.27f, 0.25f), at(0.68f, 0.25f), at(0.73f, 0.56f), at(0.32f, 0.56f)}, PoliceBlue);
        livery.Polygon(std::vector{at(0.695f, 0.25f), at(0.708f, 0.25f), at(0.758f, 0.56f), at(0.745f, 0.56f)},
                       PoliceGold);
        livery.Polygon(std::vector{at(0.242f, 0.25f), at(0.255f, 0.25f), at(0.305f, 0.56f), at(0.292f, 0.56f)},
                       PoliceGold);
        livery.StampFitted(english, area(side, {along(0.33f), 0.26f}, {along(0.52f), 0.54f}));
        livery.StampFitted(arabic, area(side, {along(0.54f), 0.24f}, {along(0.69f), 0.58f}));
    }
    // The bonnet is mostly seen at a slant, from behind the wheel or in a mirror: its letters are drawn tall, to the
    // box's full height, and from a large raster, so that they stay crisp once foreshortened.
    const Rect bonnet = area(DecalCameraMode::Hood, {0.26f, 0.56f}, {0.74f, 0.97f});
    livery.Box(bonnet, PoliceBlue, 8)
        .Stamp(Lettering("POLICE", 160), {bonnet.x + 14, bonnet.y - 4, bonnet.width - 28, bonnet.height + 8});
    // A plain band over the full width of the tail, without letters.
    livery.Box(area(DecalCameraMode::Back, {0, 0.27f}, {1, 0.35f}), PoliceBlue);
    return livery.ToTexture(TextureSettings::Mipmapped());
}

/// Factory stripes, under the player's decals: two bands from the bonnet over the roof to the boot with a pinstripe
/// along each flank ("Twin"), or a broad band along each flank that fades away along its length ("Side").
TexturePtr PaintStripes(const std::string& key) {
    constexpr float Size = 1024;
    // The key must carry a style, as at() throws without one. Whatever is not "Twin" is painted as
    // the broad side band.
    const std::string style = CarKeys::Arguments(key).at(0);
    constexpr Color Band = Color::Hex(0xF4F1E8);
    constexpr Color Edge = Color::Hex(0x1B1C20);
    constexpr Color Ember = Color::Hex(0xC8551B);
    TexturePainter stripes(Size, Size, Band.WithAlpha(0));
    const auto area = [](DecalCameraMode side, Vector2 from, Vector2 to) {
        const Rect region = CarCanvasRegion(side);
        return Rect::FromCorners((region.Min() + glm::min(from, to) * region.Size()) * Size,
                                 (region.Min() + glm::max(from, to) * region.Size()) * Size);
    };
    // The flanks run from the tail to the nose, whichever way the side is seen.
    const auto flank = [&](DecalCameraMode side, float from, float to, float low, float high) {
        const auto along = [&](float share) { return side == DecalCameraMode::Left ? 1 - share : share; };
        return area(side, {along(from), low}, {along(to), high});
    };
    if (style == "Twin") {
        // The bands mirror each other about 0.5, as 0.39 pairs with 0.61 and 0.47 with 0.53. They
        // therefore meet from panel to panel even where one view is flipped against another.
        for (const auto [from, to] : {std::pair{0.39f, 0.47f}, {0.53f, 0.61f}}) {
            // The roof view has the nose to the right; the bonnet and boot are seen across.
            stripes.Box(area(DecalCameraMode::Top, {0, from}, {1, to}), Band);
            stripes.Box(area(DecalCameraMode::Hood, {from, 0}, {to, 1}), Band);
            stripes.Box(area(DecalCameraMode::Back, {from, 0}, {to, 1}), Band);
        }
        for (const DecalCameraMode side : {DecalCameraMode::Left, DecalCameraMode::Right}) {
            stripes.Box(flank(side, 0.08f, 0.92f, 0.47f, 0.5f), Band);
            // Ends at 0.47, exactly where the light stripe begins, so that no paint shows between
            // the two.
            stripes.Box(flank(side, 0.08f, 0.92f, 0.455f, 0.47f), Edge);
        }
    } else {
        for (const DecalCameraMode side : {DecalCameraMode::Left, DecalCameraMode::Right}) {
            const Rect band = flank(side, 0.06f, 0.94f, 0.3f, 0.42f);
            const bool noseOnRight = side == DecalCameraMode::Right;
            // Shade visits the whole canvas, so pixels outside the band are handed back as they
            // were.
            stripes.Box(band, Ember).Shade([band, noseOnRight](Vector2 uv, Color present) {
                const Vector2 pixel = uv * Size;
                if (!band.Contains(pixel)) return present;
                const float towardsNose = (pixel.x - band.x) / band.width;
                // Counts from 0 at the tail to 1 at the nose on both sides; on the left the nose
                // is at the low end of x, so the share is turned round.
                const float share = noseOnRight ? towardsNose : 1 - towardsNose;
                // The band is full from 0.625 of its length onwards and fades to nothing at the
                // tail: a share of 0.25 leaves 0.4 of the alpha.
                return present.WithAlpha(present.a * std::clamp(share * 1.6f, 0.f, 1.f));
            });
            stripes.Box(flank(side, 0.06f, 0.94f, 0.43f, 0.45f), Edge);
        }
    }
    return stripes.ToTexture(TextureSettings::Mipmapped());
}

// The key's first word is the car's id, which is also the name of the file. A file that cannot be
// read or decoded gives a null sprite and no error here. This loader is registered for the worker
// thread.
SpritePtr LoadCarPreview(const std::string& key) {
    const auto bytes =
        Files::Read(Files::AssetsFolder() / "backend/pictures/cars" / (CarKeys::Arguments(key).at(0) + ".png"));
    const TexturePtr picture = bytes ? Texture::Decode({reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()},
                                                       TextureSettings::Mipmapped())
                                     : nullptr;
    return picture ? Sprite::Create(picture) : nullptr;
}

/// A ring round a star, whose number of points tells the makers apart.
SpritePtr PaintMakerIcon(const std::string& key) {
    const std::vector<std::string> words = CarKeys::Arguments(key);
    std::vector<std::string> makers = Asset<CarContainer>()->manufacturerIcons.Keys();
    // The first maker gets four points, the next five, and so on. The number follows the maker's
    // place among the keys, so a change in their order changes the stars, and a name that is not
    // found gets one more point than the last maker.
    const int points = 4 + static_cast<int>(std::ranges::find(makers, words.at(0)) - makers.begin());
    // A second word in the key, whatever it says, asks for the flat icon: white, without the dark
    // disc.
    const bool isFlat = words.size() > 1;

    TexturePainter icon(IconSize, IconSize, Colors::White.WithAlpha(0));
    if (!isFlat) icon.Circle(IconCentre, 58, Color::Hex(0x10131A));
    icon.Ring(IconCentre, 57, 7, Colors::White)
        .Polygon(Star(IconCentre, 48, points, points % 2 == 0 ? 0.35f : 0.62f), isFlat ? Colors::White : PoliceGold);
    return icon.ToSprite();
}

/// A ball in that paint, under a lamp.
SpritePtr PaintSample(const std::string& key) {
    const std::vector<std::string> words = CarKeys::Arguments(key);
    // A key with a malformed colour or an unknown finish throws here or just below, through
    // value().
    const Color paint = Color::Parse("#" + words.at(0)).value();
    const PaintMaterial finish = Asset<CarPaintPresetData>()->Value().carPaintMaterialTypes.at(
        ParseEnum<PaintMaterialType>(words.at(1)).value());
    const auto shade = [&](Vector2 uv, Color) {
        // The ball's edge is where the offset has length 1. The factor 2.06 puts it about 62
        // pixels from the centre of a 128 pixel icon, which leaves room for a soft rim.
        const Vector2 offset = (uv - 0.5f) * 2.06f;
        // Outside the ball the root would be of a negative number, hence the floor of 0. The
        // normal is not of unit length there, but the alpha below hides those pixels.
        const Vector3 normal{offset, std::sqrt(std::max(1 - SquaredLength(offset), 0.f))};
        const float lit = Clamp01(Dot(normal, Normalized(Vector3{-0.4f, 0.55f, 0.75f})));
        // Imitates a reflected horizon, which sharpens with gloss: the step runs from -0.6 to 0.1
        // on a dull ball and from -0.05 to 0.1 on a fully glossy one. The first edge has to stay
        // below the second, which holds for a glossiness from 0 to 1.
        const float horizon = glm::smoothstep(-0.6f + 0.55f * finish.glossiness, 0.1f, normal.y);
        const Color body = Lerp(Colors::Black, paint, Lerp(0.4f + 0.6f * lit, 0.2f + 0.8f * horizon, finish.metallic));
        // More gloss makes the spot both smaller and stronger. At 0.5 the exponent is 26.5 and the
        // strength 0.5; at 1 they are 94 and 1; at 0 there is no spot.
        const float highlight = std::pow(lit, 4 + 90 * finish.glossiness * finish.glossiness) * finish.glossiness;
        // One pixel is about 0.016 of the offset, so multiplying by 64 fades the rim over roughly
        // a single pixel.
        return Lerp(body, Colors::White, highlight).WithAlpha(Clamp01((1 - Length(offset)) * IconSize / 2));
    };
    return TexturePainter(IconSize, IconSize).Shade(shade).ToSprite();
}

SpritePtr PaintRarityIcon(const std::string& key) {
    const ItemRarity rarity = ParseEnum<ItemRarity>(CarKeys::Arguments(key).at(0)).value();
    const Color color = Asset<RarityData>()->GetRarity(rarity)->color.Evaluate(0);
    // Taken from the enum's value, so renumbering the rarities changes their stars.
    const int points = 4 + static_cast<int>(rarity);
    return TexturePainter(IconSize, IconSize, color.WithAlpha(0))
        .Polygon(Star(IconCentre, 60, points, 0.6f), color)
        .Polygon(Star(IconCentre, 32, points, 0.6f), Lerp(color, Colors::White, 0.6f))
        .ToSprite();
}

// One record of the tuning file. Each yields a template for every plate type, and its country and
// category are the way to find them again.
struct PlateDesign {
    std::string countryCode;
    LicensePlateCategory category = LicensePlateCategory::Common;
    Color face;
    Color ink;
    /// Of the band at the left, which bears the country's code.
    Color band;
};
DEFINE_JSON(PlateDesign, (), (countryCode, category, face, ink, band));

// Used both to register the atlas and to load it for each plate's material.
constexpr char GlyphAtlasKey[] = "Cars/PlateGlyphs";
// In metres, without the rim of the holder. The face is painted at 512 by 116, which has the
// proportions of the large plate; the small one squeezes it slightly.
constexpr Vector2 LargePlateSize{0.52f, 0.118f};
constexpr Vector2 SmallPlateSize{0.42f, 0.1f};

/// The height of the middle of what is drawn; Arabic letters reach far below the line.
float InkMiddle(const Bitmap& glyph) {
    const auto isInk = [](Color32 pixel) { return pixel.a > 0; };
    // The pixels lie row by row, so the first and last inked ones, divided by the width, give the
    // rows where the ink begins and ends. With a width of 10 and ink from pixel 20 to 79, first is
    // 20 and last is 80, one past the end, and the middle is row 5. A blank glyph gives the middle
    // of its bitmap.
    const auto first = std::ranges::find_if(glyph.pixels, isInk) - glyph.pixels.begin();
    const auto last = glyph.pixels.rend() - std::find_if(glyph.pixels.rbegin(), glyph.pixels.rend(), isInk);
    return (first + last) / 2.f / glyph.width;
}

TexturePtr PaintGlyphAtlas(const std::string&) {
    constexpr float Cell = 64;
    constexpr int Columns = 10;
    // Ten rows of ten cells, so there is room for 100 characters.
    TexturePainter atlas(Cell * Columns, Cell * Columns, Colors::White.WithAlpha(0));
    const std::u32string& characters = LicensePlateVisualController::AtlasCharacters();
    for (size_t i = 0; i < characters.size(); ++i) {
        // The space keeps its cell, left transparent, so that the characters after it stay at
        // their own index.
        if (characters[i] == U' ') continue;
        const Bitmap glyph = Lettering(ToUtf8(characters.substr(i, 1)), 52);
        // Letters are widened for the look of a plate but stay 2 pixels clear of each side of the
        // cell: a glyph 40 wide becomes 54, and one of 50 stops at 60.
        const float width = std::min<float>(glyph.width * 1.35f, Cell - 4);
        // The cell follows from the character's index: number 23 is in column 3 of row 2, with its
        // centre at (224, 160). Reordering the characters moves them in the atlas.
        const Vector2 centre = (Vector2{i % Columns, i / Columns} + 0.5f) * Cell;
        atlas.Stamp(glyph,
                    {centre.x - width / 2, centre.y - InkMiddle(glyph), width, static_cast<float>(glyph.height)});
    }
    return atlas.ToTexture(TextureSettings::Mipmapped());
}

// Paints the face and builds the mesh once, then returns a function that only attaches them, so
// each root it is called on draws the same mesh and materials. The atlas is loaded here, so its
// key must be registered before a plate is prepared.
ObjectBuilder PreparePlate(const PlateDesign& design, LicensePlateType type) {
    const Rect band{0, 0, 62, 116};
    const MaterialPtr material = Material::Create("license_plate");
    // The frame comes last, so that it also runs over the outer edge of the band.
    material->SetMainTexture(TexturePainter(512, 116, design.face)
                                 .Box(band, design.band)
                                 .StampFitted(Lettering(design.countryCode, 32), {8, 8, 48, 50})
                                 .Polygon(Star({32, 80}, 17, 8, 0.6f), Colors::White)
                                 .Frame({0, 0, 512, 116}, 5, design.ink)
                                 .ToTexture(TextureSettings::Mipmapped()));
    material->SetTexture("_GlyphAtlas", Catalogue::Load<Texture>(GlyphAtlasKey));
    material->SetColor("_InkColor", design.ink);

    const Vector2 half = (type == LicensePlateType::LargePlate ? LargePlateSize : SmallPlateSize) / 2.f;
    MeshBuilder plate;
    plate.Quad({-half.x, -half.y, 0}, {-half.x, half.y, 0}, {half.x, half.y, 0}, {half.x, -half.y, 0});
    // The holder is 8 mm wider than the face on each side and begins 1 mm behind it, at 0.021 -
    // 0.02, so that the two surfaces do not flicker through each other. Its slot 1 matches the
    // second material given to AddMesh below.
    plate.SetSlot(1).Box({0, 0, 0.021f}, {2 * half.x + 0.016f, 2 * half.y + 0.016f, 0.04f});
    return [mesh = plate.Build("Plate"), material,
            holder = Materials::Lit({.color = Color::Hex(0x16171A)})](SceneObject& root) {
        root.AddComponent<LicensePlateVisualController>()->licensePlateRenderers = {
            AddMesh(root, mesh, {material, holder})};
    };
}

}  // namespace

void RegisterCarPictures() {
    // The star stands for the rest of the key, which the painter receives whole and splits into
    // its words.
    const auto family = [](const char* prefix) { return std::string(prefix) + "*"; };
    Catalogue::RegisterAsset<Texture>(CarKeys::PoliceLivery, PaintPoliceLivery);
    Catalogue::RegisterAsset<Texture>(family(CarKeys::Stripes), PaintStripes);
    Catalogue::RegisterAsset<Sprite>(family(CarKeys::Preview), LoadCarPreview, Catalogue::Thread::Worker);
    Catalogue::RegisterAsset<Sprite>(family(CarKeys::MakerIcon), PaintMakerIcon);
    Catalogue::RegisterAsset<Sprite>(family(CarKeys::PaintSample), PaintSample);
    Catalogue::RegisterAsset<Sprite>(family(CarKeys::RarityIcon), PaintRarityIcon);
}

void RegisterLicensePlates() {
    Catalogue::RegisterAsset<Texture>(GlyphAtlasKey, PaintGlyphAtlas);
    // Filled with the key of each template as it is registered, so that a plate can be found by
    // country, category and type.
    decltype(LicensePlateContainer::licensePlates) blanks;
    for (const PlateDesign& design : LoadTuning<std::vector<PlateDesign>>("cars/plates.json")) {
        for (const LicensePlateType type : EnumValues<LicensePlateType>()) {
            const std::string key =
                CarKeys::Plate + design.countryCode + "/" + EnumName(design.category) + "/" + EnumName(type);
            blanks[design.countryCode][design.category].licensePlateTemplates[type] = key;
            // The design is captured by value, because the list it comes from is gone once the
            // loop ends, while the function may run much later.
            Catalogue::RegisterPreparedTemplate(
                key, [design, type](const std::string&) { return PreparePlate(design, type); },
                Catalogue::Thread::Main);
        }
    }
    DataAssets::Define<LicensePlateContainer>(
        [blanks](LicensePlateContainer& plates) { plates.licensePlates = blanks; });
}

}  // namespace NORV::Velkor
