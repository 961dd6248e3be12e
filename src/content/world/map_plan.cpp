/*
 * Builds the lasting description of one map and the art that its cells share. The constructor
 * loads the design, derives extent, roads and landscape from it, then lets the Furnish functions
 * fill the lists. MapPlan::Of hands the latest plan to callers on any thread, while wild plants
 * are worked out per area on request instead of being stored.
 */
#include "content/world/map_plan.h"

#include "content/world/world_textures.h"
#include "platform/base/noise.h"
#include "platform/base/random.h"
#include "platform/render/material.h"

namespace NORV::Velkor {
namespace {

/// From the edge of the map, the fine terrain still reaches as far as it is drawn.
constexpr float TerrainBeyondEdge = 450;

/// The ground is drawn after what stands on it, and each of its layers gives way to the one above.
MaterialPtr GroundLayer(std::string shader, int layer) {
    MaterialPtr material = Material::Create(std::move(shader));
    material->queue = layer;
    material->depthBias = 1.f - 2 * layer;
    return material;
}

struct Growth {
    Fixture kind;
    /// Metres between the places where one may stand.
    float spacing;
    float chanceNearRoads;
    float chanceOnDunes;
    float leastClearance;
};

constexpr Growth WildGrowth[] = {
    {Fixture::Grass, 8, 0.55f, 0.1f, 0.8f},   {Fixture::Stone, 16, 0.35f, 0.02f, 1.5f},
    {Fixture::Shrub, 16, 0.35f, 0.08f, 3},    {Fixture::Acacia, 64, 0.4f, 0.06f, 14},
    {Fixture::Boulder, 64, 0.16f, 0.05f, 18},
};

// The town counts as a square around the origin, widened by 12 m. A village or camp counts by its
// own area, without that margin, and other kinds of place do not count.
bool IsBuiltUp(const MapDesign& design, Vector2 point) {
    constexpr float Margin = 12;
    if (design.town && std::max(std::abs(point.x), std::abs(point.y)) < design.town->HalfSize() + Margin) return true;
    return std::ranges::any_of(design.places, [&](const PlaceDesign& place) {
        return (place.kind == PlaceKind::Village || place.kind == PlaceKind::Camp) && place.Area().Contains(point);
    });
}

}  // namespace

WorldArt::WorldArt()
    : sand(GroundLayer("world_sand", 2)),
      farSand(GroundLayer("world_sand", 3)),
      backdrop(Material::Create("world_backdrop")),
      asphalt(GroundLayer("world_asphalt", 1)),
      structure(Material::Create("world_structure")),
      foliage(Material::Create("world_foliage")),
      signs(Materials::Lit({.emission = {0.45f, 0.45f, 0.45f}})) {
    sand->SetTexture("_Ripples", PaintSandRipples());
    farSand->SetFloat("_Far", 1);
    backdrop->queue = farSand->queue + 1;
    asphalt->SetTexture("_Asphalt_Albedo", PaintAsphaltGrain());
    asphalt->SetTexture("_Wear", PaintAsphaltWear());
    structure->SetTexture("_Facades", PaintFacades());
    foliage->SetMainTexture(PaintFoliage());
    foliage->SetFloat("_Cutoff", 0.33f);
    foliage->twoSided = true;
    for (int kind = 0; kind < static_cast<int>(Fixture::Count); ++kind)
        fixtures.push_back(MakeFixtureModel(Fixture(kind)));
    for (int kind = 0; kind < static_cast<int>(Prop::Count); ++kind) props.push_back(MakePropModel(Prop(kind)));
}

std::shared_ptr<const MapPlan> MapPlan::Of(GameplayMapType map) {
    static std::mutex mutex;
    static std::shared_ptr<const MapPlan> latest;
    // The lock is held while a plan is built, so threads that ask for the same new map wait and
    // share one result. Nothing the constructor calls may therefore call Of. A replaced plan lives
    // on for whoever still holds it.
    const std::lock_guard lock(mutex);
    if (!latest || latest->type != map) latest = std::make_shared<MapPlan>(map);
    return latest;
}

// Members are initialized in the order the struct declares them, so design must stay ahead of
// extent, roads and landscape there. The extent is rounded up to whole cells: a half size of 1000
// gives 1450 / 512, rounded up to 3, so 1536.
MapPlan::MapPlan(GameplayMapType map)
    : type(map),
      design(MapDesign::Load(map)),
      extent(CeilToInt((design.halfSize + TerrainBeyondEdge) / CellSize) * CellSize),
      roads(design),
      landscape(design, roads, extent) {
    FurnishRoads(*this);
    FurnishPlaces(*this);
    if (design.town) FurnishTown(*this);
}

std::vector<Placed<Fixture>> MapPlan::WildGrowthIn(Rect area) const {
    std::vector<Placed<Fixture>> growth;
    for (const Growth& rule : WildGrowth) {
        const int seed = design.seed * 16 + static_cast<int>(rule.kind);
        // Both ends round alike and the upper one is left out, so areas that share an edge neither
        // repeat nor miss a place.
        const Vector2Int min(glm::round(area.Min() / rule.spacing)), max(glm::round(area.Max() / rule.spacing));
        for (int x = min.x; x < max.x; ++x) {
            for (int y = min.y; y < max.y; ++y) {
                // Each place has a generator of its own, so skipping one does not shift the
                // others, and neighbouring cells can be made in any order. Changing the order of
                // the draws below changes every map.
                RandomGenerator random(static_cast<uint64_t>(CellNoise(x, y, seed) * 1e9f));
                const Vector2 point = (Vector2(x, y) + Vector2{random.Value(), random.Value()}) * rule.spacing;
                if (!random.Chance(Lerp(rule.chanceNearRoads, rule.chanceOnDunes, landscape.Wildness(point)))) continue;
                if (IsBuiltUp(design, point) || roads.Clearance(point) < rule.leastClearance) continue;
                growth.push_back({rule.kind, point, random.Range(0.f, 360.f), random.Range(0.7f, 1.35f)});
            }
        }
    }
    return growth;
}

}  // namespace NORV::Velkor
