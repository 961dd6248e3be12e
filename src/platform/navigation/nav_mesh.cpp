/*
 * Bakes level triangles into a Detour navigation mesh and answers nearest-point and path queries
 * on it. Build runs Bake, where Recast turns the triangles into polygons by way of a voxel grid,
 * then Pack, which converts those for Detour, and then starts the query. Enabled surfaces stand in
 * one shared list, and the Navigation functions ask them in the order they were enabled. An agent
 * takes its corners from there and moves a step towards the first of them each frame.
 */
#include "platform/navigation/nav_mesh.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <mutex>

#include "platform/scene/data_asset.h"

namespace NORV {
namespace {

constexpr int MaxPathPolygons = 2048;
constexpr int MaxSearchNodes = 16384;

template <auto Free>
struct Deleter {
    void operator()(auto* object) const { Free(object); }
};
template <class T, auto Free>
using Owned = std::unique_ptr<T, Deleter<Free>>;

struct Surfaces final : DataAsset {
    std::vector<const NavMeshSurface*> enabled;
};

struct Polygons {
    Owned<rcPolyMesh, rcFreePolyMesh> mesh{rcAllocPolyMesh()};
    Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> detail{rcAllocPolyMeshDetail()};
};

// Positions must not be empty and must lie in memory as packed floats, since Recast reads them
// through a pointer to the first x.
bool Bake(std::span<const Vector3> positions, std::span<const uint32_t> indices, const NavMeshSettings& settings,
          Polygons& polygons) {
    // At the default cell of 0.15 m, 400 cells are 9 square metres and an edge of 80 cells is 12
    // m.
    constexpr int SmallestRegion = 8, MergedRegion = 400, LongestEdge = 80;  // cells
    constexpr float OutlineError = 1.3f, DetailSpacing = 6;
    // Headroom rounds up and climb rounds down, so that the grid never promises an agent more than
    // its settings: 1.8 m at 0.05 m a cell is 36 cells. Climb stays at least one cell, even where
    // cells are taller than maxClimb.
    const int height = CeilToInt(settings.agentHeight / settings.cellHeight);
    const int climb = std::max(1, FloorToInt(settings.maxClimb / settings.cellHeight));
    const float* vertices = &positions.front().x;
    const int vertexCount = static_cast<int>(positions.size()), triangleCount = static_cast<int>(indices.size() / 3);
    const std::vector<int> triangles(indices.begin(), indices.end());

    Vector3 low, high;
    int columns = 0, rows = 0;
    rcCalcBounds(vertices, vertexCount, &low.x, &high.x);
    // A perfectly flat floor has equal bounds in height, and would otherwise give a box with no
    // height.
    high.y += settings.agentHeight;
    rcCalcGridSize(&low.x, &high.x, settings.cellSize, &columns, &rows);

    rcContext context(false);
    const Owned<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
    if (!rcCreateHeightfield(&context, *solid, columns, rows, &low.x, &high.x, settings.cellSize, settings.cellHeight))
        return false;
    // Starts at zero, which means not walkable; the marking below only sets the triangles that are
    // flat enough.
    std::vector<unsigned char> areas(triangleCount);
    rcMarkWalkableTriangles(&context, settings.maxSlope, vertices, vertexCount, triangles.data(), triangleCount,
                            areas.data());
    if (!rcRasterizeTriangles(&context, vertices, vertexCount, triangles.data(), areas.data(), triangleCount, *solid,
                              climb))
        return false;
    // The order matters: this marks low obstacles, such as kerbs, as walkable, and could bring
    // back spans that the headroom filter had already ruled out.
    rcFilterLowHangingWalkableObstacles(&context, climb, *solid);
    rcFilterWalkableLowHeightSpans(&context, height, *solid);

    const Owned<rcCompactHeightfield, rcFreeCompactHeightfield> open(rcAllocCompactHeightfield());
    const Owned<rcContourSet, rcFreeContourSet> outlines(rcAllocContourSet());
    // Each stage reads what the one before it built, and the chain stops at the first failure.
    // Erosion takes the agent's radius off every border, 0.3 / 0.15 = 2 cells by default, so that
    // paths can treat the agent as a point.
    return rcBuildCompactHeightfield(&context, height, climb, *solid, *open) &&
           rcErodeWalkableArea(&context, CeilToInt(settings.agentRadius / settings.cellSize), *open) &&
           rcBuildDistanceField(&context, *open) && rcBuildRegions(&context, *open, 0, SmallestRegion, MergedRegion) &&
           rcBuildContours(&context, *open, OutlineError, LongestEdge, *outlines) &&
           rcBuildPolyMesh(&context, *outlines, DT_VERTS_PER_POLYGON, *polygons.mesh) &&
           rcBuildPolyMeshDetail(&context, *polygons.mesh, *open, settings.cellSize * DetailSpacing,
                                 settings.cellHeight, *polygons.detail);
}

// Detour copies the arrays into one block of its own, so the polygons may be freed afterwards.
bool Pack(const Polygons& polygons, const NavMeshSettings& settings, dtNavMesh& target) {
    const rcPolyMesh& mesh = *polygons.mesh;
    const rcPolyMeshDetail& detail = *polygons.detail;
    // Recast leaves the flags at zero, and the default dtQueryFilter passes only polygons with
    // some flag set: without this no query would find anything.
    std::fill_n(mesh.flags, mesh.npolys, 1);

    dtNavMeshCreateParams tile{};
    tile.verts = mesh.verts;
    tile.vertCount = mesh.nverts;
    tile.polys = mesh.polys;
    tile.polyAreas = mesh.areas;
    tile.polyFlags = mesh.flags;
    tile.polyCount = mesh.npolys;
    tile.nvp = mesh.nvp;
    tile.detailMeshes = detail.meshes;
    tile.detailVerts = detail.verts;
    tile.detailVertsCount = detail.nverts;
    tile.detailTris = detail.tris;
    tile.detailTriCount = detail.ntris;
    tile.walkableHeight = settings.agentHeight;
    tile.walkableRadius = settings.agentRadius;
    tile.walkableClimb = settings.maxClimb;
    rcVcopy(tile.bmin, mesh.bmin);
    rcVcopy(tile.bmax, mesh.bmax);
    tile.cs = mesh.cs;
    tile.ch = mesh.ch;
    tile.buildBvTree = true;

    unsigned char* bytes = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&tile, &bytes, &size)) return false;
    // On success the mesh owns the bytes and frees them; on failure they are still ours.
    if (dtStatusSucceed(target.init(bytes, size, DT_TILE_FREE_DATA))) return true;
    dtFree(bytes);
    return false;
}

// Height is ignored: from (0, 5, 0) to (3, 0, 4) is 5.
float GroundDistance(Vector3 from, Vector3 to) {
    return Length(Vector2(to.x - from.x, to.z - from.z));
}

}  // namespace

struct NavMesh::Data {
    /// The polygon, or 0.
    dtPolyRef Nearest(Vector3 point, float radius, Vector3& nearest) const {
        // Detour searches a box, whose corners lie further off than the radius: with a radius of
        // 2, up to about 3.46. Hence the distance check below. When nothing is found the polygon
        // stays 0, and `nearest` must not be used.
        const Vector3 extents(radius);
        dtPolyRef polygon = 0;
        query.findNearestPoly(&point.x, &extents.x, &filter, &polygon, &nearest.x);
        return Distance(point, nearest) <= radius ? polygon : 0;
    }

    // The query keeps a pointer to this mesh, so both must stay at one address for as long as they
    // live.
    dtNavMesh mesh;
    dtNavMeshQuery query;
    dtQueryFilter filter;
    /// A path search keeps its nodes in the query.
    std::mutex searching;
};

NavMesh::NavMesh() : m_Data(std::make_unique<Data>()) {}

NavMesh::~NavMesh() = default;

NavMeshPtr NavMesh::Build(std::span<const Vector3> positions, std::span<const uint32_t> indices,
                          const NavMeshSettings& settings) {
    // The constructor is private, out of reach of std::make_shared.
    NavMeshPtr built(new NavMesh);
    Data& data = *built->m_Data;
    Polygons polygons;
    if (!indices.empty() && Bake(positions, indices, settings, polygons) && Pack(polygons, settings, data.mesh) &&
        dtStatusSucceed(data.query.init(&data.mesh, MaxSearchNodes))) {
        return built;
    }
    Log::Error("No navigation mesh could be made of {} triangles.", indices.size() / 3);
    return nullptr;
}

std::optional<Vector3> NavMesh::SamplePosition(Vector3 point, float radius) const {
    Vector3 nearest;
    return m_Data->Nearest(point, radius, nearest) ? std::optional(nearest) : std::nullopt;
}

std::vector<Vector3> NavMesh::FindPath(Vector3 from, Vector3 to, float radius) const {
    Vector3 start, end;
    const dtPolyRef first = m_Data->Nearest(from, radius, start), last = m_Data->Nearest(to, radius, end);
    if (!first || !last) return {};

    // Nearest only reads the mesh, so it runs outside the lock.
    const std::lock_guard lock(m_Data->searching);
    std::vector<dtPolyRef> polygons(MaxPathPolygons);
    int polygonCount = 0, cornerCount = 0;
    // For a goal out of reach this gives the polygons towards the nearest one found, and
    // findStraightPath then pulls the end onto the last of them.
    m_Data->query.findPath(first, last, &start.x, &end.x, &m_Data->filter, polygons.data(), &polygonCount,
                           MaxPathPolygons);
    if (polygonCount == 0) return {};
    // A way turns at most once at each edge it crosses: 3 polygons share 2 edges, which with start
    // and end makes 4 corners, within the 5 allotted.
    std::vector<Vector3> corners(polygonCount + 2);
    m_Data->query.findStraightPath(&start.x, &end.x, polygons.data(), polygonCount, &corners.front().x, nullptr,
                                   nullptr, &cornerCount, static_cast<int>(corners.size()));
    corners.resize(cornerCount);
    return corners;
}

void NavMeshSurface::OnEnable() {
    DataAssets::Get<Surfaces>().enabled.push_back(this);
}

// The list does not own its surfaces, so one that is disabled has to take itself out.
void NavMeshSurface::OnDisable() {
    std::erase(DataAssets::Get<Surfaces>().enabled, this);
}

std::optional<Vector3> Navigation::SamplePosition(Vector3 point, float radius) {
    std::optional<Vector3> nearest;
    for (const NavMeshSurface* surface : DataAssets::Get<Surfaces>().enabled) {
        const auto found = surface->mesh ? surface->mesh->SamplePosition(point, radius) : std::nullopt;
        if (!found) continue;
        nearest = found;
        // Later surfaces must do at least as well: after a find 3 m away, only points within 3 m
        // still count.
        radius = Distance(point, *found);
    }
    return nearest;
}

// The first surface that gives any path wins, even if a later one has a shorter way. A path never
// crosses from one mesh to another.
std::vector<Vector3> Navigation::FindPath(Vector3 from, Vector3 to, float radius) {
    for (const NavMeshSurface* surface : DataAssets::Get<Surfaces>().enabled) {
        if (!surface->mesh) continue;
        if (std::vector<Vector3> path = surface->mesh->FindPath(from, to, radius); !path.empty()) return path;
    }
    return {};
}

bool NavMeshAgent::SetDestination(Vector3 destination) {
    // Starts from where the object really is, which may differ from nextPosition if its owner
    // moved it.
    nextPosition = Object().Position();
    m_Path = Navigation::FindPath(nextPosition, destination);
    isStopped = false;
    return !m_Path.empty();
}

// Sums the legs from nextPosition through each corner: 3 m to the first and 4 m on to the last
// give 7. Without a path it is 0.
float NavMeshAgent::RemainingDistance() const {
    float distance = 0;
    Vector3 from = nextPosition;
    for (const Vector3& corner : m_Path) distance += GroundDistance(std::exchange(from, corner), corner);
    return distance;
}

void NavMeshAgent::OnEnable() {
    nextPosition = Object().Position();
    m_Path.clear();
}

void NavMeshAgent::OnFrame() {
    // An empty path has a remaining distance of 0 and returns here, which is what makes
    // m_Path.front() valid below; stoppingDistance must therefore not be negative.
    if (isStopped || RemainingDistance() <= stoppingDistance) return;
    // A corner counts as passed from a radius away: an owner that moves the object itself never hits it exactly.
    while (m_Path.size() > 1 && GroundDistance(nextPosition, m_Path.front()) < radius) m_Path.erase(m_Path.begin());

    // The baked surface floats up to a cell above the floor, so small differences in height are not followed.
    constexpr float HeightTolerance = 0.15f;
    Vector3 way = m_Path.front() - nextPosition;
    if (std::abs(way.y) < HeightTolerance) way.y = 0;
    // The clamp keeps a step from passing the corner: at 1.4 m/s a frame of 0.02 s moves at most
    // 0.028 m.
    nextPosition += ClampLength(way, speed * Time::Delta());
    if (updatePosition) Object().SetPosition(nextPosition);
    // Turns about the vertical only, by at most 6 degrees in a frame of 0.02 s at the default 300
    // a second.
    if (updateRotation) {
        Object().SetRotation(
            RotateTowards(Object().Rotation(), LookRotation({way.x, 0, way.z}), angularSpeed * Time::Delta()));
    }
}

}  // namespace NORV
