#include "content/world/world_content.h"

#include "content/world/car_effects.h"
#include "content/world/drift_show.h"
#include "content/world/flying_things.h"
#include "content/world/map_dynamics.h"
#include "content/world/map_scenes.h"
#include "content/world/world_keys.h"
#include "platform/particles/particle_system.h"
#include "platform/render/mesh_builder.h"
#include "world/data/drone_data.h"
#include "world/minimap/minimap_static_item.h"

namespace NORV::Velkor {
namespace {

/// A column of light that fades upwards, seen from far off.
ObjectBuilder PrepareRouteBeam(const std::string&) {
    constexpr float Height = 90;
    MeshBuilder beam;
    MeshData& data = beam.Lathe(std::array<Vector2, 2>{{{2.5f, 0}, {1.5f, Height}}}, 16).Data();
    for (size_t i = 0; i < data.positions.size(); ++i)
        data.colors[i] = ToColor32(Color::Hex(0xFFB020, data.positions[i].y > 0 ? 0 : 0.45f));
    return [mesh = beam.Build("RouteBeam"), material = Materials::Flat()](SceneObject& object) {
        AddMesh(object, mesh, material);
    };
}

void BuildRouteMarker(SceneObject& object) {
    Instantiate(WorldKeys::RouteBeam, &object);
    const Ref<MiniMapStaticItem> marker = object.AddComponent<MiniMapStaticItem>();
    marker->raiseOnGameStateChanged = false;
    marker->miniMapItemData->itemType = MiniMapItemType::StaticMapLocation;
    marker->miniMapItemData->layerType = MiniMapLayerType::High;
    marker->miniMapItemData->canClamp = true;
}

/// Grains that the wind carries past the camera, which this follows.
void BuildBlownSand(SceneObject& object) {
    const Ref<SceneObject> ahead = object.CreateChild("Grains");
    ahead->SetLocalPosition({0, 0, 22});
    ahead->AddComponent<ParticleSystem>()->settings = {.maxParticles = 60,
                                                       .lifetime = {1.5f, 2.5f},
                                                       .speed = 0,
                                                       .size = {0.03f, 0.06f},
                                                       .color = {1, 0.88f, 0.66f, 0.6f},
                                                       .rateOverTime = 25,
                                                       .shape = EmitterShape::Box,
                                                       .shapeScale = {30, 4, 34},
                                                       .velocityMin = {2, -0.3f, 1},
                                                       .velocityMax = {5, 0.4f, 3},
                                                       .fadeIn = 0.3f,
                                                       .stretch = 0.03f};
}

}  // namespace

void RegisterWorldContent() {
    for (const GameplayMapType map :
         {GameplayMapType::HighwayDefault, GameplayMapType::HighwayLite, GameplayMapType::CityMap})
        RegisterMap(map);
    RegisterCarEffects();
    Catalogue::RegisterTemplate(DroneDataConfig().droneAssetReference.key, BuildDrone);
    Catalogue::RegisterPreparedTemplate(WorldKeys::DriftShow, PrepareDriftShow);
    Catalogue::RegisterTemplate(WorldKeys::OrangeFlag, PrepareFlag(Color::Hex(0xFF5A36)));
    Catalogue::RegisterTemplate(WorldKeys::YellowFlag, PrepareFlag(Color::Hex(0xFFB020)));
    Catalogue::RegisterPreparedTemplate(WorldKeys::RouteBeam, PrepareRouteBeam);
    Catalogue::RegisterTemplate(WorldKeys::RouteMarker, BuildRouteMarker);
    Catalogue::RegisterTemplate(WorldKeys::BlownSand, BuildBlownSand);
}

}  // namespace NORV::Velkor
