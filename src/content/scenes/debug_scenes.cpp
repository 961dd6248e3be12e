/*
 * Builds the developers' test scenes, around the same stretch of road at SandboxCarPoint. Each
 * builder lays out its objects at once; work that has to wait, such as for a spawned car, a loaded
 * template or a sign-in, goes on in the OnStart coroutine of a small set-up component whose fields
 * the builder fills. The sandbox variants share AddSandboxWorld and AddCharacterTest and differ in
 * what they add to the car and the character. RegisterDebugScenes ties the builders, templates and
 * grid meshes to the keys by which the catalogue finds them.
 */
#if VELKOR_DEBUG_TOOLS

#include "content/scenes/debug_scenes.h"

#include "camera_character/abilities/character_locomotion_controller.h"
#include "camera_character/character/driving_rig.h"
#include "camera_character/data/character_configuration.h"
#include "car/car_properties.h"
#include "content/camera_character/camera_sets.h"
#include "content/camera_character/character_controllers.h"
#include "content/camera_character/character_shells.h"
#include "content/car/car_roster.h"
#include "content/driving/driving_content.h"
#include "core/data/player_actor_data.h"
#include "debug/grid/asset_grid.h"
#include "debug/harness/realtime_harness.h"
#include "debug/rigs/character_test.h"
#include "debug/rigs/random_drivers.h"
#include "debug/rigs/scene_tools.h"
#include "debug/rigs/test_rigs.h"
#include "online/game_server/game_server_network_manager.h"
#include "platform/backend_client/backend_client.h"
#include "platform/backend_client/operations.h"
#include "platform/base/crypto.h"
#include "platform/base/files.h"
#include "platform/base/json_record.h"
#include "platform/camera_rig/camera_brain.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/text.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/render/lod_group.h"
#include "platform/render/material.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/renderer.h"
#include "platform/scene/catalogue.h"
#include "platform/scene/scene.h"
#include "platform/spline/spline.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_recorder.h"
#include "platform/vehicle/vehicle_scene.h"
#include "realtime/client/network_client_controller.h"
#include "realtime/data/server_codes.h"
#include "ui/framework/kit/kit.h"

namespace NORV::Velkor {
namespace {

/// A straight of the light highway map, away from its junctions.
const Vector3 SandboxCarPoint{0, 60, -800};
constexpr char SandboxMap[] = "HighwayLite";
// Appended to CarKeys::Play to make the template key, both in AddCharacterTest and in
// DrivingRigSetUp.
constexpr char SandboxCar[] = "car-nasma";

/// The map, the driving managers and the gameplay cameras, as play has them, without the managers of start-up.
void AddSandboxWorld(Scene& scene) {
    scene.Add<LoadSceneOnStart>()->sceneName = SandboxMap;
    AddDrivingManagers(scene);
    AddGameplayCameras(scene);
}

// Sets up the test that spawns the sandbox's car and character, and returns it so that a set-up
// component can wait for both of them.
Ref<SandboxTest::CharacterTest> AddCharacterTest(Scene& scene) {
    const Ref<SandboxTest::CharacterTest> test = scene.Add<SandboxTest::CharacterTest>();
    test->carTemplate = std::string(CarKeys::Play) + SandboxCar;
    test->carSpawnPoint = scene.CreateObject("Car Spawn Point");
    test->carSpawnPoint->SetPosition(SandboxCarPoint);
    test->characterSpawnPoint = scene.CreateObject("Character Spawn Point");
    // The offset brings the character to (-3, 2, -800): 3 to the side of the car's point and 58
    // below it, since the car's point lies at height 60.
    test->characterSpawnPoint->SetPosition(SandboxCarPoint + Vector3(-3, -58, 0));
    test->characterTemplate = Asset<CharacterContainer>()->gameplayCharacterAssetRef;
    test->characterConfiguration = Asset<CharacterContainer>()->GetDefaultCharacterConfiguration();
    const ActorData& actors = Asset<PlayerActorData>()->Value();
    test->carCameraController = actors.gameplayCarCamera;
    test->characterCameraController = actors.gameplayCharacterCamera;
    // The brain is looked up on the character camera's own object, so without that camera the
    // field keeps its default.
    if (actors.gameplayCharacterCamera) test->cameraBrain = actors.gameplayCharacterCamera->GetComponent<CameraBrain>();
    return test;
}

void BuildSandboxTestScene(Scene& scene) {
    AddSandboxWorld(scene);
    AddCharacterTest(scene);
}

/// Once the sandbox stands, its car drives itself and its character walks, gets in and out.
class RandomDriversSetUp : public Component {
public:
    Ref<SandboxTest::CharacterTest> test;

protected:
    void OnStart() override {
        StartRoutine([this]() -> Routine {
            // Both spawns must be there before the next lines, which dereference them. An unset
            // test just keeps the routine waiting.
            co_await Until([this] { return test && test->SpawnedCar() && test->SpawnedCharacter(); });
            test->SpawnedCar()->Object().AddComponent<VEHICLE_AIRandomDriver>();
            test->SpawnedCharacter()->Object().AddComponent<AVATAR_AIRandomDriver>();
        });
    }
};

void BuildRandomDriversTestScene(Scene& scene) {
    AddSandboxWorld(scene);
    // AddCharacterTest hands back the very test that the set-up component then watches, so both
    // work on the same car and character.
    scene.Add<RandomDriversSetUp>()->test = AddCharacterTest(scene);
}

void BuildCharacterStressTestScene(Scene& scene) {
    scene.Add<LoadSceneOnStart>()->sceneName = SandboxMap;
    const Ref<SceneObject> camera = scene.CreateObject("Main Camera");
    camera->AddComponent<Camera>();
    // The camera stands at (0, 4, -818), 18 behind the crowd's centre and 4 above it, tilted by 8
    // degrees.
    camera->SetPose(Vector3(SandboxCarPoint.x, 4, SandboxCarPoint.z - 18), Euler(8, 0, 0));
    const Ref<CharacterStressTest> test = scene.Add<CharacterStressTest>();
    test->characterTemplate = Asset<CharacterContainer>()->npcCharacterAssetRef;
    test->characterConfiguration = Asset<CharacterContainer>()->GetDefaultCharacterConfiguration();
    test->animatorLod0 = GameplayAnimatorController();
    // Taking 60 off the car's point puts the crowd's origin at height 0, at (0, 0, -800).
    test->Object().SetPosition(SandboxCarPoint - Vector3(0, 60, 0));

    // Its controls, along the bottom of the screen.
    const Ref<SceneObject> controls = scene.CreateObject("Stress Test Controls");
    controls->AddComponent<Canvas>()->SetSortingOrder(10);
    const Kit::Screen screen(*controls);
    // The spacer takes up the free height, which pushes the panel after it to the bottom edge.
    screen.Spacer();
    const auto bar = screen.Panel().AsRow().Named("StressTestBar");
    // The slider and the value text are passed by reference to the test's own fields, so one call
    // both makes a control and hands it to the test.
    const auto count = [&bar](std::string_view label, Ref<Slider>& slider, Ref<Text>& value, float max) {
        bar.Label().Literal(label);
        slider = bar.Slider(0, max).Width(240);
        value = bar.Strong().Width(64);
    };
    count("Characters", test->totalCharactersStepper, test->totalCharactersValueText, 100);
    // Both sliders run to 100, so this one can be set higher than the number of characters.
    count("Main Detail", test->mainLodCharactersStepper, test->mainLodCharactersValueText, 100);
    const auto rig = bar.SettingRow("");
    rig->SetPlainText("Optimise Rigs");
    test->optimizeRigToggle = rig.Switch();
    bar.PrimaryButton("", {test, &CharacterStressTest::SpawnCharacters})
        .Named("SpawnCharacters")
        ->label->SetPlainText("Spawn");
    bar.Button("", {test, &CharacterStressTest::DestroyAll}).Named("DestroyAll")->label->SetPlainText("Destroy All");
}

// Six cells of 64 m make the grid 384 m along each side.
constexpr int GridCells = 6;
constexpr int GridCellSize = 64;  ///< m
// A full key adds the cell's x, its z and the level: "Debug/AssetGrid/2/3/0" is the detailed mesh
// of cell 2 3. The builder of the grid and the registration both start from this prefix, so they
// stay in step.
constexpr char GridMeshKeys[] = "Debug/AssetGrid/";

/// A tile of sand: rippled at the detailed level, flat at the other.
MeshPtr MakeGridTile(const std::string& key) {
    // The level is the last part of the key, so "/2/3/0" is detailed, while "/2/0/1" is not,
    // though its z is 0.
    const bool detailed = key.ends_with("/0");
    // A tile is 62 m wide in a cell of 64 m, which leaves a gap of 2 m between neighbours and
    // makes the cells easy to tell apart.
    const float size = static_cast<float>(GridCellSize) - 2;
    // The flat level needs hardly any geometry, so it asks for 2 by 2 where the rippled one asks
    // for 48 by 48.
    return MeshBuilder()
        .Patch(detailed ? 48 : 2, detailed ? 48 : 2,
               [size, detailed](float u, float v) {
                   // As u and v run from 0 to 1, this gives about 6.4 waves along x and 3.7 along
                   // z, at most 0.35 m high. The tile is centred on its object, because 0.5 is
                   // taken off both.
                   const float ripple = detailed ? 0.35f * std::sin(u * 40) * std::cos(v * 23) : 0;
                   return Vector3((u - 0.5f) * size, ripple, (v - 0.5f) * size);
               })
        .Build();
}

/// The streaming prototype over a grid of tiles, with the camera flying a loop above them.
void BuildAssetGridTestScene(Scene& scene) {
    scene.Add<LoadSceneOnStart>()->sceneName = SandboxMap;
    // The corner of the grid comes to (-192, 40, -800): centred on the road in x, 20 below the
    // car's point, and reaching forward in z from there to -416.
    const Vector3 origin = SandboxCarPoint + Vector3(-GridCells * GridCellSize / 2.f, -20, 0);
    const Ref<AssetGridController> grid = scene.Add<AssetGridController>();
    grid->gridSize = {GridCells, GridCells};
    grid->cellSize = GridCellSize;
    // Here 192 and 800, which shift the grid's corner to 0, 0 so that no tile lies at a negative
    // coordinate. The centre of cell 0 0, at x -160 and z -768, becomes 32, 32.
    grid->negativePreventionAddition = {-static_cast<int>(origin.x), -static_cast<int>(origin.z)};
    grid->adjacentCellsToBeShown = 1;
    // One material serves the tiles of all cells and both levels.
    const MaterialPtr sand = Materials::Lit({.color = Color::Hex(0xD8B27A)});
    for (int x = 0; x < GridCells; ++x) {
        // The outer list runs along x and the inner one along z, so a cell is found as
        // cells[x][z].
        grid->cells.emplace_back();
        for (int z = 0; z < GridCells; ++z) {
            const Ref<SceneObject> object = scene.CreateObject(fmt::format("Cell {} {}", x, z));
            // The half cell added on each axis puts the object at the middle of its cell, which is
            // where the tile's mesh is centred.
            object->SetPosition(origin + Vector3((x + 0.5f) * GridCellSize, 0, (z + 0.5f) * GridCellSize));
            const Ref<AssetCell> cell = object->AddComponent<AssetCell>();
            // Read back after SetPosition; taken earlier, it would not be the cell's centre.
            cell->cellCenter = object->Position();
            cell->lodGroup = object->AddComponent<LodGroup>();
            cell->lodGroup->size = GridCellSize;
            // Both lists grow by one entry in each pass, so an index means the same level in
            // lodAssetReferences and in the LOD group. Level 0 has to come first, as the more
            // detailed one.
            for (int level = 0; level < 2; ++level) {
                const Ref<SceneObject> shown = object->CreateChild(fmt::format("Level {}", level));
                // The renderer is made without a mesh; the key beside it says which mesh belongs
                // there, so that building the grid does not build all its tiles.
                cell->lodAssetReferences.push_back(
                    {.lod0MeshAsset = fmt::format("{}{}/{}/{}", GridMeshKeys, x, z, level),
                     .targetMesh = AddMesh(*shown, {}, sand)});
                // The rippled tile close by, the flat one further off.
                cell->lodGroup->levels.push_back({.screenRelativeHeight = level == 0 ? 0.6f : 0.02f,
                                                  .renderers = {cell->lodAssetReferences.back().targetMesh}});
            }
            grid->cells.back().push_back(cell);
        }
    }
    const Ref<SceneObject> route = scene.CreateObject("Camera Route");
    const Ref<SplineContainer> spline = route->AddComponent<SplineContainer>();
    const float span = GridCells * GridCellSize;
    // The knots lie at 20% and 80% of the span, or 76.8 m and 307.2 m from the corner, and 30
    // above the tiles. The loop thus stays inside the grid while passing over cells on all four
    // sides.
    spline->SetKnots({origin + Vector3(span * 0.2f, 30, span * 0.2f), origin + Vector3(span * 0.8f, 30, span * 0.2f),
                      origin + Vector3(span * 0.8f, 30, span * 0.8f), origin + Vector3(span * 0.2f, 30, span * 0.8f)},
                     true);
    const Ref<SceneObject> camera = scene.CreateObject("Main Camera");
    camera->AddComponent<Camera>();
    camera->SetRotation(Euler(35, 0, 0));
    const Ref<SplineFollower> follower = camera->AddComponent<SplineFollower>();
    follower->spline = spline;
    follower->speed = 40;
    follower->loop = true;
    grid->targetCameraObject = camera;
}

/// Parks the sandbox's car, seats a figure at its wheel, and lets a slider turn the wheel.
class DrivingRigSetUp : public Component {
public:
    // Filled by the builder and passed on to the DrivingRigTest, which does not exist until the
    // car has loaded.
    Ref<Slider> steeringSlider;

protected:
    void OnStart() override {
        StartRoutine([this]() -> Routine {
            // The template is awaited first, because both the pose and the spawn are worked out
            // from it.
            const TemplatePtr car =
                co_await Catalogue::LoadAsync<ObjectTemplate>(this, std::string(CarKeys::Play) + SandboxCar);
            // The pose comes from the same CarPose helper as the character test's, applied to the
            // sandbox point. Without control the car stays parked.
            const Ref<VehicleController> vehicle = Asset<VehicleScene>()->Spawn(
                *car, SandboxTest::CharacterTest::CarPose(*car, {SandboxCarPoint, {}}), {.canControl = false});
            const Ref<CarProperties> hub = vehicle->GetComponent<CarProperties>();
            // This writes to the shared PlayerActorData asset, so the parked car becomes the
            // gameplay car for whatever reads that asset.
            Asset<PlayerActorData>()->Value().gameplayCar = hub;
            const CarDriverRigData& rig = hub->Settings().carDriverRigData;
            const Ref<SceneObject> driver = Instantiate(CharacterTemplates::DisplayDriver, {hub->ObjectRef()});
            // The test's fields are filled with no co_await in between, so no frame passes while
            // it is half set up.
            const Ref<DrivingRigTest> test = Object().AddComponent<DrivingRigTest>();
            test->characterController = driver->GetComponentInChildren<CharacterController>();
            test->carDriverRigData = rig;
            test->steeringSlider = steeringSlider;
        });
    }
};

void BuildDrivingRigTestScene(Scene& scene) {
    AddSandboxWorld(scene);
    const Ref<DrivingRigSetUp> setUp = scene.Add<DrivingRigSetUp>();
    const Ref<SceneObject> controls = scene.CreateObject("Driving Rig Controls");
    controls->AddComponent<Canvas>()->SetSortingOrder(10);
    const Kit::Screen screen(*controls);
    screen.Spacer();
    const auto bar = screen.Panel().AsRow().Named("DrivingRigBar").Width(900).AlignSelf(Align::Centre);
    bar.Label().Literal("Steering");
    setUp->steeringSlider = bar.Slider(0, 1).Named("SteeringSlider").Grow();
    // The middle of the slider's range from 0 to 1, set without telling any listeners.
    setUp->steeringSlider->SetValueWithoutNotify(0.5f);
}

/// Two harness clients on test accounts, the second a little later, each with a client of its own.
class HarnessSetUp : public Component {
public:
    // The number of clients to start, one after another.
    int clients = 2;

protected:
    void OnStart() override {
        StartTask(this, [this]() -> Routine {
            BackendClient& backend = BackendClient::Instance();
            // The clients are made in turn, and a failed sign-in or a missing master server ends
            // the whole task: those already made stay, and no further ones follow.
            for (int index = 0; index < clients; ++index) {
                // A new GUID goes into each identity, so the clients never share an account,
                // either with each other or with an earlier run.
                const auto login = co_await backend.Ask(SignInRequest{
                    .Identity = {.Kind = CredentialKind::CustomId, .Value = "harness-" + Crypto::NewGuid()},
                    .TitleDataKeys = {RealtimeMultiplayer::MasterServerTitleKey}});
                if (login.error) co_return Log::Error("The harness could not sign in: {}", login.error->Message);
                // The title data holds a JSON map from server version to address. A missing entry
                // is read as an empty map and text that does not parse gives no map; both leave
                // master null and end in the error below.
                const auto masters = TryFromJson<OrderedMap<std::string, GameServerConnectionConfig>>(
                    login.result.TitleData.ValueOr(RealtimeMultiplayer::MasterServerTitleKey, "{}"));
                const GameServerConnectionConfig* master =
                    masters ? masters->Find(RealtimeMultiplayer::ServerVersion) : nullptr;
                if (!master) co_return Log::Error("The services name no master server.");

                // Created inactive, so that its components can be given their address, player and
                // ticket before they start. SetActive at the end of the pass sets them going.
                const Ref<SceneObject> object = scene->CreateObject(fmt::format("Harness {}", index), false);
                const auto client = object->AddComponent<RealtimeMultiplayer::NetworkClientController>();
                client->isGameClient = false;
                client->roomObjectPrefab.prefabNames = {"GameServerView", RoomObjectTemplate};
                AddHarnessMethods(client->norvRpcMapping);
                client->masterServerConnectionConfig.serverIp = master->ip;
                client->masterServerConnectionConfig.serverPort = master->port;
                const Ref<RealtimeNetworkManager> harness = object->AddComponent<RealtimeNetworkManager>();
                harness->networkClientController = client;
                harness->networkPlayer.playerId = login.result.PlayerId;
                harness->networkPlayer.nickName = "Harness";
                harness->sessionTicket = login.result.SessionTicket;
                // The first client comes to (0, 4, -788) and the second to (4, 4, -788), so they
                // stand side by side.
                harness->pos = SandboxCarPoint + Vector3(index * 4.f, -56, 12);
                object->AddComponent<TestCallbacks>()->client = client;
                object->SetActive(true);
                // Spaces the clients out: the next sign-in begins only after this pause.
                co_await Seconds(3);
            }
        });
    }

public:
    // Set by the builder; the task creates the clients' objects in it, so it must be set before
    // the first sign-in returns.
    Ref<Scene> scene;
};

void BuildRealtimeHarnessScene(Scene& scene) {
    scene.Add<LoadSceneOnStart>()->sceneName = SandboxMap;
    const Ref<SceneObject> camera = scene.CreateObject("Main Camera");
    camera->AddComponent<Camera>();
    // The camera is at (2, 4, -802), midway between the two clients in x, level with them and 14
    // back, so both are in front of it.
    camera->SetPose(SandboxCarPoint + Vector3(2, -56, -2), Euler(0, 0, 0));
    scene.Add<HarnessSetUp>()->scene = &scene;
}

// Both the file's name in the data folder and the name that the player loads, so the two uses must
// match.
constexpr char RecordedRun[] = "recorded_run.json";
constexpr double RecordSeconds = 6;

/// Records the sandbox car under a random driver, keeps the run in the data folder, and plays it back from its start.
class RecordedRunSetUp : public Component {
public:
    Ref<SandboxTest::CharacterTest> test;

protected:
    void OnStart() override {
        StartRoutine([this]() -> Routine {
            // The character is waited for as well, although only the car is recorded.
            co_await Until([this] { return test && test->SpawnedCar() && test->SpawnedCharacter(); });
            co_await Seconds(1);
            const Ref<CarProperties> car = test->SpawnedCar();
            const Ref<VehicleDriveRecorder> recorder = car->Object().AddComponent<VehicleDriveRecorder>();
            // The recorder needs its vehicle before Record is called.
            recorder->vehicle = car->carController;
            recorder->clip.recordName = "Sandbox run";
            const Ref<VEHICLE_AIRandomDriver> driver = car->Object().AddComponent<VEHICLE_AIRandomDriver>();
            // With no brake to apply, the random driver cannot bring the car to a stop by braking
            // during the short recording.
            driver->maxBrake = 0;
            recorder->Record();
            co_await Seconds(RecordSeconds);
            recorder->Stop();
            // The driver has to go before playback, or its random input would compete with the
            // recorded run for the same car.
            driver->Destroy();
            // The file must be written before LoadAndPlay, which is given nothing but its name.
            // Writing it atomically means that a broken-off write leaves no half file.
            Files::WriteAtomically(Files::DataFolder() / RecordedRun, ToJson(recorder->clip));
            Log::Info("Recorded {} steps of the sandbox car.", recorder->clip.StepCount());
            const Ref<VehicleRecoderHelper> player = Object().AddComponent<VehicleRecoderHelper>();
            // Playback uses the same recorder, and so the same car, which is why the recorder
            // stays on the car after Stop.
            player->recorder = recorder;
            player->clipResource = RecordedRun;
            if (player->LoadAndPlay()) Log::Info("Playing the recorded run.");
        });
    }
};

void BuildRecordedRunTestScene(Scene& scene) {
    AddSandboxWorld(scene);
    scene.Add<RecordedRunSetUp>()->test = AddCharacterTest(scene);
}

// The template key that the thrower and the cannon share, so both fire the same ball.
constexpr char ThrownBall[] = "Debug/ThrownBall";

/// Hands the thrower the main camera once the cameras stand.
class CameraFinder : public Component {
public:
    Ref<ObjectThrower> thrower;

protected:
    // Looks again on each frame until there is a main camera, since none may exist when the scene
    // is built. A camera that is already set is left alone.
    void OnFrame() override {
        if (thrower && !thrower->camera) thrower->camera = Camera::Main();
        if (cannon && !cannon->shootCamera) cannon->shootCamera = Camera::Main();
    }

public:
    Ref<DamageTestCannon> cannon;
};

void BuildThrownBall(SceneObject& object) {
    AddMesh(object, MeshBuilder().Ellipsoid({}, Vector3(0.3f)).Build(),
            Materials::Lit({.color = Color::Hex(0xFF5A36)}));
    // The radius equals that of the mesh, so the ball touches things where it is seen to.
    object.AddComponent<SphereCollider>(0.3f);
    object.AddComponent<RigidBody>(20);
}

/// The sandbox with balls to throw at the car: each click throws one from the camera at what it points at.
void BuildDamageTestLabScene(Scene& scene) {
    AddSandboxWorld(scene);
    AddCharacterTest(scene);
    const Ref<ObjectThrower> thrower = scene.Add<ObjectThrower>();
    thrower->thrownTemplate = ThrownBall;
    const Ref<DamageTestCannon> cannon = thrower->Object().AddComponent<DamageTestCannon>();
    cannon->projectileTemplate = ThrownBall;
    // The finder sits on the thrower's object, along with the cannon, and serves them both.
    const Ref<CameraFinder> finder = thrower->Object().AddComponent<CameraFinder>();
    finder->thrower = thrower;
    finder->cannon = cannon;

    // The hint sits over the car; the thrower reads the pointer itself, so a tap on the hint throws too.
    const Ref<SceneObject> hint = scene.CreateObject("Throw Hint");
    hint->AddComponent<Canvas>()->SetSortingOrder(10);
    const Kit::Screen screen(*hint);
    const auto pill = screen.Centre().Pill().Named("ThrowHint");
    pill.Label().Literal("Tap to throw a ball, F to fire one where the pointer is");
    pill.TouchArea().Named("ThrowArea");
}

}  // namespace

// Must run before any of these scenes is asked for by name. The templates and meshes are
// registered here too, because the scenes refer to them by key alone.
void RegisterDebugScenes() {
    Catalogue::RegisterTemplate(ThrownBall, BuildThrownBall);
    Catalogue::RegisterScene("DamageTestLab", BuildDamageTestLabScene);
    Catalogue::RegisterScene("DrivingRigTest", BuildDrivingRigTestScene);
    Catalogue::RegisterTemplate(RoomObjectTemplate, BuildRoomObject);
    Catalogue::RegisterScene("RealtimeHarness", BuildRealtimeHarnessScene);
    Catalogue::RegisterScene("RecordedRunTest", BuildRecordedRunTestScene);
    // One pattern covers the 72 keys of the grid, 6 by 6 cells at two levels. MakeGridTile runs on
    // a worker thread, so it must go on using just its key and constants and must not touch the
    // scene.
    Catalogue::RegisterAsset<Mesh>(std::string(GridMeshKeys) + "*", MakeGridTile, Catalogue::Thread::Worker);
    Catalogue::RegisterScene("AssetGridTest", BuildAssetGridTestScene);
    Catalogue::RegisterScene("SandboxTest", BuildSandboxTestScene);
    Catalogue::RegisterScene("RandomDriversTest", BuildRandomDriversTestScene);
    Catalogue::RegisterScene("CharacterStressTest", BuildCharacterStressTestScene);
}

}  // namespace NORV::Velkor

#endif
