/*
 * Puts one tutorial step, or a short chain of them, into a tutorial of its own, starts it through
 * the manager and checks what it shows, raises and leaves running. Most tests end the chain with a
 * step that counts its starts, which tells a step that moved on once from one that moved on twice
 * or not at all. The screens are played by callbacks that tests set in the shared
 * TutorialScreensState, and backend answers are given by hand through the callbacks that reports
 * and claims carry. Tests that loop over cases add a fresh manager for each pass and destroy it at
 * the end. Shared assets outlive a test, so changes to them are undone by the fixture's destructor
 * or by the test itself.
 */
#include <gtest/gtest.h>

#include "backend/data/backend_events.h"
#include "backend/data/cloud_function.h"
#include "backend/data/remote_settings.h"
#include "camera_character/data/camera_data.h"
#include "core/data/player_actor_data.h"
#include "core/data/player_config.h"
#include "core/data/scene_flow.h"
#include "gameplay/career/data/career_data.h"
#include "gameplay/career/data/career_on_boarding_data.h"
#include "gameplay/tutorial/steps/career_steps.h"
#include "gameplay/tutorial/steps/cut_sequence_steps.h"
#include "gameplay/tutorial/steps/engine_steps.h"
#include "gameplay/tutorial/steps/first_drive_steps.h"
#include "gameplay/tutorial/steps/message_steps.h"
#include "gameplay/tutorial/steps/screen_steps.h"
#include "gameplay/tutorial/tutorial_list.h"
#include "gameplay/tutorial/tutorials.h"
#include "gameplay/tutorial/velkor_tutorial_manager.h"
#include "platform/base/preferences.h"
#include "platform/scene/time.h"
#include "platform/vehicle/vehicle_camera.h"
#include "support/frames.h"
#include "support/progression_fixture.h"
#include "ui/data/ui_events.h"
#include "world/data/cut_scene_data.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;

// Stands behind the step under test to show how often the manager moved on. An update completes it
// and a skip is answered at once, so it holds nothing up itself.
struct CountedStep : TutorialStep {
    void ExecuteTutorialStep() override { ++starts; }
    void UpdateTutorialStep(const TutorialStep&) override { CompleteTutorialStep(); }
    void ExecuteSkipStepAction(Action<> skipped) override { skipped(); }

    int starts = 0;
};

class TutorialStepsTest : public testing::Test {
protected:
    TutorialStepsTest() {
        object = SceneObject::Create("Tutorials", false);
        manager = object->AddComponent<VelkorTutorialManager>();
        object->SetActive(true);
    }
    // Puts back what would reach the next test: slow motion, the switch that turns tutorials off,
    // and the screen callbacks. Those callbacks capture locals of the test body by reference, so
    // they must be gone before another test has a step call them.
    ~TutorialStepsTest() override {
        Time::SetScale(1);
        Asset<RemoteSettingsData>()->remoteSettings.gameSettings.disableTutorial = false;
        *Asset<TutorialScreensState>() = TutorialScreensState();
    }

    /// A tutorial of the step under test, followed by one that counts its starts.
    template <class Step>
    Step& Prepare() {
        // Adds to whatever manager is current, with the fixed id 1. A test that calls this more
        // than once therefore replaces the manager first.
        Tutorial& tutorial = manager->AddTutorial<Tutorial>(1);
        Step& step = tutorial.AddStep<Step>();
        next = &tutorial.AddStep<CountedStep>();
        return step;
    }

    /// The onboarding's second career step, which the career choice claims.
    static std::shared_ptr<SecondCareerOnBoardingAction> OfferSecondCareerStep() {
        auto second = std::make_shared<SecondCareerOnBoardingAction>();
        second->type = "Second";
        // Replaces the whole list in the shared asset. The destructor does not undo this, so a
        // test that calls it clears the list at its end.
        Asset<CareerOnBoardingRewardScriptableData>()->Value().gameOnBoardingConfig.onBoardingActions = {second};
        return second;
    }

    /// The car tutorial's career choice, followed by a step that counts its starts, shown to a player of no career.
    WaitForSelectCareerStep& PrepareCareerChoice() {
        auto& tutorial = manager->AddTutorial<ChooseRandomCarTutorial>(1);
        // Has to equal the type of the action that OfferSecondCareerStep puts on the path, since
        // that is the one the choice is to claim.
        tutorial.onBoardingActionType = "Second";
        auto& choice = tutorial.AddStep<WaitForSelectCareerStep>();
        next = &tutorial.AddStep<CountedStep>();
        // Raised last, once both steps are there: the callers do not initialise the manager
        // themselves, and expect the choice to be on show after this call.
        Asset<CareerData>()->onPlayerCareerInitialized(CareerType::None);
        return choice;
    }

    Ref<SceneObject> object;
    Ref<VelkorTutorialManager> manager;
    CountedStep* next = nullptr;
    Heard<TutorialViewData> shown{*Asset<ShowTutorialViewEvent>()};
};

/// Holds the loading screen, listens and ticks, as the steps that prepare play do.
struct PreparingStep : VelkorTutorialStep {
    void ExecuteTutorialStep() override {
        // Everything is set going before the optional completion, so a step that completes at once
        // still leaves a held screen, two listeners and a routine for the skip to clear up.
        FreezeLoading();
        Listen(*Asset<GameStateScriptableEvent>(), [this] { ++heard; });
        Listen(Asset<TutorialEvents>()->CompletedTutorial, [this] { ++heard; });
        Run(Tick());
        if (completeAtOnce) CompleteTutorialStep();
    }
    // Does nothing, so an update cannot complete the step; it ends by itself or by a skip.
    void UpdateTutorialStep(const TutorialStep&) override {}
    void ExecuteSkipStepAction(Action<> skipped) override { AnswerSkip(skipped); }
    Routine Tick() {
        // The loop has no end of its own. It gives way once a frame, so ticks grows for as long as
        // the routine is kept running and stands still once it has been stopped.
        while (true) {
            ++ticks;
            co_await NextFrame();
        }
    }

    bool completeAtOnce = false;
    int heard = 0;
    int ticks = 0;
};

TEST_F(TutorialStepsTest, ASkipEndsWhatAStepKeepsRunningAndClosesTheLoadingScreenItHeld) {
    // The second pass matters because the step is already completed when the skip comes, yet its
    // routine and its hold on the loading screen remain.
    for (const bool completeAtOnce : {false, true}) {
        SCOPED_TRACE(completeAtOnce);
        manager = object->AddComponent<VelkorTutorialManager>();
        auto& step = Prepare<PreparingStep>();
        step.completeAtOnce = completeAtOnce;
        Heard<bool> freezes{*Asset(Events::ToggleSceneLoadingFreeze)};
        int closes = 0;
        Asset(Events::SceneLoadingComplete)->AddListener(&freezes, [&] { ++closes; });
        manager->InitializeTutorials();
        RunFrames(2);
        manager->SkipCurrentRunningTutorial();
        EXPECT_EQ(freezes, (std::vector{true, false}));
        EXPECT_EQ(closes, 1);

        // Taken after the skip, so any growth over the next two frames would mean that the routine
        // had survived it.
        const int ticks = step.ticks;
        RunFrames(2);
        Asset<GameStateScriptableEvent>()->Raise(GameState::Garage);
        // Together with the game state above, this raises both events that the step listened to;
        // one surviving listener would lift heard from 0.
        Asset<TutorialEvents>()->CompletedTutorial(*manager->Tutorials().front());
        EXPECT_EQ(step.ticks, ticks);
        EXPECT_EQ(step.heard, 0);
        // A second skip finds no screen held, so the loading screen is not closed twice.
        manager->SkipCurrentRunningTutorial();
        EXPECT_EQ(closes, 1);
        manager->Destroy();
    }
}

TEST_F(TutorialStepsTest, TheAuthoredListLoadsAndAnUnknownClassIsNamed) {
    LoadTutorialList(*manager, LoadTuning<Json>("tuning/tutorials.json"));
    std::set<int> ids;
    for (const auto& tutorial : manager->Tutorials()) {
        // Inserting an id that the set already holds returns false, which points out the tutorial
        // that repeats it.
        EXPECT_TRUE(ids.insert(tutorial->id).second) << "tutorial id " << tutorial->id << " is used twice";
        EXPECT_FALSE(tutorial->TutorialSteps().empty()) << tutorial->GetType().Name();
    }
    EXPECT_GE(ids.size(), 3u);

    // The tutorial's class is a known one and only the step's is not, so the error has to come
    // from the step and carry its name.
    const Json misspelt = ParseJson(R"({"tutorials": [{"class": "WelcomeTutorial", "steps": [{"class": "Nope"}]}]})");
    try {
        LoadTutorialList(*manager, misspelt);
        // Reached only if loading did not throw. An exception of another type passes the handler
        // below and fails the test as well.
        ADD_FAILURE() << "an unknown step was accepted";
    } catch (const JsonError& error) {
        EXPECT_NE(std::string(error.what()).find("Nope"), std::string::npos);
    }
}

TEST_F(TutorialStepsTest, APraiseTappedAwayDuringItsWaitStartsTheNextStepOnce) {
    auto& praise = Prepare<AppreciationMessageStep>();
    praise.waitTimeSecond = 0.5f;
    praise.isUseTimeLine = true;
    manager->InitializeTutorials();
    EXPECT_EQ(Time::Scale(), FirstDriveRules::SlowMotionScale);

    // Tapped before the half second is up. The full second that follows outlasts the wait, so a
    // wait still running would start the next step a second time.
    manager->UpdateTutorialStep(praise);
    RunSeconds(1);
    EXPECT_EQ(next->starts, 1);
    EXPECT_EQ(Time::Scale(), 1);
}

TEST_F(TutorialStepsTest, ASkippedDialogueNeverPlaysItsLines) {
    auto& dialogue = Prepare<CharacterDialogueStep>();
    manager->InitializeTutorials();
    manager->SkipCurrentRunningTutorial();

    TutorialScreensState& screens = *Asset<TutorialScreensState>();
    // The screens say yes only now, after the skip. A routine still waiting for them would go on
    // within the next frames and play its lines.
    screens.hasLoadingScreen = screens.hasOverlay = [] { return true; };
    RunFrames(3);
    EXPECT_FALSE(dialogue.shouldPlayDialogue);
    // The one view is from the dialogue's own start. The next step's count stays at 0 because a
    // skip ends the tutorial and does not move it on.
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(next->starts, 0);
}

TEST_F(TutorialStepsTest, AnOnboardingReportWaitsForTheSpinnerUpAndEndsTheStepWhateverItsAnswer) {
    auto& actions = Asset<CareerOnBoardingRewardScriptableData>()->Value().gameOnBoardingConfig.onBoardingActions;
    const auto path = [] {
        auto first = std::make_shared<FirstCareerOnBoardingAction>();
        first->type = "First";
        first->isCompleted = true;
        auto third = std::make_shared<ThirdCareerOnBoardingAction>();
        third->type = "Third";
        // Builds new actions on each call, so a flag changed in one pass cannot leak into the
        // next. Only the first is completed, which leaves Third as the one step with something to
        // report.
        return std::vector<CareerOnBoardingStep>{first, third};
    };
    std::vector<CareerOnBoardingCompleteArgs> reports;
    Asset<CareerOnBoardingEventCollection>()->onCareerOnBoardingActionCompleted.AddListener(
        object, [&](const CareerOnBoardingCompleteArgs& report) { reports.push_back(report); });
    bool isSpinnerUp = false;
    Asset<TutorialScreensState>()->isProcessingShown = [&] { return isSpinnerUp; };

    // Nothing to report: a step that the path lacks or has completed.
    for (const char* type : {"Missing", "First"}) {
        SCOPED_TRACE(type);
        actions = path();
        manager = object->AddComponent<VelkorTutorialManager>();
        auto& report = Prepare<CompleteCareerOnBoardingActionTutorialStep>();
        report.onBoardingAction = type;
        manager->InitializeTutorials();
        // No frame has run since the manager was initialised, so a step with nothing to report
        // must complete in the very call that starts it.
        EXPECT_TRUE(report.IsStepCompleted());
        EXPECT_EQ(next->starts, 1);
        EXPECT_TRUE(reports.empty());
        manager->Destroy();
    }

    for (const bool isCompleted : {true, false}) {
        SCOPED_TRACE(isCompleted);
        actions = path();
        reports.clear();
        manager = object->AddComponent<VelkorTutorialManager>();
        Heard<bool> spinner{*Asset(Events::Processing)};
        auto& report = Prepare<CompleteCareerOnBoardingActionTutorialStep>();
        report.onBoardingAction = "Third";
        // Raised before the step starts, so the step meets a spinner that is not its own and has
        // to hold its report back for the whole second.
        isSpinnerUp = true;
        manager->InitializeTutorials();
        RunSeconds(1);
        EXPECT_TRUE(reports.empty()) << "reported while another spinner was up";
        isSpinnerUp = false;
        // Three tenths of a second are enough for the step to notice that the spinner has gone.
        RunSeconds(0.3);
        ASSERT_EQ(reports.size(), 1u);
        // Index 1 is the Third action. The report has to carry the object from the path itself,
        // not merely its type.
        EXPECT_EQ(reports[0].onBoardingAction, actions[1]);
        EXPECT_EQ(spinner, (std::vector{true}));
        EXPECT_FALSE(report.IsStepCompleted());

        reports[0].responseAction(isCompleted);
        // Answered twice on purpose: the second answer must neither lower the spinner again nor
        // start the next step again.
        reports[0].responseAction(isCompleted);
        EXPECT_EQ(spinner, (std::vector{true, false}));
        EXPECT_TRUE(report.IsStepCompleted());
        EXPECT_EQ(next->starts, 1);
        manager->Destroy();
    }
    actions.clear();
}

TEST_F(TutorialStepsTest, ARefusedCareerClaimStillEndsTheStepAndTakesItsSpinnerAway) {
    const auto second = OfferSecondCareerStep();
    std::vector<OnClaimCareerOnBoardingActionEventArgs> claims;
    Asset<CareerOnBoardingEventCollection>()->onCareerOnBoardingActionClaimed.AddListener(
        object, [&](const OnClaimCareerOnBoardingActionEventArgs& claim) { claims.push_back(claim); });
    Heard<bool> spinner{*Asset(Events::Processing)};
    auto& choice = PrepareCareerChoice();
    const Asset<CareerData> career;
    ASSERT_EQ(shown.size(), 1u);
    // Nothing may be claimed while the player has no career; the claim waits for the event raised
    // below.
    EXPECT_TRUE(claims.empty());

    // The progression is stored before the event goes out, so whoever hears the event and looks it
    // up finds the new career.
    career->Value().playerCareerConfig.playerCareerProgression = std::make_shared<DrifterCareerProgression>();
    career->onPlayerCareerInitialized(CareerType::Drifter);
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_TRUE(claims[0].claimWithoutRandomReward);
    EXPECT_EQ(claims[0].actionReward, second);
    EXPECT_EQ(spinner, (std::vector{true}));
    // Refuses the claim. The step still takes its spinner down and moves on, so a refusal cannot
    // leave the player stuck behind it.
    claims[0].responseAction(false, "That step has nothing to claim");
    EXPECT_EQ(spinner, (std::vector{true, false}));
    EXPECT_TRUE(choice.IsStepCompleted());
    EXPECT_EQ(next->starts, 1);
    // The destructor leaves the career alone, so the test returns it to none for those that
    // follow.
    career->Value().playerCareerConfig.playerCareerProgression = std::make_shared<NoneCareerProgression>();
    Asset<CareerOnBoardingRewardScriptableData>()->Value().gameOnBoardingConfig.onBoardingActions.clear();
}

TEST_F(TutorialStepsTest, TheCareerChoiceClaimsOnceAnotherSpinnerHasGoneAndLogsNoErrorOnTheWay) {
    // Set up before anything else, so the check for errors covers the choice, the wait and the
    // claim.
    const LogCapture log;
    OfferSecondCareerStep();
    int claims = 0;
    Asset<CareerOnBoardingEventCollection>()->onCareerOnBoardingActionClaimed.AddListener(
        object, [&](const OnClaimCareerOnBoardingActionEventArgs& claim) {
            ++claims;
            // Answers from inside the claim itself, so the step must cope with a reply that
            // arrives before its own call has returned.
            claim.responseAction(true, "");
        });
    bool isSpinnerUp = true;
    Asset<TutorialScreensState>()->isProcessingShown = [&] { return isSpinnerUp; };
    auto& choice = PrepareCareerChoice();
    const Asset<CareerData> career;

    // The career's own request is still under way behind its spinner.
    career->Value().playerCareerConfig.playerCareerProgression = std::make_shared<DrifterCareerProgression>();
    career->onPlayerCareerInitialized(CareerType::Drifter);
    RunSeconds(1);
    EXPECT_EQ(claims, 0);
    isSpinnerUp = false;
    RunSeconds(0.3);
    EXPECT_EQ(claims, 1);
    EXPECT_TRUE(choice.IsStepCompleted());
    EXPECT_EQ(log.Errors(), std::vector<std::string>());
    career->Value().playerCareerConfig.playerCareerProgression = std::make_shared<NoneCareerProgression>();
    Asset<CareerOnBoardingRewardScriptableData>()->Value().gameOnBoardingConfig.onBoardingActions.clear();
}

TEST_F(TutorialStepsTest, TheFirstCarsClaimOpensThePathWhenTheGarageHasAHomeScreenAndWaitsForTheCarScreens) {
    auto& actions = Asset<CareerOnBoardingRewardScriptableData>()->Value().gameOnBoardingConfig.onBoardingActions;
    auto third = std::make_shared<ThirdCareerOnBoardingAction>();
    third->type = "Third";
    actions = {third};
    TutorialScreensState& screens = *Asset<TutorialScreensState>();
    bool hasHome = false, isPathOpen = false;
    int opened = 0, homes = 0;
    screens.hasHomeView = [&] { return hasHome; };
    screens.hasProgressPathView = [&] { return isPathOpen; };
    // Opening also turns isPathOpen on, so a step that asks afterwards is told that the path is on
    // the screen.
    screens.openProgressPath = [&] { ++opened, isPathOpen = true; };
    screens.showHomeView = [&] { ++homes; };

    for (const bool isClaimed : {false, true}) {
        SCOPED_TRACE(isClaimed);
        third->isClaimed = isClaimed;
        hasHome = isPathOpen = false;
        opened = homes = 0;
        // The fixture's listener lives through both passes, so views from the claimed pass would
        // otherwise be counted in the unclaimed one.
        shown.clear();
        manager = object->AddComponent<VelkorTutorialManager>();
        auto& tutorial = manager->AddTutorial<ChooseRandomCarTutorial>(1);
        tutorial.onBoardingActionType = "Third";
        auto& path = tutorial.AddStep<ShowProgressPathViewTutorialStep>();
        auto& claim = tutorial.AddStep<PressClaimCareerProgressPathStep>();
        auto& wait = tutorial.AddStep<WaitForClaimingRandomCarStep>();
        next = &tutorial.AddStep<CountedStep>();
        manager->InitializeTutorials();
        if (isClaimed) {
            // Claimed before, as after a restart: nothing opens, lights or listens.
            EXPECT_EQ(next->starts, 1);
            EXPECT_EQ(opened, 0);
            EXPECT_TRUE(shown.empty());
            Asset<TutorialEvents>()->ChooseYourCar();
            EXPECT_EQ(homes, 0);
            manager->Destroy();
            continue;
        }

        // A whole second without a home screen must open nothing; once there is one, three tenths
        // are enough.
        RunSeconds(1);
        EXPECT_EQ(opened, 0) << "the path opened before the garage had a home screen";
        hasHome = true;
        RunSeconds(0.3);
        EXPECT_EQ(opened, 1);
        EXPECT_TRUE(path.IsStepCompleted());
        RunFrames(3);
        ASSERT_EQ(shown.size(), 1u);
        // The view belongs to the claim step, so opening the path showed none of its own.
        EXPECT_EQ(shown[0].tutorialStep.Get(), &claim);

        manager->UpdateTutorialStep(claim);
        EXPECT_TRUE(wait.IsActiveStep());
        // Shown again, as when the overlay comes back over the car screens: still one listener.
        wait.ExecuteTutorialStep();
        Asset<TutorialEvents>()->ChooseYourCar();
        // The second choice comes after the wait has ended, so it may neither show the home screen
        // again nor start the next step again.
        Asset<TutorialEvents>()->ChooseYourCar();
        EXPECT_EQ(homes, 1);
        EXPECT_EQ(next->starts, 1);
        EXPECT_EQ(opened, 1);
        manager->Destroy();
    }
    actions.clear();
}

TEST_F(TutorialStepsTest, AFilmLowersTheSoundAndGivesTheCarsCameraBackHoweverItEnds) {
    const Ref<SceneObject> cameraObject = SceneObject::Create("CarCamera");
    const Ref<VehicleCamera> carCamera = cameraObject->AddComponent<VehicleCamera>();
    // The step finds the camera through this shared asset, so it is set before the first pass and
    // cleared after the last; otherwise the asset would go on naming this test's camera.
    Asset<PlayerActorData>()->Value().gameplayCarCamera = carCamera;
    const auto say = [](const char* message) { Asset(Events::CutSequenceMessage)->Raise(message); };
    for (const bool isSkipped : {false, true}) {
        SCOPED_TRACE(isSkipped);
        manager = object->AddComponent<VelkorTutorialManager>();
        Heard<bool> sound{*Asset(Events::ManageBusSound)};
        auto& film = Prepare<VideoCinematicPlayerStep>();
        manager->InitializeTutorials();
        // True is heard as the film starts. A film that runs to its end adds false, while a
        // skipped one leaves the list as it is.
        EXPECT_EQ(sound, (std::vector{true}));

        say("CutSceneAudioStarted");
        // The car's camera is off only between the start and the end of the voice.
        EXPECT_FALSE(carCamera->IsEnabled());
        say("CutSceneAudioEnded");
        EXPECT_TRUE(carCamera->IsEnabled());
        // The voice is still speaking when the film ends or is skipped.
        say("CutSceneAudioStarted");
        if (isSkipped) {
            manager->SkipCurrentRunningTutorial();
        } else {
            say(CutSequenceMessages::SequenceEnded);
        }
        EXPECT_TRUE(carCamera->IsEnabled());
        EXPECT_TRUE(film.IsStepCompleted());
        // A skip leaves the sound to the tutorials' end, which brings it back.
        EXPECT_EQ(sound, (isSkipped ? std::vector{true} : std::vector{true, false}));
        EXPECT_EQ(next->starts, isSkipped ? 0 : 1);

        // Late messages must reach nobody. A listener left behind would switch the camera off
        // again or start the next step once more.
        say("CutSceneAudioStarted");
        say(CutSequenceMessages::SequenceEnded);
        EXPECT_TRUE(carCamera->IsEnabled());
        EXPECT_EQ(next->starts, isSkipped ? 0 : 1);
        manager->Destroy();
    }
    Asset<PlayerActorData>()->Value().gameplayCarCamera = nullptr;
}

TEST_F(TutorialStepsTest, AWaitForAGameStateEndsAtThatStateOnly) {
    const Asset<GameStateScriptableData> state;
    // Both passes begin in the garage, so a wait for the garage is over as it starts and a wait
    // for gameplay is not.
    state->SetGameState(GameState::Garage);
    for (const GameState target : {GameState::Garage, GameState::Gameplay}) {
        SCOPED_TRACE(static_cast<int>(target));
        manager = object->AddComponent<VelkorTutorialManager>();
        auto& wait = Prepare<WaitForGameStateLoadingStep>();
        wait.targetGameState = target;
        manager->InitializeTutorials();
        EXPECT_EQ(wait.IsStepCompleted(), target == GameState::Garage);

        Asset<GameStateScriptableEvent>()->Raise(GameState::Garage);
        Asset<GameStateScriptableEvent>()->Raise(target);
        // By now the step is done in either pass, so this repeat must not raise the next step's
        // count above 1.
        Asset<GameStateScriptableEvent>()->Raise(target);
        EXPECT_EQ(next->starts, 1);
        manager->Destroy();
    }
}

TEST_F(TutorialStepsTest, TheWayBackToTheGarageEndsThereAndIsDoneAtOnceWhereARestartFindsTheGarage) {
    const Asset<GameStateScriptableData> state;
    // The way back sends the player home; the step after a chase or a cut sequence, which have done so, only waits.
    const auto check = [&]<class Step>(bool sendsHome) {
        for (const GameState from : {GameState::Gameplay, GameState::Garage}) {
            SCOPED_TRACE(std::string(TypeId::Of<Step>().Name()) + " from " + std::to_string(static_cast<int>(from)));
            state->SetGameState(from);
            manager = object->AddComponent<VelkorTutorialManager>();
            // Made anew in each pass, so every count belongs to a listener of its own.
            const Owner listener;
            size_t returns = 0;
            Asset(Events::ReturnToGarage)->AddListener(&listener, [&returns] { ++returns; });
            auto& back = Prepare<Step>();
            EXPECT_EQ(back.HowToResume(), StepResume::LeadsToGarage);
            manager->InitializeTutorials();
            // One request is expected only when the step sends the player home and he is not there
            // yet. From the garage, or for a step that only waits, there is none.
            EXPECT_EQ(returns, sendsHome && from == GameState::Gameplay ? 1u : 0u);
            EXPECT_EQ(back.IsStepCompleted(), from == GameState::Garage);
            // Ends the passes that began in gameplay. For those that began in the garage the step
            // is already done, and the next step's count must stay at 1.
            Asset<GameStateScriptableEvent>()->Raise(GameState::Garage);
            EXPECT_EQ(next->starts, 1);
            manager->Destroy();
        }
    };
    // The step's type appears in no parameter, so it cannot be deduced and has to be named through
    // the call operator.
    check.operator()<ReturnToGarageStep>(true);
    check.operator()<ProgressionPathUnlock01Step>(false);
}

TEST_F(TutorialStepsTest, OnlyASteerPastATenthTurnsTheWheel) {
    // Both signs are tried on each side of the limit: 0.1 itself does not count as steering, 0.11
    // does.
    for (const auto [steer, isSteering] :
         {std::pair{0.1f, false}, {-0.1f, false}, {0.0f, false}, {0.11f, true}, {-0.11f, true}}) {
        EXPECT_EQ(FirstDriveRules::IsSteering(steer), isSteering) << steer;
    }
}

TEST_F(TutorialStepsTest, SwitchedOffTheTutorialsAreDoneAndACareerIsNotReset) {
    Prepare<CountedStep>();
    Asset<RemoteSettingsData>()->remoteSettings.gameSettings.disableTutorial = true;
    Heard<CloudFunctionRequest> calls{*Asset<BackendExecuteFunctionScriptableEvent>()};
    // The manager is not initialised by hand here; the switch is set before the login is raised,
    // so it is already off by then.
    Asset<BackendLoginScriptableEvent>()->Raise({});

    const Asset<CareerData> career;
    career->Value().playerCareerConfig.playerCareerProgression = std::make_shared<DrifterCareerProgression>();
    career->onPlayerCareerInitialized(CareerType::Drifter);
    // A reset of the career would need a cloud function, so hearing no request at all shows that
    // the drifter's career was left alone.
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(Asset<PlayerConfigScriptableData>()->Value().isTutorialCompleted);
    EXPECT_EQ(next->starts, 0);
}

}  // namespace
}  // namespace NORV::Testing

namespace NORV::Testing {
namespace {

TEST(EngineLessonTest, ASkipChargesNoMoreThanPlayingTheLessons) {
    // The sure upgrade's lesson charges nothing of its own: the upgrade that its skip performs pays for itself.
    constexpr int Second = 3;
    // Of the four cases only the fail lesson without a fail stack costs anything, namely the 3
    // passed in. With the stack already there, or in the other lesson, the charge is 0.
    for (const auto [isFailLesson, hasFailStack, charge] :
         {std::tuple{false, false, 0}, {false, true, 0}, {true, false, Second}, {true, true, 0}}) {
        EXPECT_EQ(UpgradeEngineStep::SkipCharge(isFailLesson, hasFailStack, Second), charge)
            << isFailLesson << hasFailStack;
    }
}

TEST_F(TutorialStepsTest, TheEngineWaitKeepsItsEndAcrossARestartAndOpeningTheScreenSkipsAhead) {
    // An end stored by an earlier run would be taken up again, and the ten minutes measured below
    // would not hold.
    Preferences::DeleteKey(WaitTimeToExecuteUpgradeEngine::WaitTimeToExecuteStep);
    auto& wait = manager->AddTutorial<WaitForEngineUpgradeTutorial>(1).AddStep<WaitTimeToExecuteUpgradeEngine>();
    UpgradeCarEngineTutorial& lessons = manager->AddTutorial<UpgradeCarEngineTutorial>(2);
    // Three steps, so that passing over the first ones can be told from starting at the beginning.
    for (int step = 0; step < 3; ++step) lessons.AddStep<CountedStep>();
    manager->InitializeTutorials();
    const DateTime end = wait.TimeToExpire();
    EXPECT_EQ(Preferences::GetInt64(WaitTimeToExecuteUpgradeEngine::WaitTimeToExecuteStep), end.Ticks());
    // The end lies ten minutes ahead. The tolerance of 0.1 minutes leaves six seconds for the time
    // spent since the step started.
    EXPECT_NEAR((end - DateTime::UtcNow()).TotalMinutes(), 10, 0.1);

    // A second start, as after a restart, keeps the stored end.
    WaitTimeToExecuteUpgradeEngine again;
    // Started directly, without a manager. It has to read the stored end, because one worked out
    // anew would be later than the first.
    again.ExecuteTutorialStep();
    EXPECT_EQ(again.TimeToExpire(), end);
    // No manager owns this step, so its clean-up is called by hand before the test goes on.
    again.OnDestroy();

    WaitTimeToExecuteUpgradeEngine opened;
    manager->UpdateTutorialStep(opened);
    // An update that the user did not ask for changes nothing. With isClickedByUser set, the same
    // call completes the waiting step, although the step passed in is another object.
    EXPECT_FALSE(wait.IsStepCompleted());
    opened.isClickedByUser = true;
    manager->UpdateTutorialStep(opened);
    EXPECT_TRUE(wait.IsStepCompleted());
    EXPECT_FALSE(Preferences::HasKey(WaitTimeToExecuteUpgradeEngine::WaitTimeToExecuteStep));
    const auto& steps = lessons.TutorialSteps();
    // The casts hold because the loop above added nothing but CountedStep to this tutorial. The
    // first lesson was passed over without a start, and the third is the one now running.
    EXPECT_EQ(static_cast<CountedStep&>(*steps[0]).starts, 0);
    EXPECT_EQ(static_cast<CountedStep&>(*steps[2]).starts, 1);
    EXPECT_EQ(manager->GetActiveTutorialStep(), steps[2].get());
}

}  // namespace
}  // namespace NORV::Testing
