// A police badge is a shield and a drifter's a tyre. Ranks add chevrons in bronze and silver, then stars in gold, and
// the top ranks grow wings. Shapes are laid out from -1 to 1, with y up.

#include "content/career/career_badges.h"

#include <numbers>

#include "gameplay/career/data/career_badge_data.h"
#include "gameplay/career/data/career_data.h"
#include "platform/base/text.h"
#include "platform/render/texture_painter.h"
#include "platform/scene/catalogue.h"

namespace NORV::Velkor {
namespace {

constexpr int BadgePixels = 256;
constexpr int RankCount = 10;
// Ranks 1 to 3, 4 to 6 and 7 to 9 share a metal each. Rank 10 stands above these groups and is
// treated apart in PaintInsignia.
constexpr int RanksPerMetal = 3;
constexpr float FullTurn = 2 * std::numbers::pi_v<float>;

using Outline = std::vector<Vector2>;

/// A vertical gradient.
struct Finish {
    Color top;
    Color bottom;
};

// Indexed by tier from the lowest up. PaintInsignia also takes the last one by its index, so the
// order matters.
constexpr Finish Metals[] = {{Color::Hex(0xF0B27E), Color::Hex(0x96552A)},
                             {Color::Hex(0xFAFCFF), Color::Hex(0x8E9BAE)},
                             {Color::Hex(0xFFE590), Color::Hex(0xE08A0C)}};
constexpr Finish PoliceEnamel{Color::Hex(0x3F8CFF), Color::Hex(0x12336F)};
constexpr Finish DrifterEnamel{Color::Hex(0xFF6A40), Color::Hex(0x8F200C)};
constexpr Finish Rubber{Color::Hex(0x4A5264), Color::Hex(0x1B202B)};
constexpr Finish Ivory{Color::Hex(0xFFFFFF), Color::Hex(0xDAD6CC)};

Outline Placed(Outline outline, Vector2 scale, Vector2 offset = {0, 0}) {
    // Scales before it moves, so the offset is in the units of the result. A negative x scale
    // mirrors the outline, which gives PaintWings its left side.
    for (Vector2& point : outline) point = point * scale + offset;
    return outline;
}

/// Goes once round from the top, taking its radius from `radii` in turn.
Outline Radial(int repeats, std::initializer_list<float> radii) {
    Outline outline;
    const int count = repeats * static_cast<int>(radii.size());
    for (int index = 0; index < count; ++index) {
        const float angle = FullTurn * static_cast<float>(index) / static_cast<float>(count);
        // Sine for x and cosine for y put the first point at the top. The radii repeat by index: a
        // star has 5 * 2 points, 36 degrees apart, with tips at even indices and notches at odd
        // ones.
        outline.push_back(Vector2(std::sin(angle), std::cos(angle)) * radii.begin()[index % radii.size()]);
    }
    return outline;
}

Outline Disc(float radius) {
    return Radial(64, {radius});
}

Outline Star(float radius) {
    return Radial(5, {radius, radius * 0.43f});
}

Outline Shield() {
    const Outline right = {{0, 0.92f},      {0.22f, 0.78f}, {0.46f, 0.71f},  {0.7f, 0.7f}, {0.7f, 0.05f},
                           {0.64f, -0.24f}, {0.5f, -0.5f},  {0.28f, -0.73f}, {0, -0.92f}};
    Outline outline = right;
    // Walks back up the right half and mirrors it. Both end points lie on the middle line and are
    // skipped, or they would appear twice: 9 points and 7 mirrored ones make 16.
    for (auto point = right.rbegin() + 1; point + 1 != right.rend(); ++point) outline.emplace_back(-point->x, point->y);
    return outline;
}

class BadgePainter {
public:
    void Fill(const Outline& outline, const Finish& finish) {
        // Each shape gets a layer of its own, because Shade recolours every pixel and would
        // otherwise repaint the shapes beneath.
        TexturePainter layer(BadgePixels, BadgePixels);
        layer.Polygon(Placed(outline, Vector2(BadgePixels / 2.0f), Vector2(BadgePixels / 2.0f)), Color{1, 1, 1, 1});
        layer.Shade([&](Vector2 uv, Color present) {
            // The gradient spans the whole badge, not the shape, so a small mark in the middle
            // shows only the middle of its finish. The alpha of the white polygon is kept as the
            // mask.
            Color shade = Lerp(finish.bottom, finish.top, uv.y);
            shade.a = present.a;
            return shade;
        });
        m_Painter.Stamp(layer.Pixels(), {0, 0, BadgePixels, BadgePixels});
    }

    SpritePtr ToSprite() { return Sprite::Create(m_Painter.ToTexture(TextureSettings::Mipmapped())); }

private:
    // Gathers the fills in call order, so a later shape covers an earlier one.
    TexturePainter m_Painter{BadgePixels, BadgePixels};
};

void PaintWings(BadgePainter& badge, const Finish& metal, int featherCount) {
    const Outline feather = {{0.3f, 0.02f}, {0.98f, 0.2f}, {0.9f, 0}, {0.3f, -0.18f}};
    // Each further feather sits 0.24 lower and is 4.5% narrower. Four of them lie at 0.32, 0.08,
    // -0.16 and -0.4.
    for (int index = 0; index < featherCount; ++index) {
        const auto step = static_cast<float>(index);
        for (const float side : {-1.0f, 1.0f})
            badge.Fill(Placed(feather, {side * (1 - 0.045f * step), 1}, {0, 0.32f - 0.24f * step}), metal);
    }
}

void PaintBody(BadgePainter& badge, CareerType career, const Finish& metal) {
    if (career == CareerType::Police) {
        badge.Fill(Shield(), metal);
        badge.Fill(Placed(Shield(), Vector2(0.85f)), PoliceEnamel);
        return;
    }
    // Three points out and two in, 18 times over, make 90 points 4 degrees apart: the tyre's tread
    // blocks.
    badge.Fill(Radial(18, {0.8f, 0.8f, 0.8f, 0.74f, 0.74f}), Rubber);
    badge.Fill(Disc(0.66f), metal);
    badge.Fill(Disc(0.57f), DrifterEnamel);
}

void PaintInsignia(BadgePainter& badge, int rank) {
    const Outline chevron = {{0, 0.18f}, {0.34f, -0.02f},  {0.34f, -0.17f},
                             {0, 0.03f}, {-0.34f, -0.17f}, {-0.34f, -0.02f}};
    if (rank == RankCount) return badge.Fill(Star(0.5f), Metals[2]);

    // Counts 1, 2, 3 within each metal: rank 5 gives (5 - 1) % 3 + 1 = 2.
    const int marks = (rank - 1) % RanksPerMetal + 1;
    const bool isStarred = rank > 2 * RanksPerMetal;
    for (int index = 0; index < marks; ++index) {
        // Centres the row on zero: two marks lie at -0.5 and 0.5, three at -1, 0 and 1. Three
        // stars thus form a triangle, the middle one at 0.24 and the outer ones at -0.18.
        const float place = static_cast<float>(index) - static_cast<float>(marks - 1) / 2;
        const Outline star =
            marks == 1
                ? Star(0.38f)
                : Placed(Star(0.24f), Vector2(1),
                         {place * (marks == 2 ? 0.5f : 0.26f), marks == 2 ? 0 : 0.24f - 0.42f * std::abs(place)});
        badge.Fill(isStarred ? star : Placed(chevron, Vector2(1), {0, 0.02f + 0.23f * place}), Ivory);
    }
}

SpritePtr PaintBadge(CareerType career, int rank) {
    const int tier = (rank - 1) / RanksPerMetal;
    // Rank 10 has tier 3, one past the last metal, so it is held at gold; its wings still use the
    // full tier and get four feathers.
    const Finish& metal = Metals[std::min<int>(tier, std::size(Metals) - 1)];
    BadgePainter badge;
    // Wings go first, so that the body hides the feathers' inner ends.
    if (tier > 0) PaintWings(badge, metal, tier + 1);
    PaintBody(badge, career, metal);
    PaintInsignia(badge, rank);
    return badge.ToSprite();
}

std::string BadgeKey(CareerType career, int rank) {
    return fmt::format("{}_Rank_{}", EnumName(career), rank);
}

}  // namespace

SpritePtr PaintCareerBadge(CareerType career, int rank) {
    return PaintBadge(career, rank);
}

void RegisterCareerBadges() {
    OrderedMap<CareerType, std::vector<std::string>> badges;
    for (const CareerType career : {CareerType::Police, CareerType::Drifter}) {
        for (int rank = 1; rank <= RankCount; ++rank) {
            badges[career].push_back(BadgeKey(career, rank));
            // Only the recipe is registered here. The career and rank are captured by value, since
            // the callback outlives the loop.
            Catalogue::RegisterAsset<Sprite>(BadgeKey(career, rank),
                                             [=](const std::string&) { return PaintBadge(career, rank); });
        }
    }
    DataAssets::Define<CareerBadgeData>([badges](CareerBadgeData& data) { data.Initialize(badges); });
    DataAssets::Define<CareerData>([badges](CareerData& data) {
        // Keys were added in rising rank, so the last one is the top rank's badge, which doubles
        // as the career's icon.
        for (const auto& [career, keys] : badges) data.Value().careerIcons[career] = keys.back();
    });
}

}  // namespace NORV::Velkor
