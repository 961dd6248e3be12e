#include <gtest/gtest.h>

#include "camera_character/data/camera_data.h"
#include "camera_character/data/character_events.h"
#include "car/data/driving_events.h"
#include "car/garage/data/car_configuration.h"
#include "car/garage/data/car_data_assets.h"
#include "core/data/scene_flow.h"
#include "gameplay/career/data/career_data.h"
#include "gameplay/tutorial/steps/police_start_step.h"
#include "gameplay/tutorial/velkor_tutorial_manager.h"
#include "platform/base/preferences.h"
#include "support/frames.h"
#include "support/progression_fixture.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;

class PoliceTutorialTest : public testing::Test {
protected:
    PoliceTutorialTest() {
        const Asset<CarContainer> cars;
        cars->AddCar("car-nasma");
        cars->AddCar("car-dawria");
        cars->Initialize();
        selectedCar->SetValue(0);
        Asset<CareerData>()->Value().playerCareerConfig.playerCareerProgression =
            std::make_shared<PoliceCareerProgression>();

        const Ref<SceneObject> object = SceneObject::Create("Tutorials", false);
        manager = object->AddComponent<VelkorTutorialManager>();
        tutorial = &manager->AddTutorial<PoliceCareerTutorial>(6, true);
        start = &tutorial->AddStep<PoliceStartGameplayStep>();
        start->playGame = false;
        object->SetActive(true);
    }

    void Begin() {
        manager->InitializeTutorials();
        manager->StartPoliceTutorial();
        RunFrames(2);
    }

    static PoliceCareerProgression& Police() { return *PoliceProgression(); }
    static int StoredCarIndex() { return Preferences::GetInt(CarPreferences::SelectedCarIndex.name, -7); }

    Asset<IntPreferenceData> selectedCar{CarPreferences::SelectedCarIndex};
    Heard<bool> freezes{*Asset(Events::ToggleSceneLoadingFreeze)};
    Ref<VelkorTutorialManager> manager;
    PoliceCareerTutorial* tutorial = nullptr;
    PoliceStartGameplayStep* start = nullptr;
};

struct CarCase {
    const char* policeCar;
    bool skipsBeforeTheCarSpawns;
    int indexWhileWaiting;
};

class PoliceTutorialCarTest : public PoliceTutorialTest, public testing::WithParamInterface<CarCase> {};

TEST_P(PoliceTutorialCarTest, TheTutorialCarStandsInOnlyInMemoryAndThePlayersChoiceComesBack) {
    start->defaultCarConfiguration = GetParam().policeCar;
    Begin();
    EXPECT_EQ(selectedCar->Value(), GetParam().indexWhileWaiting);
    EXPECT_EQ(StoredCarIndex(), 0);

    Asset<GameStateScriptableEvent>()->Raise(GameState::Gameplay);
    if (GetParam().skipsBeforeTheCarSpawns) {
        Asset(Events::SkipTutorial)->Raise();
    } else {
        Asset(Events::CarSpawnComplete)->Raise(SceneObject::Create("Police Car"));
        EXPECT_TRUE(tutorial->PoliceCar);
    }
    EXPECT_EQ(selectedCar->Value(), 0);
    EXPECT_EQ(StoredCarIndex(), 0);
}

// A car that is not in the list stands in for nothing: its index of -1 is never applied.
INSTANTIATE_TEST_SUITE_P(Cars, PoliceTutorialCarTest,
                         testing::Values(CarCase{"car-dawria", false, 1}, CarCase{"car-dawria", true, 1},
                                         CarCase{"car-missing", false, 0}));

TEST_F(PoliceTutorialTest, ASkipStopsTheStartLiftsTheLoadingScreenAndGivesThePoliceRoleBack) {
    Begin();
    ASSERT_TRUE(Police().isTutorialRunning);
    Asset<GameStateScriptableEvent>()->Raise(GameState::Gameplay);
    ASSERT_EQ(freezes, std::vector{true});
    ASSERT_TRUE(start->IsHoldingLoadingScreen());

    bool isLoadingScreenClosed = false;
    Asset(Events::SceneLoadingComplete)->AddListener(manager, [&] { isLoadingScreenClosed = true; });
    Police().disableAskForId = true;
    Asset(Events::SkipTutorial)->Raise();
    EXPECT_EQ(freezes, (std::vector{true, false}));
    EXPECT_TRUE(isLoadingScreenClosed);
    EXPECT_TRUE(tutorial->IsTutorialCompleted());
    EXPECT_FALSE(Police().isTutorialRunning);
    EXPECT_FALSE(Police().disableAskForId);

    // What the skipped step listened to reaches it no more.
    Asset(Events::CharacterSpawnComplete)->Raise(SceneObject::Create("Police Officer"));
    Asset<GameStateScriptableEvent>()->Raise(GameState::Gameplay);
    RunFrames(5);
    EXPECT_FALSE(tutorial->PoliceCharacter);
    EXPECT_EQ(freezes.size(), 2u);
}

TEST_F(PoliceTutorialTest, OutsideThePoliceTutorialTheStartDoesNothing) {
    Tutorial& other = manager->AddTutorial<Tutorial>(7);
    auto& stray = other.AddStep<PoliceStartGameplayStep>();
    stray.playGame = false;
    LogCapture log;
    manager->InitializeTutorials();
    RunFrames(2);
    EXPECT_TRUE(log.Contains("PoliceStartGameplayStep must be used within a PoliceCareerTutorial."));
    EXPECT_FALSE(Police().isTutorialRunning);
    EXPECT_EQ(selectedCar->Value(), 0);
}

}  // namespace
}  // namespace NORV::Testing
