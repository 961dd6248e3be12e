/*
 * Paints a map plan into a sprite, from the ground up: relief, the town's built-up area, unpaved
 * places, roads, then paved squares, so that later layers cover earlier ones. Positions are in
 * metres from the middle of the map, and one function in PaintMinimap turns them into pixels for
 * all the layers above the relief.
 */
#include "content/world/minimap_picture.h"

#include "platform/render/texture_painter.h"

namespace NORV::Velkor {
namespace {

constexpr float MetresPerPixel = 2.4f;
constexpr float Margin = 100;
/// The relief is worked out for blocks of this many pixels.
constexpr int ReliefStep = 4;

constexpr Color Desert = Color::Hex(0x2B2A2A);
constexpr Color SunlitDune = Color::Hex(0x463D31);
constexpr Color MainRoad = Color::Hex(0xC9CED8);
constexpr Color SideRoad = Color::Hex(0x8892A3);
constexpr Color BuiltUp = Color::Hex(0x39404E);

Color ColorOf(PlaceKind kind) {
    switch (kind) {
        case PlaceKind::DriftSquare:
            return Color::Hex(0xA8583C);
        case PlaceKind::Roundabout:
            return MainRoad;
        case PlaceKind::Oasis:
        case PlaceKind::Park:
            return Color::Hex(0x2F4D3A);
        case PlaceKind::Mesa:
        case PlaceKind::Tunnel:
            return Color::Hex(0x574334);
        case PlaceKind::FuelStation:
        case PlaceKind::CarPark:
        case PlaceKind::Site:
            return Color::Hex(0x667082);
        default:
            return Color::Hex(0x474F5F);
    }
}

Bitmap Relief(const Landscape& landscape, int side, float reach) {
    return TexturePainter(side / ReliefStep, side / ReliefStep)
        .Shade([&](Vector2 uv, Color) {
            const Vector2 point = (uv * 2.f - 1.f) * reach;
            const float rise = landscape.Height(point + 6.f) - landscape.Height(point);
            return Lerp(Desert, SunlitDune, 0.3f + rise * 0.16f);
        })
        .Finish()
        .Smoothed(side, side);
}

}  // namespace

SpritePtr PaintMinimap(const MapPlan& plan) {
    // With a half size of 1100 m this gives 2 * 1200 / 2.4 = 1000 pixels.
    const int side = RoundToInt(2 * (plan.design.halfSize + Margin) / MetresPerPixel);
    auto toPixels = [&](Vector2 point) { return point / MetresPerPixel + side / 2.f; };
    // The reach comes from the rounded side, so the relief keeps the exact scale of toPixels.
    TexturePainter picture(Relief(plan.landscape, side, side * MetresPerPixel / 2));
    auto paint = [&](Rect area, Color color, float radius) {
        picture.Box(Rect::FromCorners(toPixels(area.Min()), toPixels(area.Max())), color, radius / MetresPerPixel);
    };

    if (const auto& town = plan.design.town)
        paint(Rect::FromCorners(Vector2(-town->HalfSize()), Vector2(town->HalfSize())), BuiltUp, 0);
    for (const PlaceDesign& place : plan.design.places) {
        const bool isNatural =
            place.kind == PlaceKind::Mesa || place.kind == PlaceKind::Oasis || place.kind == PlaceKind::Camp;
        // Paved places wait until the roads are drawn, or the roads would run over them.
        if (!place.IsPaved()) paint(place.Area(), ColorOf(place.kind), isNatural ? Length(place.size) : 20);
    }
    // Side roads go first, so main roads stay unbroken where they cross.
    for (const bool isMain : {false, true}) {
        for (const Road& road : plan.roads.Roads()) {
            if ((road.design.lanes >= 3) != isMain) continue;
            constexpr float PieceLength = 24;
            for (float distance = 0; distance < road.Length(); distance += PieceLength) {
                // The last piece may reach past the end, where At clamps on an open road and wraps
                // round on a closed one.
                picture.Line(toPixels(road.At(distance).position), toPixels(road.At(distance + PieceLength).position),
                             2 * road.HalfWidth() / MetresPerPixel, isMain ? MainRoad : SideRoad);
            }
        }
    }
    for (const PlaceDesign& square : plan.roads.Squares()) {
        paint(square.Area(), ColorOf(square.kind), square.CornerRadius());
        if (square.kind == PlaceKind::Roundabout)
            picture.Circle(toPixels(square.center), square.size.x * 0.2f / MetresPerPixel, ColorOf(PlaceKind::Park));
    }
    return Sprite::Create(picture.ToTexture(TextureSettings::Mipmapped().OnCardOnly()), {0.5f, 0.5f},
                          1 / MetresPerPixel);
}

}  // namespace NORV::Velkor
