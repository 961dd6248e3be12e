/*
 * Derives terrain height, ground kind and colour from one precomputed grid, and turns them into
 * meshes. The constructor stamps the roads, the places other than mesas and the town into m_Field,
 * which then holds the distance to the nearest level ground. Everything after that only reads:
 * noise makes the dunes, the distance fades them out towards the roads, and BuildGrid samples one
 * of two height functions for near or distant tiles.
 */
#include "content/world/landscape.h"

#include "platform/base/noise.h"
#include "platform/render/mesh_builder.h"

namespace NORV::Velkor {
namespace {

constexpr float FieldSpacing = 16;
// The largest distance that the grid records; points farther off keep this value. Both height
// fades have to end below it, as they do at 85 and at 170 - 30 = 140, or the dunes would never
// reach full height.
constexpr float FieldReach = 170;
/// Wider than a terrain triangle's diagonal, so that no slope reaches a road.
constexpr float VergeWidth = 15;
constexpr float DunesFullFrom = 85;
constexpr float CoarseSpacing = 64;
constexpr float CoarseVergeWidth = 50;
/// Metres across the sub-meshes of each kind of terrain.
constexpr float FineSectionSize = 64;
constexpr float CoarseSectionSize = 256;

constexpr float DuneLength = 105;
/// The share of a dune that is its gentle, windward side.
constexpr float WindwardShare = 0.66f;
constexpr Vector2 Wind{0.83f, 0.56f};
constexpr float RimHeight = 42;

constexpr Color VergeColor = Color::Hex(0xBFA27E);
constexpr Color PaleSand = Color::Hex(0xCDA676);
constexpr Color RedSand = Color::Hex(0xC99060);

struct MountainRing {
    float radius;
    float height;
    /// How much of its own colour is left after the haze.
    float clearness;
    /// 0 for peaks, 1 for table mountains.
    float flatness;
};

constexpr MountainRing MountainRings[] = {{12000, 1250, 0.16f, 0}, {8000, 520, 0.3f, 1}};

float Noise(Vector2 point, float size) {
    return PerlinNoise(point.x / size, point.y / size);
}

/// Nowhere steeper than a cliff, and facing the middle.
void AddMountainRing(MeshBuilder& mesh, const MountainRing& ring, Vector2 noiseOffset) {
    constexpr int Segments = 200;
    constexpr Color Rock = Color::Hex(0xB07A55);
    MeshBuilder range;
    // Goes one step past the last segment, so that the final column meets the first. The noise is
    // sampled on a circle and step % Segments repeats the first spur, which closes the ring
    // without a jump.
    for (int step = 0; step <= Segments; ++step) {
        const Vector2 outwards(std::sin(2 * Pi * step / Segments), std::cos(2 * Pi * step / Segments));
        const Vector2 at = outwards * 5.f + noiseOffset + ring.radius;
        const float peaks = glm::smoothstep(0.3f, 0.8f, FractalNoise(at.x, at.y, 4));
        // Flatness turns peaks into plateaus. Where peaks is 0.6, the flat ring stands at 520 *
        // 0.93 = 484 and the peaked one at 1250 * 0.6 = 750.
        const float height =
            ring.height * Lerp(peaks, glm::smoothstep(0.2f, 0.38f, peaks) * (0.75f + 0.3f * peaks), ring.flatness);
        const float spur = (CellNoise(step % Segments, int(ring.radius)) - 0.5f) * ring.radius * 0.03f;
        range.SetColor(Rock.WithAlpha(0)).AddVertex(AtHeight(outwards * (ring.radius * 0.8f), -ring.radius * 0.01f));
        range.SetColor(Rock.WithAlpha(ring.clearness * 0.8f))
            .AddVertex(AtHeight(outwards * (ring.radius * 0.97f + spur), height * 0.5f));
        const uint32_t top =
            range.SetColor(Rock.WithAlpha(ring.clearness)).AddVertex(AtHeight(outwards * (ring.radius + spur), height));
        if (step == 0) continue;
        // Each column adds foot, middle and top, so top - 3 is the previous column's top and top -
        // 5 its foot.
        range.AddQuad(top - 4, top - 3, top, top - 1);
        range.AddQuad(top - 5, top - 4, top - 1, top - 2);
    }
    mesh.Merge(range.SmoothNormals().Data());
}

}  // namespace

// The side of the grid is odd, which puts a point on the origin: an extent of 1000 gives 2 * 63 +
// 1 = 127. m_FieldSide has to stay declared before m_Field, whose size is computed from it.
Landscape::Landscape(const MapDesign& design, const RoadNetwork& roads, float extent)
    : m_HalfSize(design.halfSize),
      m_DuneHeight(design.duneHeight),
      m_NoiseOffset(design.seed * 731.f, design.seed * 417.f),
      m_FieldSide(2 * CeilToInt(extent / FieldSpacing) + 1),
      m_Field(size_t(m_FieldSide) * m_FieldSide, FieldReach) {
    for (const Road& road : roads.Roads()) {
        for (size_t i = 1; i < road.Line().size(); ++i) {
            const Vector2 from = road.Line()[i - 1], to = road.Line()[i];
            Level(Rect::FromCorners(glm::min(from, to) - road.HalfWidth(), glm::max(from, to) + road.HalfWidth()),
                  [&](Vector2 point) { return DistanceToSegment(point, from, to) - road.HalfWidth(); });
        }
    }
    auto levelArea = [&](Rect area) { Level(area, [&](Vector2 point) { return DistanceToBox(point, area); }); };
    for (const PlaceDesign& place : design.places) {
        // Mesas do not level the ground, so the dunes run right up to them.
        if (place.kind != PlaceKind::Mesa) levelArea(place.Area());
    }
    if (design.town) levelArea(Rect::FromCorners(Vector2(-design.town->HalfSize()), Vector2(design.town->HalfSize())));
}

// Keeps the smaller of the old and new distance, so areas may overlap and come in any order. Cells
// cut off by the rounding towards zero are out of reach anyway: for an area that begins at -40,
// -210 / 16 = -13.1 becomes -13, and cell -14 would be 184 metres away.
template <class DistanceFrom>
void Landscape::Level(Rect area, DistanceFrom distanceFrom) {
    const int middle = m_FieldSide / 2;
    const Vector2Int min = glm::max(Vector2Int((area.Min() - FieldReach) / FieldSpacing) + middle, 0);
    const Vector2Int max = glm::min(Vector2Int((area.Max() + FieldReach) / FieldSpacing) + middle, m_FieldSide - 1);
    for (int y = min.y; y <= max.y; ++y) {
        for (int x = min.x; x <= max.x; ++x) {
            float& nearest = m_Field[size_t(y) * m_FieldSide + x];
            nearest = std::min(nearest, distanceFrom(Vector2(x - middle, y - middle) * FieldSpacing));
        }
    }
}

float Landscape::DistanceFromLevelGround(Vector2 point) const {
    // The upper limit of m_FieldSide - 1.01 keeps the next column and row inside the array. Points
    // beyond the grid take the value at its edge.
    const Vector2 cell = glm::clamp(point / FieldSpacing + float(m_FieldSide / 2), 0.f, m_FieldSide - 1.01f);
    const Vector2 share = glm::fract(cell);
    const float* row = &m_Field[size_t(cell.y) * m_FieldSide + size_t(cell.x)];
    return Lerp(Lerp(row[0], row[1], share.x), Lerp(row[m_FieldSide], row[m_FieldSide + 1], share.x), share.y);
}

float Landscape::Wildness(Vector2 point) const {
    return glm::smoothstep(VergeWidth, DunesFullFrom, DistanceFromLevelGround(point));
}

float Landscape::OpenDesertHeight(Vector2 point, float duneShare) const {
    const Vector2 at = point + m_NoiseOffset;
    // Runs from 0 to 1 about every 105 metres downwind, while the noise bends the crest lines. The
    // sand climbs over the first 0.66 and drops over the other 0.34, so phases of 0.33 and 0.83
    // both give half a crest.
    const float phase = glm::fract(glm::dot(point, Wind) / DuneLength + 2.4f * Noise(at, 260) + 0.5f * Noise(at, 70));
    const float crest = glm::smoothstep(0.f, 1.f, std::min(phase / WindwardShare, (1 - phase) / (1 - WindwardShare)));
    const float dune =
        Lerp(0.5f, crest, duneShare) * Lerp(0.25f, 1.25f, glm::smoothstep(0.3f, 0.7f, Noise(at + 900.f, 170)));
    const float swell = 1.7f * glm::smoothstep(0.4f, 0.85f, Noise(at - 500.f, 420));
    // Metres past the square edge of the map. The rim starts 90 metres inside it and is full 110
    // metres outside; on the edge it is 42 * 0.43 = 18 metres high where the noise is 0.5. The
    // callers scale it by wildness, so a road still crosses it on the level.
    const float outwards = std::max(std::abs(point.x), std::abs(point.y)) - m_HalfSize;
    return (dune + swell) * m_DuneHeight +
           RimHeight * glm::smoothstep(-90.f, 110.f, outwards) * (0.6f + 0.8f * Noise(at, 310));
}

float Landscape::Height(Vector2 point) const {
    const float wildness = Wildness(point);
    return wildness > 0 ? LevelHeight + wildness * OpenDesertHeight(point, 1) : LevelHeight;
}

float Landscape::CoarseHeight(Vector2 point) const {
    const float wildness = glm::smoothstep(CoarseVergeWidth, FieldReach - 30, DistanceFromLevelGround(point));
    // Vertices 64 metres apart cannot follow crests about 105 metres apart, so the dunes are
    // pulled towards their mean height.
    return wildness > 0 ? wildness * OpenDesertHeight(point, 0.6f) : 0;
}

GroundId Landscape::GroundAt(Vector2 point) const {
    constexpr float GravelWidth = 4;
    // Has to come first, since these points have a wildness of 0 and would pass for hard sand,
    // which reaches out to about 40 metres.
    if (DistanceFromLevelGround(point) < GravelWidth) return GroundId::Gravel;
    return Wildness(point) < 0.3f ? GroundId::HardSand : GroundId::Sand;
}

Color Landscape::SandColor(Vector2 point) const {
    const Color dunes = Lerp(PaleSand, RedSand, glm::smoothstep(0.3f, 0.7f, Noise(point + m_NoiseOffset, 520)));
    const float wild = glm::smoothstep(2.f, 35.f, DistanceFromLevelGround(point));
    return Lerp(VergeColor.WithAlpha(0.1f), dunes, wild);
}

MeshPtr Landscape::BuildGrid(Rect area, float spacing, float (Landscape::*height)(Vector2) const,
                             float sectionSize) const {
    // One more row all round, for the normals at the edges.
    const int side = RoundToInt(area.width / spacing) + 3;
    // Index 1 lies on the edge of the area and index 0 one step outside. Heights depend on
    // position alone, so neighbouring tiles agree along their common edge.
    auto pointAt = [&](int x, int y) { return area.Min() + Vector2(x - 1, y - 1) * spacing; };
    std::vector<float> heights;
    for (int i = 0; i < side * side; ++i) heights.push_back((this->*height)(pointAt(i % side, i / side)));

    const bool isLevel = std::ranges::all_of(heights, [&](float each) { return each == heights.front(); });
    // A level tile gets two quads each way: with 16 steps, side is 19, stride 8 and row 3. The
    // number of steps has to be even, or the last vertices would stop short of the edge.
    const int stride = isLevel ? (side - 3) / 2 : 1;
    const uint32_t row = (side - 3) / stride + 1;
    // A level grid has too few quads to share out.
    const int sectionQuads = isLevel ? side : std::max(RoundToInt(sectionSize / spacing), 1);
    const int sectionsPerRow = CeilToInt(float(side - 3) / sectionQuads);
    MeshBuilder mesh;
    for (int y = 1; y < side - 1; y += stride) {
        for (int x = 1; x < side - 1; x += stride) {
            const float* here = &heights[y * side + x];
            // The slope is taken across both neighbours, two spacings apart, so the vector leans
            // away from the rising side.
            const Vector3 normal(here[-1] - here[1], 2 * spacing, here[-side] - here[side]);
            const uint32_t at =
                mesh.SetColor(SandColor(pointAt(x, y))).AddVertex(AtHeight(pointAt(x, y), *here), normal);
            // The diagonal runs along the crests.
            if (x > 1 && y > 1) {
                // Integer division sorts the quads into sections, row by row. A fine tile of 128
                // metres has 2 sections of 8 quads each way, so the quad that ends at x = 10, y =
                // 4 goes into slot 0 * 2 + 1 = 1.
                mesh.SetSlot((y - 2) / sectionQuads * sectionsPerRow + (x - 2) / sectionQuads);
                mesh.AddQuad(at - 1, at, at - row, at - row - 1);
            }
        }
    }
    mesh.Data().uv.clear();
    const MeshPtr terrain = mesh.Build("Terrain");
    terrain->bounds.Encapsulate(AtHeight(area.Center(), -1));  // the shader flattens it
    return terrain;
}

MeshPtr Landscape::BuildFineMesh(Rect area) const {
    return BuildGrid(area, Spacing, &Landscape::Height, FineSectionSize);
}

MeshPtr Landscape::BuildCoarseMesh(Rect area) const {
    return BuildGrid(area, CoarseSpacing, &Landscape::CoarseHeight, CoarseSectionSize);
}

MeshPtr Landscape::BuildBackdrop() const {
    // First a bowl of pure haze, which shows wherever the terrain ends below the horizon.
    MeshBuilder mesh;
    mesh.SetColor(Colors::Clear).Lathe(std::array{Vector2(9000, 0), Vector2(3000, -3000)}, 24).SetColor(Colors::White);
    for (const MountainRing& ring : MountainRings) AddMountainRing(mesh, ring, m_NoiseOffset / 100.f);
    return mesh.Build("Mountains");
}

}  // namespace NORV::Velkor
