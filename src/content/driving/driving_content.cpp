#include "content/driving/driving_content.h"

#include "car/data/car_layers.h"
#include "car/driving/common_gameplay_manager.h"
#include "car/garage/data/car_engine.h"
#include "content/audio/game_sounds.h"
#include "gameplay/audio/gameplay_audio_manager.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/renderer.h"

namespace NORV::Velkor {
namespace {

constexpr char SedanLoader[] = "Cars/Loader/Sedan";
constexpr char SuvLoader[] = "Cars/Loader/SUV";

/// A see-through car of that size. `cabinEnd` is where the roof ends, as a share of the length behind the middle.
void BuildCarLoader(SceneObject& object, Vector3 size, float cabinEnd) {
    const auto at = [size](float along, float up) { return Vector2(along * size.z, up * size.y); };
    const Vector2 body[] = {at(-0.5f, 0.15f), at(0.5f, 0.15f), at(0.49f, 0.5f), at(0.24f, 0.63f), at(-0.49f, 0.65f)};
    const Vector2 cabin[] = {at(-cabinEnd - 0.1f, 0.65f), at(0.24f, 0.63f), at(0.08f, 1), at(-cabinEnd, 0.98f)};
    MeshBuilder shape;
    shape.At({}, {0, -90, 0}).Extrude(body, size.x, 0.08f).Extrude(cabin, size.x * 0.8f, 0.08f).At();
    for (const float z : {-0.3f, 0.31f}) {
        for (const float side : {-1.0f, 1.0f}) {
            const Vector3 hub(side * size.x / 2, 0.34f, z * size.z);
            shape.Cylinder(hub - Axis::Right * (side * 0.2f), hub + Axis::Right * (side * 0.04f), 0.34f, 0.34f, 20);
        }
    }
    const MaterialPtr material = Material::Create("hologram", "Car Loader");
    material->blend = BlendMode::Alpha;
    const Ref<SceneObject> model = object.CreateChild("Shape");
    // The loader itself hovers, so that the ground is not in its way.
    model->SetLocalPosition({0, -0.45f, 0});
    AddMesh(*model, shape.Build("Car Loader"), material)->castShadows = false;
}

}  // namespace

void RegisterDrivingContent() {
    RegisterGameSounds();
    Catalogue::RegisterTemplate(SedanLoader,
                                [](SceneObject& root) { BuildCarLoader(root, {1.8f, 1.42f, 4.6f}, 0.2f); });
    Catalogue::RegisterTemplate(SuvLoader,
                                [](SceneObject& root) { BuildCarLoader(root, {1.95f, 1.85f, 4.9f}, 0.39f); });
}

void AddDrivingManagers(Scene& scene) {
    const Ref<CommonGameplayManager> manager = scene.Add<CommonGameplayManager>();
    manager->carLoaders = {{CarSegments::SedanId, SedanLoader}, {CarSegments::SuvId, SuvLoader}};
    manager->groundMask = Layers::Mask({CarLayers::Ground});
    manager->recallLayerMask = ~Layers::Mask({CarLayers::DetachablePart});
    manager->positiveRecallColor = Color::Hex(0x35C27A);
    manager->negativeRecallColor = Color::Hex(0xE5484D);
    scene.Add<GameplayAudioManager>()->gameplayBanksToPreload = {SoundBank(GameSounds::GameplayBank, true)};
}

}  // namespace NORV::Velkor
