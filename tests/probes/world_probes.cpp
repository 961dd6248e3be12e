#include "car/car_properties.h"
#include "core/data/player_actor_data.h"
#include "driver/driver.h"
#include "gameplay/doors/door.h"
#include "online/data/selected_map_type_data.h"
#include "platform/base/speed.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/vehicle_controller.h"
#include "probes/probes.h"
#include "world/data/minimap_items.h"
#include "world/data/nav_path_data.h"
#include "world/drone/drone_flight_controller.h"
#include "world/pools/pool_system_manager.h"
#include "world/props/physical_prop.h"
#include "world/recording/rigs.h"
#include "world/terrain/terrain_material_helper.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;

CarProperties& Car() {
    return *Asset<PlayerActorData>()->Value().gameplayCar;
}

/// The tyre and nitro effects of the player's car that have particles, or that are making them, in alphabetical
/// order.
std::string ShowingEffects(bool emittingOnly) {
    std::set<std::string> names;
    for (const Ref<ParticleSystem>& system : Car().GetComponentsInChildren<ParticleSystem>()) {
        const bool isEmitting = system->IsPlaying() && system->settings.emissionEnabled;
        if (emittingOnly ? !isEmitting : system->ParticleCount() == 0) continue;
        const Ref<PooledObjectTracker> pooled = system->GetComponentInParent<PooledObjectTracker>();
        const std::string name =
            pooled ? pooled->GetPoolName().substr(pooled->GetPoolName().find('/') + 1) : system->Object().Name();
        if (pooled || name == "Nitro Exhaust" || name == "Nitro Lights") names.insert(name);
    }
    return fmt::format("{}", fmt::join(names, ", "));
}

/// Where a point that goes round a square of that half side, anticlockwise from its south-west corner, is after
/// that distance, and its heading.
std::pair<Vector2, float> AroundTheSquare(float halfSide, double distance) {
    const double side = 2.0 * halfSide;
    const double along = std::fmod(distance, 4 * side);
    const int leg = static_cast<int>(along / side);
    const auto t = static_cast<float>(along - leg * side) - halfSide;
    switch (leg) {
        case 0:
            return {{t, -halfSide}, 90};
        case 1:
            return {{halfSide, t}, 0};
        case 2:
            return {{-t, halfSide}, 270};
        default:
            return {{-halfSide, -t}, 180};
    }
}

}  // namespace

void AddWorldProbes(Driver& driver) {
    driver.AddCommand("world drop",
                      [](const Words&) { Car().Body()->SetPosition(Car().Body()->Position() + Axis::Down * 10.f); });
    // X Z HEADING [KM/H]: anywhere on the map. The car waits high above until the ground there has loaded.
    driver.AddCommand("world go", [&driver](const Words& words) {
        const Vector3 above(words.Number(0), 300, words.Number(1));
        const Quaternion heading = Euler(0, words.Number(2), 0);
        RigidBody& body = Car().carController->Body();
        std::optional<RayHit> ground;
        driver.WaitUntil(
            [&] {
                body.SetPose(above, heading);
                body.SetVelocity({});
                body.SetAngularVelocity({});
                ground = Physics::Raycast(above, Axis::Down, 400, {Layers::Mask({"Ground"})});
                return ground.has_value();
            },
            "the ground there");
        body.SetPose(ground->point, heading);
        body.SetVelocity(heading * Axis::Forward *
                         (words.Count() > 3 ? KmhToMetresPerSecond(float(words.Number(3))) : 0));
        driver.Step(2);
    });
    // HALF_SIDE KM/H METRES: the car is carried over the ground round a square about the map's middle, so that the
    // world streams as on a long fast drive. Every fourth frame is drawn, which uploads whatever comes into sight.
    // A further line goes on from where the last one ended.
    driver.AddCommand("world cruise", [&driver, travelled = 0.0](const Words& words) mutable {
        const auto halfSide = static_cast<float>(words.Number(0));
        const double speed = KmhToMetresPerSecond(float(words.Number(1)));
        const double end = travelled + words.Number(2);
        RigidBody& body = Car().carController->Body();
        float height = body.Position().y;
        for (int frame = 0; travelled < end; ++frame) {
            travelled += speed / 60;
            const auto [point, heading] = AroundTheSquare(halfSide, travelled);
            const Vector3 above(point.x, 300, point.y);
            if (const auto ground = Physics::Raycast(above, Axis::Down, 400, {Layers::Mask({"Ground"})}))
                height = ground->point.y;
            const Quaternion rotation = Euler(0, heading, 0);
            body.SetPose({point.x, height + 0.5f, point.y}, rotation);
            body.SetVelocity(rotation * Axis::Forward * static_cast<float>(speed));
            body.SetAngularVelocity({});
            driver.Step(1, frame % 4 == 0);
        }
    });
    // The map that the next start plays.
    driver.AddCommand("world map", [](const Words& words) {
        Asset<SelectedMapTypeData>()->SetSelectedMap(ParseEnum<GameplayMapType>(words.Text(0)).value());
    });
    driver.AddCommand("world route", [](const Words& words) {
        Asset<NavPathData>()->RequestPlaceTargetMarker({words.Number(0), 0, words.Number(1)});
        Asset<NavPathData>()->StartTrackingMarker();
    });
    // The ids of what the maps show.
    driver.AddProbe("map.items", [] {
        std::vector<std::string> ids;
        for (const auto& [id, item] : Asset<MiniMapItemData>()->Value()) ids.push_back(id);
        return ids;
    });
    // Metres that the drone stands ahead of the player's car; 0 without a drone in the air.
    driver.AddProbe("drone.ahead", [] {
        const Ref<DroneFlightController> drone = Scenes::FindFirst<DroneFlightController>();
        if (!drone) return 0.f;
        const SceneObject& car = Car().Object();
        return glm::dot(drone->Object().Position() - car.Position(), car.Forward());
    });
    // The names of the doors that stand open, in the order of the scene.
    driver.AddProbe("doors.open", [] {
        std::string open;
        for (const Ref<Door>& door : Scenes::FindAll<Door>()) {
            if (door->IsDoorOpen()) open += (open.empty() ? "" : ", ") + door->Object().Name();
        }
        return open;
    });
    driver.AddProbe("world.cells", [] { return Scenes::FindAll<TerrainMaterialHelper>().size(); });
    driver.AddProbe("world.route_points", [] { return Asset<NavPathData>()->Value().rawPath.size(); });
    driver.AddProbe("world.knocked_props", [] {
        return std::ranges::count_if(Scenes::FindAll<PhysicalProp>(),
                                     [](const Ref<PhysicalProp>& prop) { return !prop->IsResting(); });
    });
    driver.AddProbe("world.ghost_x", [] {
        const Ref<VehicleGhostRig> ghost = Scenes::FindFirst<VehicleGhostRig>(Search::IncludeInactive);
        return ghost ? ghost->Object().Position().x : 0;
    });
    driver.AddProbe("effects.showing", [] { return ShowingEffects(false); });
    driver.AddProbe("effects.emitting", [] { return ShowingEffects(true); });
    // METRES: the car goes up that far and falls from there.
    driver.AddCommand("world lift", [&driver](const Words& words) {
        RigidBody& body = Car().carController->Body();
        body.SetPosition(body.Position() + Axis::Up * float(words.Number(0)));
        driver.Step();
    });
}

}  // namespace NORV::Testing
