/*
 * Runs single steps of the drifter's tutorials and checks when they end, when they let the loading
 * screen go and what a skip does. A step is prepared on a manager, its fields are set, and
 * InitializeTutorials starts it; from then on it is driven by events, by frames or by a skip. The
 * fixture counts the loading screen's closing and records each freeze signal, since a step that
 * holds the screen must release it exactly once. A derived fixture adds flat ground, a police car,
 * a passenger and the player's car for the chase.
 */
#include <gtest/gtest.h>

#include "camera_character/abilities/character_locomotion_controller.h"
#include "camera_character/character/character_visual_controller.h"
#include "camera_character/data/camera_data.h"
#include "camera_character/data/character_events.h"
#include "car/car_properties.h"
#include "car/data/drift_data.h"
#include "car/data/driving_events.h"
#include "car/garage/data/car_configuration.h"
#include "core/data/game_state.h"
#include "core/data/scene_flow.h"
#include "gameplay/career/data/career_data.h"
#include "gameplay/tutorial/steps/drifter_career_steps.h"
#include "gameplay/tutorial/steps/drifter_chase_steps.h"
#include "gameplay/tutorial/velkor_tutorial_manager.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "platform/scene/catalogue.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_wheel.h"
#include "support/frames.h"
#include "support/progression_fixture.h"
#include "support/proving_ground.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;

// Holds one manager and the listeners that tests share. The step number 8 is fixed, and a test
// that needs a second run adds another manager to the same object.
class DrifterStepsTest : public testing::Test {
protected:
    // The object is created inactive and switched on after the manager is in place, so the manager
    // starts with its object complete. The object also owns the listener.
    DrifterStepsTest() {
        object = SceneObject::Create("Tutorials", false);
        manager = object->AddComponent<VelkorTutorialManager>();
        object->SetActive(true);
        Asset(Events::SceneLoadingComplete)->AddListener(object, [this] { ++closes; });
    }

    // Adds a tutorial of the wanted owner type and returns its step unstarted, so that a test can
    // still change its fields. Steps that read data from their owner need the matching owner type.
    template <class Step, class Owner = Tutorial>
    Step& Prepare() {
        return manager->AddTutorial<Owner>(8).template AddStep<Step>();
    }

    Ref<SceneObject> object;
    Ref<VelkorTutorialManager> manager;
    Heard<bool> freezes{*Asset(Events::ToggleSceneLoadingFreeze)};
    int closes = 0;
};

TEST_F(DrifterStepsTest, APoliceCarThatCannotBeHadLetsTheLoadingScreenGoAndLeavesTheStepToBeSkipped) {
    auto& preparation = Prepare<DrifterPerformDriftingWithNpc, DrifterCareerPoliceChaseAiTutorial>();
    // The cast is sound because Prepare made this tutorial with the same owner type. The reference
    // must be set before the start, when the step begins to load.
    static_cast<DrifterCareerPoliceChaseAiTutorial&>(*manager->Tutorials().front()).policeCarAssetReference =
        "car-that-is-not-sold";
    manager->InitializeTutorials();
    EXPECT_EQ(freezes, (std::vector{true}));

    Asset<GameStateScriptableEvent>()->Raise(GameState::Gameplay);
    RunFrames(2);
    EXPECT_EQ(freezes, (std::vector{true, false}));
    EXPECT_EQ(closes, 1);
    // Failure to load frees the screen but does not complete the step, so the player sees the game
    // and can skip. The skip must not close the screen again.
    EXPECT_TRUE(preparation.IsActiveStep());
    manager->SkipCurrentRunningTutorial();
    EXPECT_TRUE(preparation.IsStepCompleted());
    EXPECT_EQ(closes, 1) << "the loading screen was let go once";
}

/// The chase staged on flat ground: a police car that loads, and the player's car arriving in play, which has no seats
/// for passengers to hang out of.
class ChasePreparationTest : public DrifterStepsTest {
protected:
    // Registers the assets that the chase loads by name. The police configuration is captured by
    // reference in the template, so it must stay in place in the container as long as cars are
    // made from it.
    ChasePreparationTest() {
        AddFlatGround();
        CarConfiguration& police = Asset<CarContainer>()->AddCar("test-police");
        police.gameCarAssetReferenceRef = "Test/PoliceCar";
        Asset<CarContainer>()->Initialize();
        Catalogue::RegisterTemplate("Test/PoliceCar", [&police](SceneObject& car) {
            car.AddComponent<RigidBody>(1500);
            car.AddComponent<BoxCollider>(Vector3(1.8f, 1.15f, 4.6f), Vector3(0, 0.8f, 0));
            const Ref<VehicleController> vehicle = car.AddComponent<VehicleController>();
            // The signs pick the corner: (-1, 1) puts a wheel at x = -0.78, z = 1.38, and all four
            // share the height 0.43.
            for (const Vector2& place : {Vector2(-1, 1), Vector2(1, 1), Vector2(-1, -1), Vector2(1, -1)}) {
                const Ref<SceneObject> wheel = car.CreateChild("Wheel");
                wheel->SetLocalPosition({place.x * 0.78f, 0.43f, place.y * 1.38f});
                wheel->AddComponent<WheelCollider>();
                vehicle->wheels.push_back(wheel->AddComponent<VehicleWheel>());
            }
            car.AddComponent<CarProperties>()->carConfiguration = &police;
        });
        Catalogue::RegisterTemplate("Test/Passenger", [](SceneObject& npc) {
            npc.AddComponent<CapsuleCollider>(0.3f, 1.8f, Vector3(0, 0.9f, 0));
            npc.AddComponent<CharacterLocomotionController>();
            npc.CreateChild("Looks")->AddComponent<CharacterVisualController>();
        });
    }

    // Sets both the tutorial's assets and the step's places before starting. The passenger names
    // alone vary between the tests; an empty list leaves nobody to seat.
    DrifterPerformDriftingWithNpc& Prepare(std::vector<std::string> passengers) {
        auto& step = DrifterStepsTest::Prepare<DrifterPerformDriftingWithNpc, DrifterCareerPoliceChaseAiTutorial>();
        chase = static_cast<DrifterCareerPoliceChaseAiTutorial*>(manager->Tutorials().front().get());
        chase->policeCarAssetReference = "test-police";
        chase->characterPrefab = "Test/Passenger";
        step.policeCarPosition = {0, 0, -40};
        step.carTargetPosition = {0, 0.2f, 0};
        step.npcCharacterConfigurations = std::move(passengers);
        manager->InitializeTutorials();
        return step;
    }

    /// Play begins and the player's car is spawned away from its start.
    void BeginPlay() {
        Asset<GameStateScriptableEvent>()->Raise(GameState::Gameplay);
        // Created inactive so that the body, the collider and the configuration are there when the
        // car wakes. The event follows after the activation.
        const Ref<SceneObject> car = SceneObject::Create("Player Car", false);
        // About 42 metres from the target at the origin, so a car found near the target must have
        // been moved by the step.
        car->SetPosition({30, 0, 30});
        car->AddComponent<RigidBody>(1500);
        car->AddComponent<BoxCollider>(Vector3(1.8f, 1.15f, 4.6f), Vector3(0, 0.8f, 0));
        car->AddComponent<CarProperties>()->carConfiguration = &playerCar;
        car->SetActive(true);
        Asset(Events::CarSpawnComplete)->Raise(car);
    }

    CarConfiguration playerCar;
    Ref<DrifterCareerPoliceChaseAiTutorial> chase;
};

TEST_F(ChasePreparationTest, WithNoPassengersThePreparationEndsOnceTheRestIsReady) {
    auto& preparation = Prepare({});
    BeginPlay();
    // Loading takes an unknown number of frames, so the test polls for up to 10 seconds; the
    // action count in the message shows how far it came.
    ASSERT_TRUE(RunUntil([&] { return preparation.IsStepCompleted(); }, 10)) << preparation.StepActionCount();
    EXPECT_EQ(freezes, (std::vector{true, false}));
    EXPECT_EQ(closes, 1);
    ASSERT_TRUE(chase->copCar && chase->playerCar);
    EXPECT_FALSE(chase->copCar->Object().IsActive()) << "the police car waits out of sight";
    EXPECT_NEAR(Distance(chase->playerCar->Object().Position(), preparation.carTargetPosition), 0, 0.5f);
    EXPECT_TRUE(chase->npcCharacters.empty());
    // The step has already ended and closed the screen, so a skip that comes late must not do it
    // again.
    manager->SkipCurrentRunningTutorial();
    RunSeconds(1);
    EXPECT_EQ(closes, 1) << "the loading screen was let go once";
}

TEST_F(ChasePreparationTest, ACarWithoutSeatsLetsTheLoadingScreenGoAndASkipEndsThePreparation) {
    auto& preparation = Prepare({"nobody-in-particular"});
    BeginPlay();
    // Two entries mean that the freeze was set and then released, although the passenger cannot be
    // seated.
    ASSERT_TRUE(RunUntil([&] { return freezes.size() == 2; }, 10)) << preparation.StepActionCount();
    EXPECT_EQ(freezes, (std::vector{true, false}));
    EXPECT_EQ(closes, 1);
    ASSERT_EQ(chase->npcCharacters.size(), 1u) << "the passenger was made, but has nowhere to sit";
    // Gives the remaining actions time to finish. Exactly one stays open, which is what keeps the
    // step from ending by itself.
    RunSeconds(2.5);
    EXPECT_EQ(preparation.StepActionCount(), DrifterPerformDriftingWithNpc::PreparationCount - 1);
    EXPECT_TRUE(preparation.IsActiveStep()) << "it waits for the player's skip";

    manager->SkipCurrentRunningTutorial();
    EXPECT_TRUE(preparation.IsStepCompleted());
    RunSeconds(1);
    EXPECT_EQ(freezes, (std::vector{true, false}));
    EXPECT_EQ(closes, 1);
}

TEST_F(DrifterStepsTest, ThePoliceCarFacesThePlayersCarLevelWhateverTheSlope) {
    for (const Vector3& player : {Vector3(10, 0, 0), Vector3(10, 6, 0), Vector3(0, -3, -8)}) {
        // The height is the camera's 2 plus the lift of 0.5, and stays 2.5 however high the
        // player's car stands.
        const Pose pose = ChaseTutorial::BehindTheCamera({0, 2, 0}, player, 0.5f, Quaternion());
        const Vector3 facing = pose.rotation * Axis::Forward;
        // The height difference is dropped before normalising: (10, 6, 0) gives the direction (1,
        // 0, 0), and (0, -3, -8) gives (0, 0, -1).
        const Vector3 level = Normalized(Vector3(player.x, 0, player.z));
        EXPECT_NEAR(Distance(facing, level), 0, 1e-4f) << player.x << "," << player.y << "," << player.z;
        EXPECT_FLOAT_EQ(pose.position.y, 2.5f);
    }
    // Standing on the player's car, it keeps a rotation rather than none.
    const Pose onTop = ChaseTutorial::BehindTheCamera({1, 0, 1}, {1, 0, 1}, 0, Quaternion());
    // With both at one place the level direction has no length and cannot be normalised; a length
    // of 1 here rules out a zero or undefined rotation.
    EXPECT_NEAR(Length(onTop.rotation * Axis::Forward), 1, 1e-4f);
}

TEST_F(DrifterStepsTest, TheDriftLessonEndsAtItsTargetOrAtItsTimeOut) {
    auto& none = Prepare<PerformDriftingStep>();
    none.targetDriftPoints = 0;
    manager->InitializeTutorials();
    EXPECT_TRUE(none.IsStepCompleted()) << "a target of nothing is reached at the first look";

    manager = object->AddComponent<VelkorTutorialManager>();
    auto& timed = Prepare<PerformDriftingStep>();
    timed.targetDriftPoints = 1000;
    timed.stepTimeout = 3;
    // A score left over from earlier driving, above the target of 1000. Were it not cleared at the
    // start, the step would end at its first look.
    Asset<DriftDataVariable>()->Value().driftPoints = 5000;
    manager->InitializeTutorials();
    EXPECT_EQ(Asset<DriftDataVariable>()->Value().driftPoints, 0) << "the score starts again with the lesson";
    RunSeconds(2.9);
    EXPECT_FALSE(timed.IsStepCompleted());
    // Within one look's wait of the time-out.
    RunSeconds(0.1 + PerformDriftingStep::CheckSeconds + 0.05);
    EXPECT_TRUE(timed.IsStepCompleted());
    manager->Destroy();
}

TEST_F(DrifterStepsTest, TheChaseEndsOnlyAfterTheArrivalsCutSequenceAndReturnsHomeOnce) {
    // An empty object is enough, since the sequence is skipped and never has to play.
    Catalogue::RegisterTemplate("Test/Arrival", [](SceneObject&) {});
    int returns = 0;
    Asset(Events::ReturnToGarage)->AddListener(object, [&] { ++returns; });
    auto& chase = Prepare<DrifterCopChaseStep, DrifterCareerPoliceChaseAiTutorial>();
    chase.cutSequencePrefabAsset = "Test/Arrival";
    manager->InitializeTutorials();

    const Asset<StringScriptableEvent> messages(Events::CutSequenceMessage);
    // SequenceEnded is among these on purpose: it counts for nothing until the arrival has begun
    // its own sequence.
    for (const char* other : {"SequenceEnded", "StartPoliceSiren", "CutSceneVideoStarted"}) messages->Raise(other);
    EXPECT_TRUE(chase.IsActiveStep()) << "the end of another cut sequence is not the arrival's";

    messages->Raise("CutSceneDrifterSafeHouseReached");
    RunFrames(2);
    ASSERT_TRUE(chase.IsCutScenePlaying());
    chase.SkipCutScene();
    EXPECT_TRUE(chase.IsStepCompleted());
    EXPECT_FALSE(chase.IsCutScenePlaying());
    manager->SkipCurrentRunningTutorial();
    // After the skip the sequence's own end may still be announced. The step has finished by then,
    // so the count of returns stays at 1.
    messages->Raise("SequenceEnded");
    EXPECT_EQ(returns, 1);
}

TEST_F(DrifterStepsTest, TheWayToTheCarEndsOnlyWhenTheCharacterDrives) {
    int stops = 0;
    Asset<CareerData>()->stopNavigationArrow.Add(object, [&] { ++stops; });
    auto& toCar = Prepare<DrifterCareerStep02>();
    manager->InitializeTutorials();
    // The same event reports leaving and taking the wheel, so the step has to look at its value
    // and not just at its arrival.
    Asset(Events::DriveStatusChanged)->Raise(false);
    EXPECT_FALSE(toCar.IsStepCompleted());
    Asset(Events::DriveStatusChanged)->Raise(true);
    EXPECT_TRUE(toCar.IsStepCompleted());
    EXPECT_EQ(stops, 1);
    Asset(Events::DriveStatusChanged)->Raise(true);
    // A single stop over the whole test shows that the finished step no longer reacts to the
    // event.
    EXPECT_EQ(stops, 1);
}

}  // namespace
}  // namespace NORV::Testing
