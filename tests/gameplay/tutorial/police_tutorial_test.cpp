/*
 * Drives the police career lessons through a tutorial manager and checks the events, career flags
 * and stored preferences they leave behind. The fixture builds a tutorial that opens with the
 * start step. A test either lets that step run, or calls Stage to count it as done and put the
 * step under test behind it, and then calls Begin. After that the test plays the rest of the game
 * by hand: it raises game states, skips and police callbacks, and runs frames so that waiting
 * steps can go on. Test and steps meet through shared assets, so the fixture puts the cars, the
 * selection and the police progression in place first.
 */
#include <gtest/gtest.h>

#include "camera_character/abilities/character_locomotion_controller.h"
#include "camera_character/data/camera_data.h"
#include "camera_character/data/character_events.h"
#include "car/data/driving_events.h"
#include "car/garage/data/car_configuration.h"
#include "car/garage/data/car_data_assets.h"
#include "core/data/scene_flow.h"
#include "gameplay/career/data/career_data.h"
#include "gameplay/tutorial/steps/message_steps.h"
#include "gameplay/tutorial/steps/police_arrest_steps.h"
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
        // The order fixes the indices: car-nasma is 0, the player's choice, and car-dawria is 1. A
        // step that selected its police car instead of lending it would turn the index from 0 to
        // 1.
        cars->AddCar("car-nasma");
        cars->AddCar("car-dawria");
        cars->Initialize();
        selectedCar->SetValue(0);
        // Police() dereferences the progression without a check, so a police career has to be in
        // place before a test or a step asks for it.
        Asset<CareerData>()->Value().playerCareerConfig.playerCareerProgression =
            std::make_shared<PoliceCareerProgression>();

        // Created inactive and switched on only at the end of the constructor, so the manager
        // comes alive with its tutorial and first step already added.
        const Ref<SceneObject> object = SceneObject::Create("Tutorials", false);
        manager = object->AddComponent<VelkorTutorialManager>();
        tutorial = &manager->AddTutorial<PoliceCareerTutorial>(6, true);
        start = &tutorial->AddStep<PoliceStartGameplayStep>();
        start->playGame = false;
        object->SetActive(true);
    }

    /// The tutorial, from the step under test on, as the start would have left it: the officer on foot beside the
    /// prisoner, the police role given to the tutorial.
    template <class Step>
    Step& Stage(float metresApart) {
        police = SceneObject::Create("Officer");
        prisoner = SceneObject::Create("Opponent Prisoner");
        // The two stand apart along x alone, so metresApart is their whole distance as long as the
        // officer has not been moved.
        prisoner->SetPosition({metresApart, 0, 0});
        tutorial->PoliceCharacter = police->AddComponent<CharacterLocomotionController>();
        tutorial->PrisonerCharacter = prisoner->AddComponent<CharacterLocomotionController>();
        tutorial->PrisonerTarget = SceneObject::Create("Marker");
        // Done without telling the manager, so nothing starts yet. Begin then finds the step under
        // test as the first one left to run.
        start->CompleteWithoutNotify();
        // Set by hand, because the start step that would have taken the role is passed over.
        Police().isTutorialRunning = true;
        Step& step = tutorial->AddStep<Step>();
        // A further step gives the tutorial somewhere to go, so a test can tell the end of one
        // step from the end of the lessons.
        next = &tutorial->AddStep<AppreciationMessageStep>();
        return step;
    }

    // Initialises before it starts the police tutorial, then runs two frames so that what the
    // first step set going has had a chance to act. Any flag, listener or stored key that a step
    // reads at its start must be in place before this call.
    void Begin() {
        manager->InitializeTutorials();
        manager->StartPoliceTutorial();
        RunFrames(2);
    }

    static PoliceCareerProgression& Police() { return *PoliceProgression(); }
    // The fallback of -7 is no index in the list, so a missing key cannot pass for the stored
    // choice of 0.
    static int StoredCarIndex() { return Preferences::GetInt(CarPreferences::SelectedCarIndex.name, -7); }

    Asset<IntPreferenceData> selectedCar{CarPreferences::SelectedCarIndex};
    Heard<bool> freezes{*Asset(Events::ToggleSceneLoadingFreeze)};
    Ref<VelkorTutorialManager> manager;
    Ref<SceneObject> police, prisoner;
    AppreciationMessageStep* next = nullptr;
    PoliceCareerTutorial* tutorial = nullptr;
    PoliceStartGameplayStep* start = nullptr;
};

struct CarCase {
    const char* policeCar;
    // Chooses how the wait for the car ends: true raises a skip, false raises the spawn of the
    // car. The loan has to be over after either.
    bool skipsBeforeTheCarSpawns;
    /// Empty when none is lent.
    const char* lentWhileWaiting;
};

class PoliceTutorialCarTest : public PoliceTutorialTest, public testing::WithParamInterface<CarCase> {};

// Checks the selection twice, during the loan and after it, and both in memory and in the
// preferences, since a change to either would outlast the lesson.
TEST_P(PoliceTutorialCarTest, TheTutorialCarIsOnlyLentAndThePlayersChoiceStaysAsItWas) {
    const auto lent = [] {
        const Ref<CarConfiguration> car = Asset<PlayCarOverrideData>()->Value();
        // No override reads as an empty id, so one string comparison covers both a lent car and
        // none.
        return car ? car->carId : std::string();
    };
    start->defaultCarConfiguration = GetParam().policeCar;
    Begin();
    EXPECT_EQ(lent(), GetParam().lentWhileWaiting);
    EXPECT_EQ(selectedCar->Value(), 0);
    EXPECT_EQ(StoredCarIndex(), 0);

    Asset<GameStateScriptableEvent>()->Raise(GameState::Gameplay);
    if (GetParam().skipsBeforeTheCarSpawns) {
        Asset(Events::SkipTutorial)->Raise();
    } else {
        Asset(Events::CarSpawnComplete)->Raise(SceneObject::Create("Police Car"));
        EXPECT_TRUE(tutorial->PoliceCar);
    }
    EXPECT_EQ(lent(), "");
    EXPECT_EQ(selectedCar->Value(), 0);
    EXPECT_EQ(StoredCarIndex(), 0);
}

// A car that is not in the list stands in for nothing.
INSTANTIATE_TEST_SUITE_P(Cars, PoliceTutorialCarTest,
                         testing::Values(CarCase{"car-dawria", false, "car-dawria"},
                                         CarCase{"car-dawria", true, "car-dawria"}, CarCase{"car-missing", false, ""}));

TEST_F(PoliceTutorialTest, ASkipStopsTheStartLiftsTheLoadingScreenAndGivesThePoliceRoleBack) {
    Begin();
    ASSERT_TRUE(Police().isTutorialRunning);
    Asset<GameStateScriptableEvent>()->Raise(GameState::Gameplay);
    // The list has been filling since the fixture was built, so this also shows that nothing was
    // frozen before the game state changed.
    ASSERT_EQ(freezes, std::vector{true});
    ASSERT_TRUE(start->IsHoldingLoadingScreen());

    bool isLoadingScreenClosed = false;
    Asset(Events::SceneLoadingComplete)->AddListener(manager, [&] { isLoadingScreenClosed = true; });
    // Turned on by hand so that the check after the skip proves a reset, not a flag that was false
    // all along.
    Police().disableAskForId = true;
    Asset(Events::SkipTutorial)->Raise();
    EXPECT_EQ(freezes, (std::vector{true, false}));
    EXPECT_TRUE(isLoadingScreenClosed);
    EXPECT_TRUE(tutorial->IsTutorialCompleted());
    EXPECT_FALSE(Police().isTutorialRunning);
    EXPECT_FALSE(Police().disableAskForId);

    // What the skipped step listened to reaches it no more.
    Asset(Events::CharacterSpawnComplete)->Raise(SceneObject::Create("Police Officer"));
    // Before the skip this same state froze the loading screen. Were the step still listening, a
    // third entry would join the two already heard.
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
    // Begin is not used here: the police tutorial is not asked to start, so the stray step alone
    // could have set the running flag or changed the car.
    manager->InitializeTutorials();
    RunFrames(2);
    EXPECT_TRUE(log.Contains("PoliceStartGameplayStep must be used within a PoliceCareerTutorial."));
    EXPECT_FALSE(Police().isTutorialRunning);
    EXPECT_EQ(selectedCar->Value(), 0);
}

TEST_F(PoliceTutorialTest, ADrifterInRangeIsReportedAtOnceAndOneFurtherOffOnceHeComesClose) {
    auto& detect = Stage<DetectDrifterStep>(12);
    // The range is kept squared: at 12 metres the squared distance is 144, under 225, so the
    // report comes within the frames that Begin runs.
    detect.detectionRangeSqr = 15 * 15;
    std::vector<std::vector<NearbyPlayerData>> reports;
    Asset<CareerData>()->nearbyDetectedPlayers.Add(
        manager, [&](const std::vector<NearbyPlayerData>& nearby) { reports.push_back(nearby); });
    Begin();
    ASSERT_TRUE(detect.IsStepCompleted());
    ASSERT_EQ(reports.size(), 1u);
    ASSERT_EQ(reports[0].size(), 1u);
    EXPECT_EQ(reports[0][0].playerId, "NORV_DRIFTER");
    EXPECT_EQ(reports[0][0].playerTransform, prisoner);
}

TEST_F(PoliceTutorialTest, AFarDrifterIsLookedForEverySecondUntilTheOfficerIsClose) {
    auto& detect = Stage<DetectDrifterStep>(40);
    Begin();
    RunSeconds(2.5);
    EXPECT_FALSE(detect.IsStepCompleted());
    // Leaves 10 metres between them, the prisoner being at 40. The 1.1 seconds that follow are
    // long enough to hold one more check of the one-second cycle.
    police->SetPosition({30, 0, 0});
    RunSeconds(1.1);
    EXPECT_TRUE(detect.IsStepCompleted());
}

TEST_F(PoliceTutorialTest, TheAskIsTheTutorialsOnlyWhileItRunsAndIsAnsweredAfterTheStepEnds) {
    Stage<AskForIdStep>(3);
    Begin();
    std::vector<bool> answers;
    bool wasNextStarted = false;
    const Action<bool> answer{manager, [&](bool isSent) {
                                  answers.push_back(isSent);
                                  // Recorded inside the callback, because a check after the call
                                  // could not tell whether the step ended before the answer or
                                  // after it.
                                  wasNextStarted = next->IsActiveStep();
                              }};

    // With the role given back, the same request must pass the step by: no answer comes and asking
    // stays allowed.
    Police().isTutorialRunning = false;
    Police().onAskForId({"NORV_DRIFTER"}, answer);
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(Police().disableAskForId);

    Police().isTutorialRunning = true;
    Police().onAskForId({"NORV_DRIFTER"}, answer);
    // The second request finds the step finished, so the one answer below belongs to the first.
    Police().onAskForId({"NORV_DRIFTER"}, answer);
    EXPECT_EQ(answers, std::vector{true});
    EXPECT_TRUE(wasNextStarted);
    EXPECT_TRUE(Police().disableAskForId);
    EXPECT_FALSE(tutorial->PrisonerTarget->IsActiveSelf());
}

TEST_F(PoliceTutorialTest, AnOfficerWhoGoesBackToTheGarageInTheMiddleOfTheLessonsHasHisRoleBack) {
    auto& detect = Stage<DetectDrifterStep>(40);
    Police().disableAskForId = true;
    Begin();
    Asset<GameStateScriptableEvent>()->Raise(GameState::Gameplay);
    EXPECT_TRUE(Police().isTutorialRunning);
    Asset<GameStateScriptableEvent>()->Raise(GameState::Garage);
    EXPECT_FALSE(Police().isTutorialRunning);
    EXPECT_FALSE(Police().disableAskForId);

    // Its range check has stopped with it, and the lessons stay where they were until a restart.
    police->SetPosition({39, 0, 0});
    // The officer is now 1 metre from the prisoner, and two seconds would hold at least one check
    // if the routine were still running.
    RunSeconds(2);
    EXPECT_FALSE(detect.IsStepCompleted());
}

TEST_F(PoliceTutorialTest, TheLicenceIsTheTutorialDriftersAndAnyVerdictArrests) {
    auto& arrest = Stage<ArrestDrifterStep>(2);
    arrest.waitBeforeSendingFakeLicense = 1;
    std::optional<LicenseIdData> shown;
    Action<bool, bool> verdict;
    // Plays the licence popup: it reports itself shown at once but keeps the verdict callback, so
    // the test can look at the step while it waits.
    Police().checkIdPopupAction.Add(
        manager, [&](const LicenseIdData& license, const Action<bool, bool>& answer, const Action<>& onShown) {
            shown = license;
            verdict = answer;
            onShown();
        });
    int arrests = 0;
    Police().onDrifterArrested.Add(manager, [&] { ++arrests; });
    Begin();
    RunSeconds(1.2);
    ASSERT_TRUE(shown);
    EXPECT_EQ(ToJson(*shown), ToJson(ArrestDrifterStep::FakeLicense()));
    EXPECT_EQ(shown->playerName, "NORV DRIFTER");
    EXPECT_EQ(shown->playerTag.level, 1);

    // Read to its end, the dialogue goes, but the step waits for the verdict.
    manager->UpdateTutorialStep(arrest);
    EXPECT_TRUE(arrest.shouldHideDialogueView);
    EXPECT_FALSE(arrest.IsStepCompleted());

    // Both answers are false, the verdict least likely to arrest, and still exactly one arrest is
    // raised.
    verdict(false, false);
    RunFrames(3);
    EXPECT_TRUE(arrest.IsStepCompleted());
    EXPECT_EQ(arrests, 1);
}

TEST(PoliceTutorialLicence, ReadsLikeARealLicence) {
    const LicenseIdData license = ArrestDrifterStep::FakeLicense();
    // A real licence's date is written "dd MMMM yyyy" and its id is a back-end player id of sixteen hex digits.
    EXPECT_TRUE(DateTime::ParseExact(license.accountCreated, "dd MMMM yyyy")) << license.accountCreated;
    EXPECT_EQ(license.drifterBackendId.size(), 16u);
    // Finding no character outside the set means that each is a digit or a capital A to F; a
    // lower-case letter would fail.
    EXPECT_EQ(license.drifterBackendId.find_first_not_of("0123456789ABCDEF"), std::string::npos)
        << license.drifterBackendId;
}

TEST_F(PoliceTutorialTest, TheCellEndsTheTutorialsHoldOnThePoliceRoleAndTheSessionsEndEndsTheLessons) {
    Stage<EscortDrifterToJailCellStep>(1);
    // Stage has already added the praise, so the order is escort, praise, wait for the session's
    // end.
    tutorial->AddStep<WaitForSessionEndStep>();
    Action<uint8_t> reached;
    Police().onCheckReachedAtJailPoint.Add(manager, [&](uint8_t drifter, const Action<uint8_t>& onCell) {
        EXPECT_EQ(drifter, 0);
        reached = onCell;
    });
    Police().disableAskForId = true;
    Begin();
    ASSERT_TRUE(reached);
    // Reaching the cell gives back the running flag only. Asking for an id stays barred until the
    // garage is reached at the end.
    reached(3);
    EXPECT_FALSE(Police().isTutorialRunning);
    EXPECT_TRUE(Police().disableAskForId);

    next->CompleteTutorialStep();
    EXPECT_TRUE(Preferences::HasKey(WaitForSessionEndStep::WaitForSessionEnd));
    // Gameplay must not pass for the session's end; only the garage that follows completes the
    // lessons and removes the stored key.
    Asset<GameStateScriptableEvent>()->Raise(GameState::Gameplay);
    EXPECT_FALSE(tutorial->IsTutorialCompleted());
    Asset<GameStateScriptableEvent>()->Raise(GameState::Garage);
    EXPECT_TRUE(tutorial->IsTutorialCompleted());
    EXPECT_FALSE(Police().disableAskForId);
    EXPECT_FALSE(Preferences::HasKey(WaitForSessionEndStep::WaitForSessionEnd));
}

TEST_F(PoliceTutorialTest, AGameRestartedWhileTheSessionsEndWasAwaitedEndsTheLessonsAtOnce) {
    auto& detect = tutorial->AddStep<DetectDrifterStep>();
    auto& sessionEnd = tutorial->AddStep<WaitForSessionEndStep>();
    next = &tutorial->AddStep<AppreciationMessageStep>();
    // Stored before Begin, as an earlier run would have left it. Stage is not used, so the start
    // step counts as completed on account of this key alone.
    Preferences::SetBool(WaitForSessionEndStep::WaitForSessionEnd, true);
    Begin();
    EXPECT_TRUE(start->IsStepCompleted());
    EXPECT_TRUE(detect.IsStepCompleted());
    EXPECT_TRUE(sessionEnd.IsStepCompleted());
    EXPECT_TRUE(next->IsActiveStep());
    EXPECT_FALSE(Police().isTutorialRunning);
    EXPECT_FALSE(Preferences::HasKey(WaitForSessionEndStep::WaitForSessionEnd));
}

}  // namespace
}  // namespace NORV::Testing
