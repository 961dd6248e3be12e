/*
 * Builds the world the camera and character tests share: registered content, flat ground, gameplay
 * cameras, a drivable car and a character with a loaded model. The constructor prepares only the
 * surroundings, so car, player and drive stay unset until StartPlay or a test assigns them.
 * StartPlay then publishes car and character through the player's actor data, seats him and
 * announces the spawn, and StartOnFoot continues from there by leaving the car.
 */
#include "camera_character/player_fixture.h"

#include "camera_character/data/character_configuration.h"
#include "car/data/car_layers.h"
#include "car/driving/game_play_car_controller.h"
#include "car/driving/rpm_simulators.h"
#include "content/camera_character/camera_sets.h"
#include "content/camera_character/car_mounts.h"
#include "content/camera_character/character_content.h"
#include "content/camera_character/character_shells.h"
#include "content/world/world_content.h"
#include "core/data/player_actor_data.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/camera.h"
#include "platform/vehicle/vehicle_scene.h"

namespace NORV::Velkor {

using namespace Testing;

namespace {

// Used for both the seat rigs of the configuration and the mounts on the car, so the two describe
// the same cabin.
const CabinLayout Cabin{.rearHip = Vector3(-0.38f, 0.5f, -1)};

}  // namespace

PlayerTest::PlayerTest() {
    // Content is registered before the camera scene is built, so that its assets can be found, and
    // the controller is looked up only once that scene exists.
    RegisterCharacterContent();
    RegisterWorldContent();
    AddFlatGround();
    Scenes::Build("Cameras", AddGameplayCameras);
    cameras = Scenes::FindFirst<CameraController>();
    model.characterCarRigData = MakeSeatRigs(Cabin);
}

Ref<CarProperties> PlayerTest::AddCar(Vector3 position, CarControl control) {
    const Vector3 size(1.8f, 1.15f, 4.6f);
    SceneObject& root = BuildSedan(position)->Object();
    // The sedan's own box gives way to a child collider on the vehicle layer, so the car does not
    // end up with two overlapping bodies.
    root.GetComponent<BoxCollider>()->DestroyNow();
    const auto hub = root.AddComponent<CarProperties>();
    hub->SettingsToFill().carControl = control;
    // Points at the fixture's own configuration, so a change to model shows in each car made here.
    hub->carConfiguration = &model;
    hub->carController = root.GetComponent<VehicleController>();
    hub->carController->canControl = false;
    hub->wheelColliders = root.GetComponentsInChildren<WheelCollider>();
    hub->mainCollider = root.CreateChild("EXT_Collider")->AddComponent<BoxCollider>(size, Vector3(0, 0.8f, 0));
    hub->mainCollider->Object().SetLayer(Layers::Named(CarLayers::Vehicle));
    hub->carController->hoodCamera = root.CreateChild("Interior Camera");
    hub->SettingsToFill().cameraProperties = {.carDimensions = size, .cameraTarget = root.CreateChild("Camera Target")};
    hub->Settings().cameraProperties.cameraTarget->SetLocalPosition({0, 0.8f, 0});
    // Runs after the dimensions and the camera target have been filled in, as it works from those
    // settings.
    hub->ConfigureCameraProperties();
    root.AddComponent<GamePlayCarController>()->carRpmSimulator = std::make_unique<RealisticCarRpmSimulator>();
    AddCharacterMounts(root, Cabin);
    // Activation comes last, when references, settings and mounts are in place for the components
    // that start with it.
    root.SetActive(true);
    return hub;
}

Ref<CharacterLocomotionController> PlayerTest::AddCharacter(Vector3 position, bool isPlayer) {
    const auto character =
        Instantiate(CharacterTemplates::Gameplay, {position, {}})->GetComponent<CharacterLocomotionController>();
    character->isControllable = isPlayer;
    CharacterEvents::Of(character->Object()).Execute(CharacterEvent::EnableGameplayInput, {.state = isPlayer});
    character->GetComponent<CharacterVisualController>()->LoadCharacterConfiguration(
        Asset<CharacterContainer>()->defaultFallbackCharacter, LodLevel::Main);
    // Gives the model requested above time to load before callers ask for bones or meshes.
    RunFrames(3);
    return character;
}

void PlayerTest::StartPlay() {
    ActorData& actor = Asset<PlayerActorData>()->Value();
    actor.gameplayCar = car = AddCar({}, CarControl::Mine);
    Asset<VehicleScene>()->SetPlayerVehicle(car->carController);
    actor.gameplayCharacter = player = AddCharacter({-4, 0, 0}, true);
    drive = player->GetAbility<VehicleDrive>();
    drive->SetDriveSource(SourceOf(car), true);
    // Raised only after the actor data holds both car and character and he is seated, so listeners
    // find a complete state.
    Asset(Events::CharacterSpawnComplete)->Raise(player->ObjectRef());
    RunSeconds(0.6);
}

void PlayerTest::StartOnFoot() {
    StartPlay();
    Tap(Key::E);
    RunSeconds(0.2);
}

void PlayerTest::Tap(Key key) {
    // Two frames down and two frames up make the press and the release visible, so consecutive
    // taps of one key count separately.
    Press(key);
    RunFrames(2);
    Press(key, false);
    RunFrames(2);
}

// Needs a player whose model has loaded, so it is valid only after StartPlay.
Vector3 PlayerTest::PlaceOf(HumanBone bone) const {
    return player->GetAnimator()->GetBoneTransform(bone)->Position();
}

SceneObject& PlayerTest::View() const {
    // Asks for the main camera on each call, so it stays correct after a scene has replaced it.
    return Camera::Main()->Object();
}

}  // namespace NORV::Velkor
