/*
 * Registers, under string keys, what a map loads, and builds its main scene. RegisterMap ties
 * families of keys to prepare functions; the streamers set up in the main scene refer to cells by
 * the same keys, which are decoded back into a cell and its area. Preparing fetches the shared
 * plan and does the heavy work, and the returned builder attaches the results. HighwayLite streams
 * through AddSceneStreamer with its plants prepared up front, while other maps use
 * AddGridStreamer. Key format, cell size and the contents of a cell must therefore agree between
 * streamers and registrations.
 */
#include "content/world/map_scenes.h"

#include "car/data/car_basics.h"
#include "content/world/map_dynamics.h"
#include "content/world/map_pieces.h"
#include "content/world/minimap_picture.h"
#include "content/world/station_doors.h"
#include "content/world/station_prison.h"
#include "content/world/world_keys.h"
#include "content/world/world_textures.h"
#include "core/data/car_spawn_point_controller.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/physics/collider.h"
#include "platform/render/lighting.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"
#include "world/data/map_keys.h"
#include "world/data/road_finder_data.h"
#include "world/map/gameplay_map_helper.h"
#include "world/map/shadow_settings_helper.h"
#include "world/minimap/minimap_static_item.h"
#include "world/minimap/nav_path_helper.h"
#include "world/rendering/skybox_system.h"
#include "world/streaming/grid_streaming_helper.h"
#include "world/streaming/scene_streaming_helper.h"
#include "world/terrain/terrain_material_helper.h"

namespace NORV::Velkor {
namespace {

constexpr int PropCellSize = 256;
constexpr float LowestPoint = -15;
constexpr float HighestPoint = 130;
constexpr float SpawnHeight = 0.3f;
constexpr NavMeshSettings RoadNavigation{
    .cellSize = 3.5f, .cellHeight = 0.5f, .agentRadius = 0, .agentHeight = 2, .maxClimb = 0.5f};

/// The highway streams whole cells, the small one shows its plants by cell, and the town streams its many trees and
/// lamps apart from its many buildings, so that no one load is large.
bool HasFixturesInCells(GameplayMapType map) {
    return map == GameplayMapType::HighwayDefault;
}
// AddSceneStreamer, which this map uses, refers to no prop templates, so the props must come with
// the cell. On other maps AddGridStreamer refers to them separately, and adding them here as well
// would place them twice.
bool HasPropsInCells(GameplayMapType map) {
    return map == GameplayMapType::HighwayLite;
}

std::string Family(GameplayMapType map, std::string_view kind) {
    return fmt::format("{}/{}/", EnumName(map), kind);
}

std::string KeyOf(GameplayMapType map, std::string_view kind, CellId cell) {
    return fmt::format("{}{} {}", Family(map, kind), cell.x, cell.y);
}

std::string DynamicsKey(GameplayMapType map) {
    return Family(map, "Dynamics");
}

// Undoes KeyOf for any kind: from a key ending in "Cell/3 -2" it reads what follows the last slash
// and returns cell 3, -2. The size of the cell is not in the key, so the caller must know it.
CellId CellOf(const std::string& key) {
    CellId cell;
    std::istringstream(key.substr(key.rfind('/') + 1)) >> cell.x >> cell.y;
    return cell;
}

Rect AreaOf(CellId cell, float size = MapPlan::CellSize) {
    return {cell.x * size, cell.y * size, size, size};
}

/// The map's number, then the cell.
Hash128 SubSceneOf(GameplayMapType map, CellId cell) {
    return {uint32_t(map) + 1, uint32_t(cell.x), uint32_t(cell.y), 0};
}

// Reads the last 32 characters of the key as four words of eight hex digits, of which words 1 and
// 2 are the cell. SubSceneOf stores -1 as ffffffff, so each word is parsed as unsigned and then
// narrowed to int, which gives -1 again.
CellId CellOfSubScene(const std::string& key) {
    constexpr size_t Digits = 8;
    auto word = [&](size_t index) {
        return int(std::stoul(key.substr(key.size() - (4 - index) * Digits, Digits), nullptr, 16));
    };
    return {word(1), word(2)};
}

// The order of the result matters: PrepareMap and AddSceneStreamer both walk it to pair cells with
// their plants.
std::vector<CellId> CellsOf(const MapPlan& plan) {
    const int half = plan.extent / MapPlan::CellSize;
    std::vector<CellId> cells = GridUtility::GetAdjacentCells({}, half);
    // A cell at +half would begin where the map ends. With an extent of 1536, half is 3, and the
    // last cell kept is 2, which covers 1024 to 1536.
    std::erase_if(cells, [&](CellId cell) { return cell.x == half || cell.y == half; });
    return cells;
}

SceneBuilder SceneOf(std::vector<std::pair<std::string, ObjectBuilder>> parts) {
    return [parts = std::move(parts)](Scene& scene) {
        for (const auto& [name, build] : parts) build(*scene.CreateObject(name));
    };
}

SceneBuilder PrepareCell(GameplayMapType map, CellId cell) {
    const MapPlanPtr plan = MapPlan::Of(map);
    const Rect area = AreaOf(cell);
    std::vector<std::pair<std::string, ObjectBuilder>> parts = {{"Terrain", PrepareTerrain(plan, area)},
                                                                {"Structures", PrepareStructures(plan, area)}};
    if (HasFixturesInCells(map)) parts.emplace_back("Fixtures", PrepareFixtures(plan, area));
    if (HasPropsInCells(map)) parts.emplace_back("Props", PrepareProps(plan, area));
    return SceneOf(std::move(parts));
}

void AddGridStreamer(Scene& scene, const MapPlan& plan) {
    const Ref<GridStreamingHelper> streamer = scene.Add<GridStreamingHelper>();
    streamer->streamingConfigData->ClearAll();
    SceneStreamingData& data = streamer->streamingConfigData->sceneStreamingData;
    data.streamableTypeSizes[StreamableType::EntitySceneStreaming] = MapPlan::CellSize;
    data.streamableTypeSizes[StreamableType::PrefabStreaming] = PropCellSize;
    // Only cells that hold a prop get an entry, and further props in the same cell just write the
    // same key again.
    for (const Placed<Prop>& prop : plan.props) {
        const CellId cell = GridUtility::GetGridCell(AtHeight(prop.position), PropCellSize);
        data.prefabReferences[cell] = KeyOf(plan.type, "Props", cell);
    }
    auto& systems = streamer->streamingSystems;
    if (HasFixturesInCells(plan.type)) {
        for (const CellId cell : CellsOf(plan)) data.sceneReferences[cell] = KeyOf(plan.type, "Cell", cell);
        systems.push_back(std::make_unique<AddressableSceneStreamingSystem>());
    } else {
        // Each cell is split into two loads: the normal scene leads to PrepareCell, the sub-scene
        // to the fixtures alone. Without either entry, that half of the cell would be missing.
        for (const CellId cell : CellsOf(plan)) {
            data.normalSceneReferences[cell] = KeyOf(plan.type, "Cell", cell);
            data.entitySceneReferences[cell] = SubSceneOf(plan.type, cell);
        }
        systems.push_back(std::make_unique<NormalSceneStreamingSystem>());
        systems.push_back(std::make_unique<EntitySceneStreamingSystem>());
    }
    systems.push_back(std::make_unique<ResourcePrefabStreamingSystem>());
}

/// `vegetation` holds one builder for each of CellsOf(plan).
void AddSceneStreamer(Scene& scene, const MapPlan& plan, const std::vector<ObjectBuilder>& vegetation) {
    const Ref<VegetationScenesConfig> plants = scene.Add<VegetationScenesConfig>();
    const Ref<SceneStreamingHelper> streamer = scene.Add<SceneStreamingHelper>();
    streamer->sceneSize = Vector2Int(2 * plan.extent);
    streamer->cellSize = MapPlan::CellSize;
    streamer->negativePreventionAddition = Vector2Int(plan.extent);
    streamer->vegetationScenesConfig = plants;
    // Entries are filed under indices that start at zero. With an extent of 1536 the shift is 3,
    // so cells -3 to 2 become 0 to 5. The key keeps the unshifted cell, because PrepareCell
    // derives the area from it.
    const int shift = plan.extent / MapPlan::CellSize;
    auto builder = vegetation.begin();
    for (const CellId cell : CellsOf(plan)) {
        const CellId shifted{cell.x + shift, cell.y + shift};
        streamer->sceneReferences[shifted] = KeyOf(plan.type, "Cell", cell);
        plants->scenesConfig[shifted] = plants->Object().CreateChild("Vegetation", *builder++, false);
    }
}

void AddAir(Scene& scene, const MapPlan& plan, const MeshPtr& mountains) {
    const Ref<SceneLighting> lighting = scene.Add<SceneLighting>();
    lighting->Object().AddComponent<ShadowSettingsHelper>()->mainLight = lighting;
    if (plan.design.town) {
        // A higher sun reaches down into the streets, and the walls warm their shade.
        lighting->settings.sunElevation = 38;
        lighting->settings.sunHeading = 215;
        lighting->settings.sunIntensity = 1.45f;
        lighting->settings.ambientSky = {0.7f, 0.71f, 0.77f};
        lighting->settings.ambientGround = {0.68f, 0.6f, 0.5f};
    }

    const Ref<MeshRenderer> backdrop = AddMesh(scene.Add<SkyboxSystem>()->Object(), mountains, plan.art.backdrop);
    backdrop->castShadows = backdrop->receiveShadows = false;
}

void AddGroundKinds(Scene& scene, const MapPlan& plan) {
    const Ref<TerrainMaterialManager> terrain = scene.Add<TerrainMaterialManager>();
    terrain->meshTerrain = {plan.art.sand};
    // One texel for each terrain step across the full width of the map, then one division for each
    // cell: at an extent of 1536, 3072 / 512 gives 6.
    terrain->controlTextureDimension = RoundToInt(2 * plan.extent / Landscape::Spacing);
    terrain->controlTextureCellDivision = 2 * plan.extent / MapPlan::CellSize;
    terrain->controlTextureBounds = {{{}, Vector3(plan.extent)}};
    // The position in this list is the ground id, so the list is emptied first: 0 becomes hard
    // sand, 1 sand and 2 gravel.
    terrain->physicsMaterialIdMapping.clear();
    // In the order of GroundId.
    for (const SurfaceType surface : {SurfaceType::SandHard, SurfaceType::Sand, SurfaceType::Gravel}) {
        terrain->physicsMaterialIdMapping.push_back(static_cast<int>(surface));
    }
}

const char* IconOf(PlaceKind kind) {
    switch (kind) {
        case PlaceKind::DriftSquare:
            return "local_fire_department";
        case PlaceKind::FuelStation:
            return "local_gas_station";
        case PlaceKind::Village:
            return "holiday_village";
        case PlaceKind::Tunnel:
            return "subway";
        default:
            return "night_shelter";
    }
}

void AddPlaces(Scene& scene, const MapPlan& plan) {
    const Ref<SceneObject> places = scene.CreateObject("Places");
    for (const PlaceDesign& place : plan.design.places) {
        if (place.id.empty()) continue;
        const Ref<SceneObject> object = places->CreateChild(place.id);
        object->SetLocalPose(AtHeight(place.center), Euler(0, place.heading, 0));
        if (place.kind == PlaceKind::Tunnel) {
            object->SetTag("Tunnel");
            object->AddComponent<BoxCollider>(Vector3(2 * Road::HalfWidthOf(3), 16, place.size.y))->SetTrigger(true);
        }
        if (place.id == DrifterHideoutItemId) {
            // The game servers know the same square, and take a drifter's hiding only inside it.
            object->SetTag(DrifterHideoutTag);
            object->AddComponent<BoxCollider>(Vector3(place.size.x, 16, place.size.y))->SetTrigger(true);
        }
        if (place.id == PoliceStationPlaceId) {
            AddStationDoors(*object, place.size, plan.art);
            AddStationPrison(*object, place.size, plan.art);
        }
        // A plain site stays off the minimap. The hideout is the exception, and also the one item
        // that can clamp and sets its navigation path by itself.
        if (place.kind == PlaceKind::Site && place.id != DrifterHideoutItemId) continue;
        MiniMapItem& item = *object->AddComponent<MiniMapStaticItem>()->miniMapItemData;
        item.itemType = MiniMapItemType::StaticMapLocation;
        item.itemId = place.id;
        item.itemPrefab = PlaceIconKey(IconOf(place.kind));
        item.canClamp = item.autoSetNavigationPath = place.id == DrifterHideoutItemId;
    }
}

void AddMapHelper(Scene& scene, const MapPlan& plan) {
    const Ref<CarSpawnPointController> spawns = scene.Add<CarSpawnPointController>();
    auto addPoints = [&](const std::vector<Vector3>& points, std::vector<Ref<SceneObject>>& list) {
        for (const Vector3& point : points) {
            // The z of a spawn is its heading, not a height: {100, 50, 90} puts the point at 100,
            // 50 on the plan, 0.3 up, turned by 90 degrees.
            list.emplace_back(spawns->Object().CreateChild("SpawnPoint"))
                ->SetLocalPose(AtHeight(point, SpawnHeight), Euler(0, point.z, 0));
        }
    };
    addPoints(plan.design.spawns, spawns->opponentCarTransforms);
    addPoints(plan.design.policeSpawns, spawns->policeCarTransforms);
    // The player shares the first opponent point, so the design must list at least one spawn.
    spawns->playerCarTransform = spawns->opponentCarTransforms.front();

    const Ref<GameplayMapHelper> helper = scene.Add<GameplayMapHelper>();
    helper->lowestPointOfMap = LowestPoint;
    helper->highestPointOfMap = HighestPoint;
    helper->carSpawnPointController = spawns;
    helper->cameraFollowTarget = scene.Add<FollowTarget>();
    helper->cameraFollowTarget->followConfigs = {
        {Instantiate(WorldKeys::BlownSand, helper->ObjectRef()), Vector3(1), {0, 1, 0}}};
    helper->runTimeDynamicsPrefabPath = DynamicsKey(plan.type);

    // The parameter is only a reference, so the closure takes a shared pointer of its own, which
    // keeps the plan alive even after MapPlan::Of has moved on to another map.
    const auto nearestLane = [plan = MapPlan::Of(plan.type)](Vector3 near, float heading) {
        const Vector2 facing(std::sin(heading * DegToRad), std::cos(heading * DegToRad));
        const std::optional<RoadPoint> lane = plan->roads.NearestLane(OnGround(near), facing);
        return lane ? std::optional<RoadPlacement>({AtHeight(lane->position), lane->Heading()}) : std::nullopt;
    };
    Asset<RoadFinderData>()->nearestLane = {helper, nearestLane};
}

/// The navigation mesh takes a moment to bake, which the start of play need not wait for.
void AddNavigation(Scene& scene, const MeshPtr& paving) {
    const Ref<NavMeshSurface> surface = scene.Add<NavMeshSurface>();
    // The job and the step that follows it are separate closures, so they pass the result through
    // this shared holder.
    const auto baked = std::make_shared<NavMeshPtr>();
    Jobs::Run([=] { *baked = NavMesh::Build(paving->positions, paving->AllIndices(), RoadNavigation); },
              {surface, [=] { surface->mesh = *baked; }});
    scene.Add<NavPathHelper>()->markerObject = WorldKeys::RouteMarker;
}

SceneBuilder PrepareMap(GameplayMapType map) {
    const MapPlanPtr plan = MapPlan::Of(map);
    const MeshPtr paving = plan->roads.BuildMesh();
    std::vector<ObjectBuilder> vegetation;
    // The list doubles as the switch at the end of the builder: once filled, it selects
    // AddSceneStreamer.
    if (map == GameplayMapType::HighwayLite) {
        for (const CellId cell : CellsOf(*plan)) vegetation.push_back(PrepareFixtures(plan, AreaOf(cell)));
    }
    // The capture initializers run now, during preparation, so backbone and mountains are ready
    // before the scene is built. The captured plan stays alive as long as the builder does.
    return [=, backbone = PrepareBackbone(plan, paving), mountains = plan->landscape.BuildBackdrop()](Scene& scene) {
        // The material belongs to the plan, which may serve several scenes in turn, so the picture
        // is painted only the first time.
        if (!plan->art.signs->MainTexture()) {
            plan->art.signs->SetMainTexture(PaintSigns());
            plan->art.signs->SetTexture("_EmissionMap", plan->art.signs->MainTexture());
        }
        backbone(*scene.CreateObject("Backbone"));
        AddAir(scene, *plan, mountains);
        AddGroundKinds(scene, *plan);
        AddPlaces(scene, *plan);
        AddNavigation(scene, paving);
        AddMapHelper(scene, *plan);
        vegetation.empty() ? AddGridStreamer(scene, *plan) : AddSceneStreamer(scene, *plan, vegetation);
    };
}

}  // namespace

void RegisterMap(GameplayMapType map) {
    Catalogue::RegisterPreparedScene(std::string(EnumName(map)), [map](const std::string&) { return PrepareMap(map); });
    Catalogue::RegisterPreparedScene(Family(map, "Cell") + "*",
                                     [map](const std::string& key) { return PrepareCell(map, CellOf(key)); });
    Catalogue::RegisterPreparedTemplate(Family(map, "Props") + "*", [map](const std::string& key) {
        // The size must be the one AddGridStreamer used for the key: prop cell 3, 1 starts at 768,
        // 256, whereas the default size would put it at 1536, 512.
        return PrepareProps(MapPlan::Of(map), AreaOf(CellOf(key), PropCellSize));
    });
    const std::string subScene = SubSceneKey(SubSceneOf(map, {}));
    // Cutting 24 digits drops the three words after the map's number, so one pattern covers the
    // cells of this map and no other. Which cell went into the key above makes no difference.
    Catalogue::RegisterPreparedScene(subScene.substr(0, subScene.size() - 24) + "*", [map](const std::string& key) {
        return SceneOf({{"Fixtures", PrepareFixtures(MapPlan::Of(map), AreaOf(CellOfSubScene(key)))}});
    });
    Catalogue::RegisterTemplate(DynamicsKey(map), [map](SceneObject& object) { BuildMapDynamics(object, map); });
    Catalogue::RegisterAsset<Sprite>(
        MinimapKey(map), [map](const std::string&) { return PaintMinimap(*MapPlan::Of(map)); },
        Catalogue::Thread::Worker);
}

}  // namespace NORV::Velkor
