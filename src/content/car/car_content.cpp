#include "content/car/car_content.h"

#include "camera_character/character/garage_character.h"
#include "camera_character/garage/garage_character_manager.h"
#include "car/data/car_layers.h"
#include "car/garage/managers/car_character_manager.h"
#include "car/garage/managers/car_manager.h"
#include "car/garage/managers/car_rental_manager.h"
#include "car/garage/managers/character_manager.h"
#include "car/garage/managers/engine_upgrade_manager.h"
#include "car/garage/managers/garage_car_manager.h"
#include "car/garage/managers/license_plate_manager.h"
#include "car/garage/presentation/car_lod.h"
#include "car/garage/presentation/garage_wheels.h"
#include "car/garage/upgrades/visual_part_components.h"
#include "content/car/car_pictures.h"
#include "content/car/car_pieces.h"
#include "content/car/car_shell.h"
#include "content/car/decal_content.h"
#include "content/car/showroom.h"
#include "content/driving/played_car.h"
#include "core/data/car_spawn_point_controller.h"
#include "platform/camera_rig/virtual_camera.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/physics/collider.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/renderer.h"

namespace NORV::Velkor {
namespace {

constexpr int MaxPartyPlaces = 4;
constexpr float PartySpacing = 3;
/// The party stands in a row by the wall. Its cameras have their backs to the turntable, so that the player's own car,
/// which stays there, is not seen twice.
constexpr float PartyRow = 9.8f;
constexpr float PartyYaw = 38;
constexpr Vector2 PartyBay{2.6f, 5.4f};
constexpr float PartyBayLine = 0.02f;
constexpr Color PartyBayColor = Color::Hex(0xE08A20);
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

/// From the party's own frame, in which its cars face +z, to the hall.
Vector3 OnPartyStage(Vector3 position) {
    return Euler(0, PartyYaw, 0) * (position + Axis::Back * PartyRow);
}

Vector3 PartyPlace(int place, int places) {
    return OnPartyStage(Axis::Right * (place - (places - 1) / 2.f) * PartySpacing);
}

void AddCarSpots(SceneObject& spots) {
    CarSpawnPointController& cars = *spots.AddComponent<CarSpawnPointController>();
    cars.playerCarTransform = AddSpot(spots, "PlayerCar", Axis::Up * SpotHeight);
    for (int places = 2; places <= MaxPartyPlaces; ++places) {
        for (int place = 0; place < places; ++place) {
            const Vector3 position = PartyPlace(place, places) + Axis::Up * SpotHeight;
            cars.partyCarsTransforms[places].push_back(AddSpot(spots, "PartyCar", position, PartyYaw));
        }
    }
}

/// The character stands at the car's nose, on its far side, where the home screen's camera sees it clear of the car
/// and of the panels; on the car screens it waits beside the tail, clear of the boot, where those screens'
/// cameras see it whole beside the car and clear of their panels. The floor that it walks leads round the far side to
/// behind the car.
void AddCharacterSpots(SceneObject& spots) {
    constexpr float FacingCamera = -45;
    constexpr Vector3 BesideTail{-1.08f, 0, -2.82f};
    CharacterSpawnPointController& people = *spots.AddComponent<CharacterSpawnPointController>();
    people.characterInitialTransform = AddSpot(spots, "Entrance", {3, 0, 0.9f}, FacingCamera);
    people.characterStandingTransform = AddSpot(spots, "BesideCar", CharacterStandingSpot, FacingCamera);
    people.characterOtherTransforms.push_back(AddSpot(spots, "Stroll", BesideTail, FacingCamera));

    // Beside the car's far side, and behind it.
    const std::array<Vector3, 7> corners{
        {{1.1f, 0, -6}, {1.1f, 0, 4}, {10, 0, 4}, {10, 0, -6}, {1.1f, 0, -2.8f}, {-3, 0, -2.8f}, {-3, 0, -6}}};
    const std::array<uint32_t, 15> triangles{4, 1, 2, 4, 2, 3, 4, 3, 0, 6, 5, 4, 6, 4, 0};
    spots.AddComponent<NavMeshSurface>(NavMesh::Build(corners, triangles));
}

/// The camera for a number of places, with a lit parking bay on each, so that a free place looks free.
Ref<SceneObject> AddPartyStage(Scene& scene, int places) {
    const Ref<SceneObject> stage = scene.CreateObject("PartyStage" + std::to_string(places), false);
    const Ref<SceneObject> eye = AddSpot(*stage, "Camera", OnPartyStage({0, 1.2f + 0.2f * places, 6.7f}));
    eye->LookAt(OnPartyStage({0, 0.6f, 0.8f}));
    VirtualCamera& camera = *eye->AddComponent<VirtualCamera>();
    camera.lens.fieldOfView = 18 + 13 * places;
    camera.priority = 50;

    MeshBuilder bays;
    for (int place = 0; place < places; ++place) {
        bays.At(PartyPlace(place, places), {0, PartyYaw, 0});
        for (const float side : {-1.f, 1.f}) {
            bays.Box({side * PartyBay.x / 2, 0, 0}, {PartyBayLine, PartyBayLine / 2, PartyBay.y});
            bays.Box({0, 0, side * PartyBay.y / 2}, {PartyBay.x, PartyBayLine / 2, PartyBayLine});
        }
    }
    AddMesh(*stage, bays.Build("PartyBays"), Materials::Unlit(PartyBayColor))->castShadows = false;
    return stage;
}

}  // namespace

void RegisterCarContent() {
    DefineCarAssets();
    RegisterCarPieces();
    RegisterCarPictures();
    RegisterLicensePlates();
    RegisterDecalContent();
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
    AddDecalManager(scene);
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
        cars.partyCameraRigCameras[places] = AddPartyStage(scene, places);
}

}  // namespace NORV::Velkor
