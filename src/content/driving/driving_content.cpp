/*
 * Registers the driving sounds and two see-through loader cars, and sets up the managers of the
 * shared driving scene. The loaders are registered under the same keys that AddDrivingManagers
 * hands to the gameplay manager, so the registration and the segment table have to agree.
 * PrepareCarLoader builds a mesh ahead of time and returns the builder that puts it on an object.
 */
#include "content/driving/driving_content.h"

#include "car/data/car_layers.h"
#include "car/garage/data/car_engine.h"
#include "content/audio/game_sounds.h"
#include "content/car/car_roster.h"
#include "content/car/generator/car_generator.h"
#include "gameplay/audio/gameplay_audio_manager.h"
#include "gameplay/driving/common_gameplay_manager.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/renderer.h"

namespace NORV::Velkor {
namespace {

constexpr char SedanLoader[] = "Cars/Loader/Sedan";
constexpr char SuvLoader[] = "Cars/Loader/SUV";

/// A see-through car of the segment, in the shape of its first car on the roster: the body, and wheels in its
/// arches. `size` is the segment's width, height and length.
ObjectBuilder PrepareCarLoader(std::string_view segment, Vector3 size) {
    const std::vector<CarRosterEntry>& cars = CarRoster::Get().cars;
    const auto car = std::ranges::find(cars, segment, &CarRosterEntry::segment);
    MeshBuilder shape;
    // A segment without a car on the roster still gets its four wheels, only no body.
    if (car != cars.end()) shape.Merge(*GenerateCarHull(car->design, CarLodLevel::Level2));
    for (const float z : {-0.3f, 0.31f}) {
        for (const float side : {-1.0f, 1.0f}) {
            // For a sedan 1.8 wide and 4.6 long the hubs lie at x = 0.9 and z = -1.38 or 1.426.
            // Height and radius are both 0.34, so the wheels touch y = 0.
            const Vector3 hub(side * size.x / 2, 0.34f, z * size.z);
            shape.Cylinder(hub - Axis::Right * (side * 0.2f), hub + Axis::Right * (side * 0.04f), 0.34f, 0.34f, 20);
        }
    }
    // The mesh is built once and captured; each object made from the template gets its own
    // material.
    return [mesh = shape.Build("Car Loader")](SceneObject& object) {
        const MaterialPtr material = Material::Create("hologram", "Car Loader");
        material->blend = BlendMode::Alpha;
        const Ref<SceneObject> model = object.CreateChild("Shape");
        // The loader itself hovers, so that the ground is not in its way.
        model->SetLocalPosition({0, -0.45f, 0});
        AddMesh(*model, mesh, material)->castShadows = false;
    };
}

}  // namespace

void RegisterDrivingContent() {
    RegisterGameSounds();
    Catalogue::RegisterPreparedTemplate(
        SedanLoader, [](const std::string&) { return PrepareCarLoader("Sedan", {1.8f, 1.42f, 4.6f}); });
    Catalogue::RegisterPreparedTemplate(
        SuvLoader, [](const std::string&) { return PrepareCarLoader("SUV", {1.95f, 1.85f, 4.9f}); });
}

void AddDrivingManagers(Scene& scene) {
    const Ref<CommonGameplayManager> manager = scene.Add<CommonGameplayManager>();
    manager->carLoaders = {{CarSegments::SedanId, SedanLoader}, {CarSegments::SuvId, SuvLoader}};
    manager->groundMask = Layers::Mask({CarLayers::Ground});
    // The inverted mask covers every layer except that of detachable parts.
    manager->recallLayerMask = ~Layers::Mask({CarLayers::DetachablePart});
    manager->positiveRecallColor = Color::Hex(0x35C27A);
    manager->negativeRecallColor = Color::Hex(0xE5484D);
    scene.Add<GameplayAudioManager>()->gameplayBanksToPreload = {SoundBank(GameSounds::GameplayBank, true)};
}

}  // namespace NORV::Velkor
