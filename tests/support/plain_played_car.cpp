/*
 * Assembles a drivable car in code, without loading a model. The root object is created inactive,
 * given its body, wheels, shell and bumper, and activated only when AddDriving has added the
 * driving parts. After that the car is registered as the player's vehicle and its shell is handed
 * to the body damage.
 */
#include "support/plain_played_car.h"

#include "car/damage/car_body_damage.h"
#include "car/driving/car_behaviour_controller.h"
#include "content/audio/game_sounds.h"
#include "content/driving/played_car.h"
#include "content/world/car_effects.h"
#include "gameplay/career/data/career_data.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene.h"

namespace NORV::Testing {

using namespace Velkor;

Ref<CarProperties> AddPlainPlayedCar(CarConfiguration& configuration, CareerType career, CarControl control) {
    // Once for all the cars of one test.
    if (!GetManager<CarBehaviourManager>()) {
        RegisterGameSounds();
        RegisterCarEffects();
        Scenes::Persistent()->Add<CarBehaviourManager>();
    }
    // The career is announced before any part of the car exists.
    Asset<CareerData>()->onPlayerCareerInitialized(career);
    // Fills both tables for speeds 10 to 295 in steps of 5. The increasing factor is 20 at 10, 40
    // at 15, and reaches 100 at 30; the reducing one is 0 at 10, 60 at 15, and reaches 100 at 25.
    for (int speed = 10; speed < 300; speed += 5) {
        configuration.increasingSpeedBlendFactors[speed] = std::min(speed * 4 - 20, 100);
        configuration.reducingSpeedBlendFactors[speed] = speed == 10 ? 0 : std::min(speed * 4, 100);
    }

    const Vector3 size(1.8f, 1.15f, 4.6f);
    const Ref<SceneObject> root = SceneObject::Create("Car", false);
    root->AddComponent<RigidBody>(1500);
    root->AddComponent<BoxCollider>(size, Vector3(0, 0.8f, 0));
    const Ref<CarProperties> hub = root->AddComponent<CarProperties>();
    hub->SettingsToFill().carControl = control;
    // The hub gets the address of the caller's object, so the configuration has to outlive the
    // car.
    hub->carConfiguration = &configuration;
    hub->SettingsToFill().cameraProperties.carDimensions = size;
    std::vector<Ref<SceneObject>> models;
    // The front pair comes first, then the rear, as positive z is where the bumper sits. Colliders
    // and models are added in the same order, so an index means the same wheel in both lists.
    for (const Vector2& place : {Vector2(-1, 1), Vector2(1, 1), Vector2(-1, -1), Vector2(1, -1)}) {
        const Ref<SceneObject> wheel = root->CreateChild("Wheel");
        wheel->SetLocalPosition({place.x * 0.78f, 0.43f, place.y * 1.5f});
        hub->wheelColliders.push_back(wheel->AddComponent<WheelCollider>());
        models.push_back(root->CreateChild("Wheel Model"));
        AddMesh(*models.back(), MeshBuilder().Ellipsoid({}, Vector3(0.33f), 6).Build(), Materials::Lit());
    }
    // Maps u to the length and v to the height: x stays at 0.9, half the width, z runs from -2.3
    // to 2.3, and y from 0.22 to 1.37. MirrorX adds the opposite side.
    const auto skin = [size](float u, float v) { return Vector3(0.9f, 0.22f + v * size.y, (u - 0.5f) * size.z); };
    const MeshPtr side = MeshBuilder().Patch(30, 10, skin).MirrorX().Build();
    // The patch's own coordinates serve as the third set too.
    side->uv3 = side->uv;
    const Ref<MeshRenderer> shell =
        AddMesh(*root->CreateChild("Shell"), side, Material::Create("car_paint", "Body_Mat"));
    const Ref<SceneObject> bumper = root->CreateChild("Bumper");
    AddMesh(*bumper, MeshBuilder().Box({0, 0.8f, 2.2f}, {1.8f, 1.1f, 0.2f}).Build(), Materials::Lit());
    MakeDetachable(*hub, *bumper, CarVisualPartType::FrontBumper);
    AddDriving(*hub, models);
    root->SetActive(true);

    Asset<VehicleScene>()->SetPlayerVehicle(hub->carController);
    // Only the shell is passed as a mesh to deform; the bumper was made detachable instead.
    hub->Part<CarDamageController>()->GetCarDamage<CarBodyDamage>()->AddMeshFilters({&shell, 1});
    return hub;
}

}  // namespace NORV::Testing
