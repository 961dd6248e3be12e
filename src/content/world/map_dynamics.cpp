/*
 * Fills a map with its aircraft, flags and challenge slots when play starts, and adds balloons
 * and, in solo play, the drift show on the highway. The position of the drift square comes from
 * the shared map plan and places both the flags and the balloons. PrepareFlag makes the builder
 * for a flag of a given colour.
 */
#include "content/world/map_dynamics.h"

#include "car/data/car_layers.h"
#include "content/online/challenge_content.h"
#include "content/world/flying_things.h"
#include "content/world/map_plan.h"
#include "content/world/world_keys.h"
#include "core/data/game_state.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/renderer.h"
#include "platform/spline/spline.h"
#include "world/splines/spline_tools.h"

namespace NORV::Velkor {
namespace {

/// Along the east side of the square.
void AddFlags(SceneObject& object, const PlaceDesign& square) {
    // Half the square less 14 metres, so that the knots stay inside its edge. A square 200 metres
    // wide has a reach of 86 in x, and the knots lie between 64.5 and 83.4 metres from its centre.
    const Vector2 reach = square.size / 2.f - 14.f;
    const Ref<SplinePropSpawner> spawner = object.AddComponent<SplinePropSpawner>();
    spawner->splineContainer = object.AddComponent<SplineContainer>();
    spawner->splineContainer->SetKnots(
        {AtHeight(square.center + reach * Vector2(0.75f, -1)), AtHeight(square.center + reach * Vector2(0.97f, -0.55f)),
         AtHeight(square.center + reach * Vector2(0.97f, 0.5f)),
         AtHeight(square.center + reach * Vector2(0.8f, 0.85f))},
        false);
    spawner->numberOfProps = 22;
    spawner->propPrefabs = {WorldKeys::OrangeFlag, WorldKeys::YellowFlag};

    const Ref<SplinePropSpawnerExportHelper> planter = object.AddComponent<SplinePropSpawnerExportHelper>();
    planter->splineSpawner = spawner;
    planter->groundLayer = Layers::Mask({CarLayers::Ground});
    planter->rotateToWorldYp = true;
    planter->rotationYupRandomness = {2, 25, 2};
    // The flags have to exist before the next two calls can set them on the ground and turn them
    // to it.
    planter->RegenerateInstances();
    planter->SetToSurfacePositions();
    planter->SetToSurfaceRotations();
}

}  // namespace

void BuildMapDynamics(SceneObject& object, GameplayMapType map) {
    const std::shared_ptr<const MapPlan> plan = MapPlan::Of(map);
    // The map needs a drift square among its places, and the first one counts. The plan is held by
    // a shared pointer, which keeps this reference valid to the end of the function.
    const PlaceDesign& square = *std::ranges::find(plan->design.places, PlaceKind::DriftSquare, &PlaceDesign::kind);
    BuildFleet(*object.CreateChild("Fleet"));
    AddFlags(*object.CreateChild("Flags"), square);
    BuildChallengeSlots(object, map);
    if (map != GameplayMapType::HighwayDefault) return;

    const Ref<SceneObject> balloons = object.CreateChild("Balloons");
    BuildBalloons(*balloons);
    balloons->SetLocalPosition(AtHeight(square.center + Vector2(-150, 150)));
    // Another player's car must not start it.
    if (Asset<GameStateScriptableData>()->Value().gamePlayState == GamePlayState::Solo)
        Catalogue::InstantiateAsync(&object, WorldKeys::DriftShow);
}

ObjectBuilder PrepareFlag(Color color) {
    constexpr std::array<Vector3, 6> Sail = {
        {{0, 1.2f, 0}, {0, 5.6f, 0}, {0.1f, 6, 0.45f}, {0.2f, 5.6f, 1}, {0.05f, 3.4f, 1.1f}, {0.15f, 1.5f, 0.95f}}};
    MeshBuilder flag;
    flag.SetColor(Color::Hex(0x3A3D42)).Box({0, 2.8f, 0}, {0.06f, 5.6f, 0.06f}).SetColor(color).Polygon(Sail);
    // Mesh and material are made once, when PrepareFlag runs, and every flag from this builder
    // shares them. The sail is a single sheet, so it needs a two-sided material to be seen from
    // behind.
    return [mesh = flag.Build("Flag"), cloth = Materials::Lit({.twoSided = true})](SceneObject& object) {
        AddMesh(object, mesh, cloth)->maxDistance = 500;
    };
}

}  // namespace NORV::Velkor
