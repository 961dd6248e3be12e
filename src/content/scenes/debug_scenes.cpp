#if VELKOR_DEBUG_TOOLS

#include "content/scenes/debug_scenes.h"

#include "camera_character/abilities/character_locomotion_controller.h"
#include "camera_character/data/character_configuration.h"
#include "car/car_properties.h"
#include "content/camera_character/camera_sets.h"
#include "content/car/car_roster.h"
#include "content/driving/driving_content.h"
#include "core/data/player_actor_data.h"
#include "debug/rigs/character_test.h"
#include "debug/rigs/random_drivers.h"
#include "debug/rigs/scene_tools.h"
#include "debug/rigs/test_rigs.h"
#include "platform/camera_rig/camera_brain.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/text.h"
#include "platform/render/camera.h"
#include "platform/scene/catalogue.h"
#include "platform/scene/scene.h"
#include "platform/vehicle/vehicle_scene.h"
#include "ui/framework/kit/kit.h"

namespace NORV::Velkor {
namespace {

/// A straight of the light highway map, away from its junctions.
const Vector3 SandboxCarPoint{0, 60, -800};
constexpr char SandboxMap[] = "HighwayLite";
constexpr char SandboxCar[] = "car-nasma";

/// The map, the driving managers and the gameplay cameras, as play has them, without the managers of start-up.
void AddSandboxWorld(Scene& scene) {
    scene.Add<LoadSceneOnStart>()->sceneName = SandboxMap;
    AddDrivingManagers(scene);
    AddGameplayCameras(scene);
}

Ref<SandboxTest::CharacterTest> AddCharacterTest(Scene& scene) {
    const Ref<SandboxTest::CharacterTest> test = scene.Add<SandboxTest::CharacterTest>();
    test->carTemplate = std::string(CarKeys::Play) + SandboxCar;
    test->carSpawnPoint = scene.CreateObject("Car Spawn Point");
    test->carSpawnPoint->SetPosition(SandboxCarPoint);
    test->characterSpawnPoint = scene.CreateObject("Character Spawn Point");
    test->characterSpawnPoint->SetPosition(SandboxCarPoint + Vector3(-3, -58, 0));
    test->characterTemplate = Asset<CharacterContainer>()->gameplayCharacterAssetRef;
    test->characterConfiguration = Asset<CharacterContainer>()->GetDefaultCharacterConfiguration();
    const ActorData& actors = Asset<PlayerActorData>()->Value();
    test->carCameraController = actors.gameplayCarCamera;
    test->characterCameraController = actors.gameplayCharacterCamera;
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
            co_await Until([this] { return test && test->SpawnedCar() && test->SpawnedCharacter(); });
            test->SpawnedCar()->Object().AddComponent<VEHICLE_AIRandomDriver>();
            test->SpawnedCharacter()->Object().AddComponent<AVATAR_AIRandomDriver>();
        });
    }
};

void BuildRandomDriversTestScene(Scene& scene) {
    AddSandboxWorld(scene);
    scene.Add<RandomDriversSetUp>()->test = AddCharacterTest(scene);
}

void BuildCharacterStressTestScene(Scene& scene) {
    scene.Add<LoadSceneOnStart>()->sceneName = SandboxMap;
    const Ref<SceneObject> camera = scene.CreateObject("Main Camera");
    camera->AddComponent<Camera>();
    camera->SetPose(Vector3(SandboxCarPoint.x, 4, SandboxCarPoint.z - 18), Euler(8, 0, 0));
    const Ref<CharacterStressTest> test = scene.Add<CharacterStressTest>();
    test->characterTemplate = Asset<CharacterContainer>()->npcCharacterAssetRef;
    test->characterConfiguration = Asset<CharacterContainer>()->GetDefaultCharacterConfiguration();
    test->Object().SetPosition(SandboxCarPoint - Vector3(0, 60, 0));

    // Its controls, along the bottom of the screen.
    const Ref<SceneObject> controls = scene.CreateObject("Stress Test Controls");
    controls->AddComponent<Canvas>()->SetSortingOrder(10);
    const Kit::Screen screen(*controls);
    screen.Spacer();
    const auto bar = screen.Panel().AsRow().Named("StressTestBar");
    const auto count = [&bar](std::string_view label, Ref<Slider>& slider, Ref<Text>& value, float max) {
        bar.Label().Literal(label);
        slider = bar.Slider(0, max).Width(240);
        value = bar.Strong().Width(64);
    };
    count("Characters", test->totalCharactersStepper, test->totalCharactersValueText, 100);
    count("Main Detail", test->mainLodCharactersStepper, test->mainLodCharactersValueText, 100);
    const auto rig = bar.SettingRow("");
    rig->SetPlainText("Optimise Rigs");
    test->optimizeRigToggle = rig.Switch();
    bar.PrimaryButton("", {test, &CharacterStressTest::SpawnCharacters})
        .Named("SpawnCharacters")
        ->label->SetPlainText("Spawn");
    bar.Button("", {test, &CharacterStressTest::DestroyAll}).Named("DestroyAll")->label->SetPlainText("Destroy All");
}

}  // namespace

void RegisterDebugScenes() {
    Catalogue::RegisterScene("SandboxTest", BuildSandboxTestScene);
    Catalogue::RegisterScene("RandomDriversTest", BuildRandomDriversTestScene);
    Catalogue::RegisterScene("CharacterStressTest", BuildCharacterStressTestScene);
}

}  // namespace NORV::Velkor

#endif
