#include "content/car/car_content.h"

#include "camera_character/character/garage_character.h"
#include "car/data/car_layers.h"
#include "car/garage/managers/car_character_manager.h"
#include "car/garage/managers/car_manager.h"
#include "car/garage/managers/car_rental_manager.h"
#include "car/garage/managers/character_manager.h"
#include "car/garage/managers/engine_upgrade_manager.h"
#include "car/garage/managers/garage_car_manager.h"
#include "car/garage/managers/garage_character_manager.h"
#include "car/garage/managers/license_plate_manager.h"
#include "car/garage/presentation/car_lod.h"
#include "car/garage/presentation/garage_wheels.h"
#include "car/garage/upgrades/visual_part_components.h"
#include "content/car/car_pictures.h"
#include "content/car/car_pieces.h"
#include "content/car/car_shell.h"
#include "content/car/showroom.h"
#include "content/driving/played_car.h"
#include "core/data/car_spawn_point_controller.h"
#include "platform/camera_rig/virtual_camera.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/physics/collider.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"

namespace NORV::Velkor {
namespace {

constexpr int MaxPartyPlaces = 4;
constexpr float PartySpacing = 3;
/// The party stands in a row ahead of the player's own car, and is filmed from the front.
constexpr float PartyRow = 6.2f;
/// The rays that find the floor start here.
constexpr float SpotHeight = 0.5f;

Ref<SceneObject> AddSpot(SceneObject& parent, std::string name, Vector3 position, float yaw = 0) {
    const Ref<SceneObject> spot = parent.CreateChild(std::move(name));
    spot->SetLocalPose(position, Euler(0, yaw, 0));
    return spot;
}

ObjectBuilder PrepareGarageCar(const std::string& key) {
    return [shell = CarShell(CarKeys::Arguments(key).at(0))](SceneObject& root) {
        const CarProperties& hub = shell.Build(root, CarShell::Use::Garage);
        const auto wheel = [&](size_t index) {
            return hub.wheelColliders.at(index)->GetComponent<GarageWheelCollider>();
        };
        GarageCarController& controller = *root.AddComponent<GarageCarController>();
        controller.centerOfMass = AddSpot(root, "CenterOfMass", Axis::Up * shell.Design().wheelRadius);
        controller.frontLeftWheelCollider = wheel(0);
        controller.frontRightWheelCollider = wheel(1);
        controller.rearLeftWheelCollider = wheel(2);
        controller.rearRightWheelCollider = wheel(3);
        AddCharacterMounts(root, CabinOf(shell.Design()));
    };
}

ObjectBuilder PreparePlayCar(const std::string& key) {
    return [shell = CarShell(CarKeys::Arguments(key).at(0))](SceneObject& root) {
        CarProperties& hub = shell.Build(root, CarShell::Use::Play);
        std::vector<Ref<SceneObject>> wheelModels;
        for (const auto& wheel : hub.visualPartLodComponents.at(CarVisualPartType::Rim))
            wheelModels.push_back(wheel->Object().Parent());
        AddDriving(hub, wheelModels);
        for (const auto& [type, place] : hub.visualPartUpgradeComponents) MakeDetachable(hub, place->Object(), type);
        AddCharacterMounts(root, CabinOf(shell.Design()));
    };
}

/// A car of the segment under a dust sheet.
ObjectBuilder PreparePlaceholder(const std::string& key) {
    const std::vector<CarRosterEntry>& cars = CarRoster::Get().cars;
    CarDesign covered = std::ranges::find(cars, CarKeys::Arguments(key).at(0), &CarRosterEntry::segment)->design;
    covered.hull.noseBottom = covered.hull.sillBottom = covered.hull.tailBottom = 0.02f;
    covered.hull.sculpt = covered.hull.noseRake = covered.hull.tailRake = 0;
    covered.hull.softness = 1.4f;
    return [mesh = GenerateCarHull(covered, CarLodLevel::Level1),
            cloth = Materials::Lit({.color = Color::Hex(0x2E3644), .smoothness = 0.5f})](SceneObject& root) {
        AddMesh(root, mesh, cloth);
    };
}

void AddCarSpots(SceneObject& spots) {
    CarSpawnPointController& cars = *spots.AddComponent<CarSpawnPointController>();
    cars.playerCarTransform = AddSpot(spots, "PlayerCar", Axis::Up * SpotHeight);
    for (int places = 2; places <= MaxPartyPlaces; ++places) {
        for (int place = 0; place < places; ++place) {
            const float across = ((places - 1) / 2.f - place) * PartySpacing;
            cars.partyCarsTransforms[places].push_back(AddSpot(spots, "PartyCar", {-across, SpotHeight, PartyRow}, 0));
        }
    }
}

/// The character keeps to the far side of the car, where it hides nothing, and comes back toward the camera.
void AddCharacterSpots(SceneObject& spots) {
    constexpr float FacingCamera = -45;
    CharacterSpawnPointController& people = *spots.AddComponent<CharacterSpawnPointController>();
    people.characterInitialTransform = AddSpot(spots, "Entrance", {3, 0, 0.9f}, FacingCamera);
    people.characterStandingTransform = AddSpot(spots, "BesideCar", {1.7f, 0, 2.1f}, FacingCamera);
    for (const Vector3& position : {Vector3{7.5f, 0, -1.5f}, Vector3{8, 0, 1}, Vector3{6.5f, 0, -3.5f}}) {
        people.characterOtherTransforms.push_back(AddSpot(spots, "Stroll", position));
    }

    const std::array<Vector3, 4> corners{{{1.1f, 0, -6}, {1.1f, 0, 4}, {10, 0, 4}, {10, 0, -6}}};
    spots.AddComponent<NavMeshSurface>(NavMesh::Build(corners, std::array<uint32_t, 6>{0, 1, 2, 0, 2, 3}));
}

Ref<SceneObject> AddPartyCamera(Scene& scene, int places) {
    const Ref<SceneObject> object = scene.CreateObject("PartyCamera" + std::to_string(places), false);
    object->SetPosition({0, 1.5f + 0.15f * places, PartyRow + 4.6f + 0.5f * places});
    object->LookAt({0, 0.7f, PartyRow});
    VirtualCamera& camera = *object->AddComponent<VirtualCamera>();
    camera.lens.fieldOfView = 28 + 8 * places;
    camera.priority = 50;
    return object;
}

}  // namespace

void RegisterCarContent() {
    DefineCarAssets();
    RegisterCarPieces();
    RegisterCarPictures();
    RegisterLicensePlates();
    Catalogue::RegisterPreparedTemplate(std::string(CarKeys::Garage) + "*", PrepareGarageCar);
    Catalogue::RegisterPreparedTemplate(std::string(CarKeys::Play) + "*", PreparePlayCar);
    Catalogue::RegisterPreparedTemplate(std::string(CarKeys::Placeholder) + "*", PreparePlaceholder);
}

void AddCarManagers(Scene& scene) {
    scene.Add<CarManager>();
    scene.Add<CarCharacterManager>();
    scene.Add<EngineUpgradeManager>();
    scene.Add<CarRentalManager>();
    scene.Add<LicensePlateManager>();
    scene.Add<CharacterManager>();
}

void AddShowroom(Scene& scene) {
    const Ref<SceneObject> hall = scene.CreateObject("Showroom");
    BuildShowroomHall(*hall);
    const Ref<SceneObject> ground = hall->CreateChild("Ground");
    ground->SetLayer(Layers::Named(CarLayers::Ground));
    ground->AddComponent<BoxCollider>(Vector3{2 * ShowroomRadius, 1, 2 * ShowroomRadius}, Axis::Down * 0.5f);
    AddCarSpots(*scene.CreateObject("CarSpots"));
    AddCharacterSpots(*scene.CreateObject("CharacterSpots"));
}

void AddGarageManagers(Scene& scene) {
    scene.Add<GarageCharacterManager>();
    GarageCarManager& cars = *scene.Add<GarageCarManager>();
    for (const Ref<CarSegment>& segment : Asset<CarSegmentContainer>()->carSegments) {
        cars.carLoaders[segment] = CarKeys::Placeholder + segment->Name();
    }
    for (int places = 2; places <= MaxPartyPlaces; ++places)
        cars.partyCameraRigCameras[places] = AddPartyCamera(scene, places);
}

}  // namespace NORV::Velkor
