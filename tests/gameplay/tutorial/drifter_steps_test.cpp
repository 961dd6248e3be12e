#include <gtest/gtest.h>

#include "camera_character/data/camera_data.h"
#include "camera_character/data/character_events.h"
#include "car/data/drift_data.h"
#include "core/data/game_state.h"
#include "core/data/scene_flow.h"
#include "gameplay/career/data/career_data.h"
#include "gameplay/tutorial/steps/drifter_career_steps.h"
#include "gameplay/tutorial/steps/drifter_chase_steps.h"
#include "gameplay/tutorial/velkor_tutorial_manager.h"
#include "platform/scene/catalogue.h"
#include "support/frames.h"
#include "support/progression_fixture.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;

class DrifterStepsTest : public testing::Test {
protected:
    DrifterStepsTest() {
        object = SceneObject::Create("Tutorials", false);
        manager = object->AddComponent<VelkorTutorialManager>();
        object->SetActive(true);
        Asset(Events::SceneLoadingComplete)->AddListener(object, [this] { ++closes; });
    }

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
    static_cast<DrifterCareerPoliceChaseAiTutorial&>(*manager->Tutorials().front()).policeCarAssetReference =
        "car-that-is-not-sold";
    manager->InitializeTutorials();
    EXPECT_EQ(freezes, (std::vector{true}));

    Asset<GameStateScriptableEvent>()->Raise(GameState::Gameplay);
    RunFrames(2);
    EXPECT_EQ(freezes, (std::vector{true, false}));
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(preparation.IsActiveStep());
    manager->SkipCurrentRunningTutorial();
    EXPECT_TRUE(preparation.IsStepCompleted());
    EXPECT_EQ(closes, 1) << "the loading screen was let go once";
}

TEST_F(DrifterStepsTest, ThePoliceCarFacesThePlayersCarLevelWhateverTheSlope) {
    for (const Vector3& player : {Vector3(10, 0, 0), Vector3(10, 6, 0), Vector3(0, -3, -8)}) {
        const Pose pose = ChaseTutorial::BehindTheCamera({0, 2, 0}, player, 0.5f, Quaternion());
        const Vector3 facing = pose.rotation * Axis::Forward;
        const Vector3 level = Normalized(Vector3(player.x, 0, player.z));
        EXPECT_NEAR(Distance(facing, level), 0, 1e-4f) << player.x << "," << player.y << "," << player.z;
        EXPECT_FLOAT_EQ(pose.position.y, 2.5f);
    }
    // Standing on the player's car, it keeps a rotation rather than none.
    const Pose onTop = ChaseTutorial::BehindTheCamera({1, 0, 1}, {1, 0, 1}, 0, Quaternion());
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
    Catalogue::RegisterTemplate("Test/Arrival", [](SceneObject&) {});
    int returns = 0;
    Asset(Events::ReturnToGarage)->AddListener(object, [&] { ++returns; });
    auto& chase = Prepare<DrifterCopChaseStep, DrifterCareerPoliceChaseAiTutorial>();
    chase.cutSequencePrefabAsset = "Test/Arrival";
    manager->InitializeTutorials();

    const Asset<StringScriptableEvent> messages(Events::CutSequenceMessage);
    for (const char* other : {"SequenceEnded", "StartPoliceSiren", "CutSceneVideoStarted"}) messages->Raise(other);
    EXPECT_TRUE(chase.IsActiveStep()) << "the end of another cut sequence is not the arrival's";

    messages->Raise("CutSceneDrifterSafeHouseReached");
    RunFrames(2);
    ASSERT_TRUE(chase.IsCutScenePlaying());
    chase.SkipCutScene();
    EXPECT_TRUE(chase.IsStepCompleted());
    EXPECT_FALSE(chase.IsCutScenePlaying());
    manager->SkipCurrentRunningTutorial();
    messages->Raise("SequenceEnded");
    EXPECT_EQ(returns, 1);
}

TEST_F(DrifterStepsTest, TheWayToTheCarEndsOnlyWhenTheCharacterDrives) {
    int stops = 0;
    Asset<CareerData>()->stopNavigationArrow.Add(object, [&] { ++stops; });
    auto& toCar = Prepare<DrifterCareerStep02>();
    manager->InitializeTutorials();
    Asset(Events::DriveStatusChanged)->Raise(false);
    EXPECT_FALSE(toCar.IsStepCompleted());
    Asset(Events::DriveStatusChanged)->Raise(true);
    EXPECT_TRUE(toCar.IsStepCompleted());
    EXPECT_EQ(stops, 1);
    Asset(Events::DriveStatusChanged)->Raise(true);
    EXPECT_EQ(stops, 1);
}

}  // namespace
}  // namespace NORV::Testing
