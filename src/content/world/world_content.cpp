/*
 * Registers the maps and the templates of the world's effects in the catalogue under their keys.
 * The two builders here are handed over as functions and are not run during registration; each
 * fills in the SceneObject it is given with children and components. The remaining builders come
 * from the neighbouring headers, and the speed camera and the tutorial scenes are registered by
 * functions of their own.
 */
#include "content/world/world_content.h"

#include "car/driving/velkor_vehicle_camera.h"
#include "content/world/car_effects.h"
#include "content/world/drift_show.h"
#include "content/world/flying_things.h"
#include "content/world/map_dynamics.h"
#include "content/world/map_scenes.h"
#include "content/world/speed_camera.h"
#include "content/world/station_prison.h"
#include "content/world/tutorial_scenes.h"
#include "content/world/world_keys.h"
#include "platform/particles/particle_system.h"
#include "platform/render/line_renderer.h"
#include "world/data/drone_data.h"
#include "world/minimap/minimap_static_item.h"

namespace NORV::Velkor {
namespace {

/// A column of light over the destination that fades upwards, and grows taller and wider with distance so that
/// it can be read from anywhere on the map.
void BuildRouteMarker(SceneObject& object) {
    constexpr float FootHeight = 2;
    const Ref<SceneObject> beam = object.CreateChild("Beam");
    const Ref<LineRenderer> line = beam->AddComponent<LineRenderer>();
    // The points are relative to the beam, so the column stands wherever the marker object is
    // placed.
    line->useWorldSpace = false;
    line->points = {Vector3(0), Axis::Up * FootHeight, Axis::Up * 5.0f, Axis::Up * 6.0f};
    line->startColor = Color::Hex(0xFFB020, 0.45f);
    // The same hue as the start with an alpha of 0, so the column fades out without changing
    // colour.
    line->endColor = Color::Hex(0xFFB020, 0);
    line->SetMaterial(Materials::Flat());
    // The shaft needs both the line and a separate child as its height target, so they are linked
    // here before the marker is used.
    const Ref<TargetPointVerticalShaft> shaft = beam->AddComponent<TargetPointVerticalShaft>();
    shaft->lineRenderer = line;
    shaft->heightTarget = beam->CreateChild("Beam Top");
    shaft->maxHeight = 120;
    shaft->minMaxDistance = {20, 600};
    shaft->minMaxWidth = {1.5f, 14};

    // The minimap item sits on the marker object itself and not on the beam.
    const Ref<MiniMapStaticItem> marker = object.AddComponent<MiniMapStaticItem>();
    marker->raiseOnGameStateChanged = false;
    marker->miniMapItemData->itemType = MiniMapItemType::StaticMapLocation;
    marker->miniMapItemData->layerType = MiniMapLayerType::High;
    marker->miniMapItemData->canClamp = true;
}

/// Grains that the wind carries past the camera, which this follows.
void BuildBlownSand(SceneObject& object) {
    const Ref<SceneObject> ahead = object.CreateChild("Grains");
    // The box of grains is 34 deep and centred 22 ahead, so it reaches from 5 to 39 units in front
    // and no grain starts right at the camera.
    ahead->SetLocalPosition({0, 0, 22});
    // With no speed of their own, the grains move only by the velocity range below. At 25 a second
    // and about 2 seconds of life some 50 are alive at once, under the limit of 60; raising the
    // rate or the lifetime much further would run into that limit.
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
    // The key is read from the drone's own data, so the template is registered under the same key
    // that a default configuration refers to.
    Catalogue::RegisterTemplate(DroneDataConfig().droneAssetReference.key, BuildDrone);
    Catalogue::RegisterPreparedTemplate(WorldKeys::DriftShow, PrepareDriftShow);
    // PrepareFlag runs now, once for each colour, and what it returns is registered as the
    // builder. The two flags differ only in that colour.
    Catalogue::RegisterTemplate(WorldKeys::OrangeFlag, PrepareFlag(Color::Hex(0xFF5A36)));
    Catalogue::RegisterTemplate(WorldKeys::YellowFlag, PrepareFlag(Color::Hex(0xFFB020)));
    Catalogue::RegisterTemplate(WorldKeys::RouteMarker, BuildRouteMarker);
    Catalogue::RegisterTemplate(WorldKeys::BlownSand, BuildBlownSand);
    Catalogue::RegisterTemplate(JailEnterPointKey, BuildJailEnterPoint);
    RegisterSpeedCamera();
    RegisterTutorialScenes();
}

}  // namespace NORV::Velkor
