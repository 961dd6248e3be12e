/*
 * Drives a tutorial manager with scripted steps and game events, then checks which steps start,
 * what is saved and when the tutorials count as over. The test class registers tutorials 1, 2 and
 * 3 while their scene object is inactive and activates it afterwards; a login event can bring
 * saved progress, and AnnounceCareer sets the run going. Saves leave through a back-end event
 * whose listener answers at once or holds the answer back, while a recorder keeps them for
 * comparison as exact JSON. The events and settings are shared assets, so tests that act out a
 * restart destroy the old manager before activating its successor.
 */
#include <gtest/gtest.h>

#include "backend/data/backend_events.h"
#include "backend/data/cloud_function.h"
#include "core/data/audio_buses.h"
#include "core/data/game_state.h"
#include "core/data/player_config.h"
#include "core/data/scene_flow.h"
#include "gameplay/career/data/career_data.h"
#include "gameplay/tutorial/velkor_tutorial_manager.h"
#include "platform/audio/audio.h"
#include "services/data/analytics_log_event.h"
#include "support/progression_fixture.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;

// A step without content: it counts its starts, ends on an update that reaches it, and lets a skip
// through at once by calling the callback directly.
struct TapStep : TutorialStep {
    void ExecuteTutorialStep() override { ++starts; }
    // The argument is ignored, so it is the manager that decides which updates reach a step. A
    // SteerStep update sent while a TapStep is active has to change nothing.
    void UpdateTutorialStep(const TutorialStep&) override { CompleteTutorialStep(); }
    void ExecuteSkipStepAction(Action<> skipped) override { skipped(); }

    int starts = 0;
};

// Behaves like its base but is a type of its own, so an update can name a kind of step other than
// the active one.
struct SteerStep : TapStep {};

/// The garage's way into play: after a restart in the middle of play it goes in by itself.
struct EntryStep : TapStep {
    void EnterPlayToResume() override {
        ++entries;
        // Play is announced before the step ends, the order the tests also use by hand, so that
        // the next step starts with the game already on its way out of the garage.
        Asset(Events::PlayGame)->Raise();
        CompleteTutorialStep();
    }
    // Kept apart from starts, because a restart in play both starts this step and sends it in,
    // while a plain start leaves this at 0.
    int entries = 0;
};

// The resume kind is a template argument, so AddStep can build the step without arguments and each
// kind is a distinct type.
template <StepResume Kind>
struct PlayStep : TapStep {
    StepResume HowToResume() const override { return Kind; }
};

class TutorialTest : public testing::Test {
protected:
    TutorialTest() {
        // Created inactive so that the tutorials are all in place before the manager wakes up at
        // SetActive below.
        const Ref<SceneObject> object = SceneObject::Create("Tutorials", false);
        manager = object->AddComponent<VelkorTutorialManager>();
        Tutorial& basics = manager->AddTutorial<Tutorial>(1);
        first = &basics.AddStep<TapStep>();
        second = &basics.AddStep<TapStep>();
        // Registered second, yet where it runs in these tests it comes after 1 and 3 are done: a
        // police player who has finished those gets it last.
        police = &manager->AddTutorial<PoliceCareerTutorial>(2, true).AddStep<TapStep>();
        third = &manager->AddTutorial<Tutorial>(3).AddStep<SteerStep>();
        object->SetActive(true);
        // The services answer each save at once, unless a test holds the answers back.
        Asset<BackendUpdatePlayerDataEvent>()->AddListener(manager, [this](const BackendUpdatePlayerData& save) {
            // A null error beside the result stands for success. With holdAnswers set the callback
            // is kept instead, and the save counts as still on its way.
            if (!holdAnswers) return save.action(&answered, nullptr);
            unanswered.push_back(save.action);
        });
    }

    template <class Progression>
    static void AnnounceCareer() {
        const Asset<CareerData> career;
        // The progression is put in place before the event is raised, so that listeners already
        // find the new career when they hear of it.
        career->Value().playerCareerConfig.playerCareerProgression = std::make_shared<Progression>();
        career->onPlayerCareerInitialized(career->GetActiveCareerType());
    }

    // Reads the flag in the shared player config, not the manager, so it shows the outcome as
    // other parts of the game find it.
    static bool IsOver() { return Asset<PlayerConfigScriptableData>()->Value().isTutorialCompleted; }
    // Needs at least one recorded save, and one that carries the progress key.
    std::string LastSave() const { return saves.back().updateValue.at(TutorialProgress::Key); }

    // Member initialisers run before the constructor's body, so the recorder is listening before
    // the manager is activated and could send its first save.
    Heard<BackendUpdatePlayerData> saves{*Asset<BackendUpdatePlayerDataEvent>()};
    bool holdAnswers = false;
    std::vector<UpdateUserDataAction> unanswered;
    // One result object serves for each answer. Callbacks get its address, so it has to live as
    // long as the test.
    UpdateUserDataResult answered;
    Ref<VelkorTutorialManager> manager;
    // The manager holds its steps through smart pointers, so these addresses stay good while more
    // steps are added but not after the manager is destroyed. Tests that replace the manager
    // collect pointers of their own.
    TapStep* first;
    TapStep* second;
    TapStep* third;
    TapStep* police;
};

TEST_F(TutorialTest, ANewPlayersStepsStartOnceEachAndADrifterNeedsNoPoliceTutorial) {
    int reportedRank = 0;
    Asset<AnalyticsLogEvent>()->AddListener(manager, [&](const AnalyticsLogEventArgs& event) {
        reportedRank = event.logEventRequest.GetIntParameterValue("tutorial_rank");
    });
    AnnounceCareer<NoneCareerProgression>();
    // A career announced twice must not start the first step twice; the count of 1 below would
    // become 2.
    AnnounceCareer<NoneCareerProgression>();
    manager->UpdateTutorialStep(SteerStep());
    EXPECT_EQ(manager->GetActiveTutorialStep(), first);

    first->CompleteTutorialStep();
    // The second completion comes from a step that is no longer active. If it counted, it would
    // end the second step too and the update below would land on the third.
    first->CompleteTutorialStep();
    manager->UpdateTutorialStep(TapStep());
    // The TapStep update ended the second step and with it tutorial 1. Tutorial 3 started next
    // although 2 was registered before it, since no career has been chosen yet.
    EXPECT_EQ((std::vector{first->starts, second->starts, third->starts, police->starts}), (std::vector{1, 1, 1, 0}));
    EXPECT_EQ(
        LastSave(),
        R"({"isCompleted":false,"completedIds":[1],"runningTutorialId":3,"runningStepIndex":0,"playStepIndex":-1})");

    // Choosing the drifter career while the third step runs must neither restart that step nor end
    // the tutorials early.
    AnnounceCareer<DrifterCareerProgression>();
    EXPECT_FALSE(IsOver());
    third->CompleteTutorialStep();
    EXPECT_EQ(reportedRank, 4);
    // With 1 and 3 done, nothing is left for a drifter, so the tutorials are over without the
    // police step having started.
    EXPECT_TRUE(IsOver());
    EXPECT_EQ(police->starts, 0);
}

TEST_F(TutorialTest, SavedProgressIsKeptAndThePoliceTutorialFollowsASkip) {
    // The record names just the completed ids; the fields left out must not make it unreadable.
    Asset<BackendLoginScriptableEvent>()->Raise({.UserData = {{TutorialProgress::Key, {R"({"completedIds":[3]})"}}}});
    AnnounceCareer<PoliceCareerProgression>();
    // A skip ends the whole of tutorial 1, not just its active step, so the second step stays at
    // 0. Tutorial 3 is done according to the save, which leaves the police tutorial.
    Asset(Events::SkipTutorial)->Raise();
    EXPECT_EQ((std::vector{first->starts, second->starts, third->starts, police->starts}), (std::vector{1, 0, 0, 1}));
    EXPECT_FALSE(IsOver());

    police->CompleteTutorialStep();
    EXPECT_TRUE(IsOver());
    // Ids stand in the order they were finished: 3 from the save, 1 by the skip, then 2.
    EXPECT_EQ(
        LastSave(),
        R"({"isCompleted":true,"completedIds":[3,1,2],"runningTutorialId":0,"runningStepIndex":0,"playStepIndex":-1})");
}

TEST_F(TutorialTest, ProgressThatCannotBeReadStartsTheLessonsAgainAndKeepsTheCareer) {
    // Records calls to back-end functions, through which a career reset would have to go.
    Heard<CloudFunctionRequest> calls{*Asset<BackendExecuteFunctionScriptableEvent>()};
    // Text that is no JSON at all has to be treated like no progress: the first lesson starts and
    // the run goes on from there.
    Asset<BackendLoginScriptableEvent>()->Raise({.UserData = {{TutorialProgress::Key, {"{not a record"}}}});
    AnnounceCareer<DrifterCareerProgression>();
    EXPECT_TRUE(calls.empty()) << "the career was reset for progress that was only unreadable";
    EXPECT_EQ(manager->GetActiveTutorialStep(), first);
    EXPECT_EQ(first->starts, 1);
    EXPECT_FALSE(IsOver());
    first->CompleteTutorialStep();
    EXPECT_EQ(second->starts, 1);
}

TEST_F(TutorialTest, ProgressIsSavedOneAtATimeSoThatTheNewestLandsLast) {
    holdAnswers = true;
    AnnounceCareer<NoneCareerProgression>();
    // The save made when the first step started is on its way by now and unanswered, so it is part
    // of this count.
    const size_t savesBefore = saves.size();
    first->CompleteTutorialStep();
    second->CompleteTutorialStep();
    EXPECT_EQ(saves.size(), savesBefore) << "a save waits for the one on its way";

    for (size_t answers = 0; !unanswered.empty(); ++answers) {
        // Two answers are enough, one for the save under way and one for the save that waited. The
        // limit turns an endless chain of saves into a failure.
        ASSERT_LT(answers, 3u);
        // The list is emptied before the callback runs, because the answer makes the manager send
        // its waiting save, which adds a new callback to the same list.
        std::exchange(unanswered, {}).front()(&answered, nullptr);
    }
    EXPECT_EQ(saves.size(), savesBefore + 1) << "only the newest of the waiting saves is sent";
    EXPECT_EQ(
        LastSave(),
        R"({"isCompleted":false,"completedIds":[1],"runningTutorialId":3,"runningStepIndex":0,"playStepIndex":-1})");
}

TEST_F(TutorialTest, ARestartResumesAtTheLastStepStartedInTheGarage) {
    AnnounceCareer<NoneCareerProgression>();
    first->CompleteTutorialStep();
    EXPECT_EQ(
        LastSave(),
        R"({"isCompleted":false,"completedIds":[],"runningTutorialId":1,"runningStepIndex":1,"playStepIndex":-1})");

    // A step that starts on the way into play is not where a restart can begin.
    const size_t savesBefore = saves.size();
    // Announces play first, so that the step which starts when the second one completes counts as
    // started on the way out of the garage.
    Asset(Events::PlayGame)->Raise();
    second->CompleteTutorialStep();
    Asset<GameStateScriptableEvent>()->Raise(GameState::Gameplay);
    // One save for both events: tutorial 1 is recorded as done, but no running tutorial, because
    // tutorial 3 began outside the garage.
    EXPECT_EQ(saves.size(), savesBefore + 1);
    EXPECT_EQ(
        LastSave(),
        R"({"isCompleted":false,"completedIds":[1],"runningTutorialId":0,"runningStepIndex":0,"playStepIndex":-1})");
    // Back in the garage, the step that began as it came is.
    Asset<GameStateScriptableEvent>()->Raise(GameState::Garage);
    EXPECT_EQ(
        LastSave(),
        R"({"isCompleted":false,"completedIds":[1],"runningTutorialId":3,"runningStepIndex":0,"playStepIndex":-1})");

    // In turn: a valid position resumes at the second step; index 9 lies past the two steps, so
    // tutorial 1 counts as passed and 3 starts; a tutorial both running and completed counts as
    // completed; the unknown id 7 is dropped and the run begins at the first step.
    for (const auto& [saved, starts] :
         {std::pair{R"({"completedIds":[],"runningTutorialId":1,"runningStepIndex":1})", std::vector{0, 1, 0}},
          {R"({"completedIds":[],"runningTutorialId":1,"runningStepIndex":9})", std::vector{0, 0, 1}},
          {R"({"completedIds":[1],"runningTutorialId":1,"runningStepIndex":1})", std::vector{0, 0, 1}},
          {R"({"completedIds":[],"runningTutorialId":7,"runningStepIndex":1})", std::vector{1, 0, 0}}}) {
        SCOPED_TRACE(saved);
        const Ref<SceneObject> object = SceneObject::Create("Restarted", false);
        const Ref<VelkorTutorialManager> restarted = object->AddComponent<VelkorTutorialManager>();
        Tutorial& basics = restarted->AddTutorial<Tutorial>(1);
        // Braced initialisers are evaluated from left to right, so the steps are added in the
        // order in which they stand in the vector.
        std::vector<TapStep*> steps{&basics.AddStep<TapStep>(), &basics.AddStep<TapStep>()};
        steps.push_back(&restarted->AddTutorial<Tutorial>(3).AddStep<TapStep>());
        // The manager in use until now goes before the new one is activated, as both listen to the
        // login and career events raised below.
        manager->Object().Destroy();
        object->SetActive(true);
        Asset<BackendLoginScriptableEvent>()->Raise({.UserData = {{TutorialProgress::Key, {saved}}}});
        AnnounceCareer<NoneCareerProgression>();
        EXPECT_EQ((std::vector{steps[0]->starts, steps[1]->starts, steps[2]->starts}), starts);
        manager = restarted;
    }
}

TEST_F(TutorialTest, ARestartInPlayGoesBackInAtTheStepOrTheOneBeforeAndStagesTheSceneAgain) {
    // The garage's step, the scene's staging, two lessons, one that goes on from the lesson before it and one that goes
    // on from that one, a step of play that only the garage can take up, and the way back to the garage.
    const auto makeManager = [](const char* name) {
        const Ref<SceneObject> object = SceneObject::Create(name, false);
        const Ref<VelkorTutorialManager> made = object->AddComponent<VelkorTutorialManager>();
        Tutorial& drive = made->AddTutorial<Tutorial>(4);
        drive.AddStep<EntryStep>();
        drive.AddStep<PlayStep<StepResume::Stages>>();
        drive.AddStep<PlayStep<StepResume::InPlay>>();
        drive.AddStep<PlayStep<StepResume::InPlay>>();
        drive.AddStep<PlayStep<StepResume::AtTheOneBefore>>();
        drive.AddStep<PlayStep<StepResume::AtTheOneBefore>>();
        drive.AddStep<TapStep>();
        drive.AddStep<PlayStep<StepResume::LeadsToGarage>>();
        return made;
    };
    // The cast holds because makeManager adds nothing but types derived from TapStep.
    const auto stepsOf = [](const VelkorTutorialManager& of) {
        std::vector<TapStep*> steps;
        for (const auto& step : of.Tutorials().front()->TutorialSteps())
            steps.push_back(static_cast<TapStep*>(step.get()));
        return steps;
    };
    const auto starts = [](const std::vector<TapStep*>& steps) {
        std::vector<int> counted;
        for (const TapStep* step : steps) counted.push_back(step->starts);
        return counted;
    };
    manager->Object().Destroy();
    manager = makeManager("Played");
    manager->Object().SetActive(true);
    std::vector<TapStep*> steps = stepsOf(*manager);
    AnnounceCareer<NoneCareerProgression>();
    // A normal way into play: the event, the end of the garage's step, then the new game state.
    // The staging step starts on the way and leaves the save at step 0.
    Asset(Events::PlayGame)->Raise();
    steps[0]->CompleteTutorialStep();
    Asset<GameStateScriptableEvent>()->Raise(GameState::Gameplay);
    EXPECT_EQ(
        LastSave(),
        R"({"isCompleted":false,"completedIds":[],"runningTutorialId":4,"runningStepIndex":0,"playStepIndex":-1})")
        << "the staging is no step to take up";
    std::vector<std::string> saved;
    // Completing step n starts step n + 1, so saved[0] is written as step 2 starts and saved[4] as
    // step 6 starts. Step 6 has the default resume kind and therefore leaves the record as
    // saved[3] had it.
    for (int index = 1; index < 6; ++index) {
        steps[index]->CompleteTutorialStep();
        saved.push_back(LastSave());
    }
    EXPECT_EQ(
        saved.front(),
        R"({"isCompleted":false,"completedIds":[],"runningTutorialId":4,"runningStepIndex":0,"playStepIndex":2})");
    EXPECT_EQ(saved[4], saved[3]) << "a step of play that the garage must take up keeps the save before it";
    steps[6]->CompleteTutorialStep();
    EXPECT_EQ(
        LastSave(),
        R"({"isCompleted":false,"completedIds":[],"runningTutorialId":4,"runningStepIndex":7,"playStepIndex":-1})")
        << "the way back is taken up in the garage";

    // Saved at: nothing in play, the staging, a lesson, the step after it, the one after that, the garage's own kind, a
    // step out of the list.
    for (const auto& [playStep, expected] : {std::pair{-1, std::vector{1, 0, 0, 0, 0, 0, 0, 0}},
                                             {1, std::vector{1, 1, 1, 0, 0, 0, 0, 0}},
                                             {3, std::vector{1, 1, 0, 1, 0, 0, 0, 0}},
                                             {4, std::vector{1, 1, 0, 1, 0, 0, 0, 0}},
                                             {5, std::vector{1, 1, 0, 1, 0, 0, 0, 0}},
                                             {6, std::vector{1, 0, 0, 0, 0, 0, 0, 0}},
                                             {9, std::vector{1, 0, 0, 0, 0, 0, 0, 0}}}) {
        SCOPED_TRACE(playStep);
        manager->Object().DestroyNow();
        manager = makeManager("Restarted");
        // The round before may have ended in gameplay, so the shared state is set back to the
        // garage before the new manager wakes up.
        Asset<GameStateScriptableEvent>()->Raise(GameState::Garage);
        manager->Object().SetActive(true);
        steps = stepsOf(*manager);
        const std::string progress =
            R"({"completedIds":[],"runningTutorialId":4,"runningStepIndex":0,"playStepIndex":)" +
            std::to_string(playStep) + "}";
        const size_t savesBefore = saves.size();
        Asset<BackendLoginScriptableEvent>()->Raise({.UserData = {{TutorialProgress::Key, {progress}}}});
        AnnounceCareer<NoneCareerProgression>();
        // The staging step starts only when the restart goes back into play, so its expected count
        // tells the two outcomes apart.
        const bool isInPlay = expected[1] > 0;
        EXPECT_EQ(static_cast<EntryStep*>(steps[0])->entries, isInPlay ? 1 : 0);
        if (isInPlay) {
            Asset<GameStateScriptableEvent>()->Raise(GameState::Gameplay);
            EXPECT_EQ(saves.size(), savesBefore) << "the way back into play keeps the save";
            // The lesson waits for the scene to be staged, so the step to resume starts only after
            // this.
            steps[1]->CompleteTutorialStep();
        }
        // A saved 5 goes back past two steps that lean on the one before them, 5 to 4 to 3, and
        // resumes at 3. A saved 1 is the staging itself, so play goes on with step 2. For 6 and 9
        // the garage's step just starts, without going in.
        EXPECT_EQ(starts(steps), expected);
    }
}

TEST_F(TutorialTest, AStepThatEndsInsideItsStartIsNotWhereARestartResumes) {
    // As the way back to the garage does, when a restart finds the garage standing.
    struct DoneAtOnceStep : TapStep {
        // Ends the step from within its own start, while the manager is still busy starting step
        // 1. What it records afterwards must not put the saved index back from 2 to 1.
        void ExecuteTutorialStep() override { CompleteTutorialStep(); }
        StepResume HowToResume() const override { return StepResume::LeadsToGarage; }
    };
    manager->Object().DestroyNow();
    const Ref<SceneObject> object = SceneObject::Create("Restarted", false);
    manager = object->AddComponent<VelkorTutorialManager>();
    // The constructor's listener was added for the manager just destroyed. This one answers for
    // its successor, as an unanswered save would hold back the next.
    Asset<BackendUpdatePlayerDataEvent>()->AddListener(
        manager, [this](const BackendUpdatePlayerData& save) { save.action(&answered, nullptr); });
    Tutorial& drive = manager->AddTutorial<Tutorial>(4);
    drive.AddStep<TapStep>();
    drive.AddStep<DoneAtOnceStep>();
    const TapStep& after = drive.AddStep<TapStep>();
    Asset<GameStateScriptableEvent>()->Raise(GameState::Garage);
    object->SetActive(true);
    Asset<BackendLoginScriptableEvent>()->Raise(
        {.UserData = {{TutorialProgress::Key, {R"({"completedIds":[],"runningTutorialId":4,"runningStepIndex":1})"}}}});
    AnnounceCareer<NoneCareerProgression>();
    EXPECT_EQ(after.starts, 1);
    EXPECT_EQ(
        LastSave(),
        R"({"isCompleted":false,"completedIds":[],"runningTutorialId":4,"runningStepIndex":2,"playStepIndex":-1})");
}

TEST_F(TutorialTest, ATutorialOfTheOtherCareerCountsAsDone) {
    // The last tutorial registered is 3. Tied to the other career it is recorded as completed
    // without a start, which is why 3 stands between 1 and 2 in the save.
    manager->Tutorials().back()->career = "Drifter";
    Asset<BackendLoginScriptableEvent>()->Raise({.UserData = {{TutorialProgress::Key, {R"({"completedIds":[1]})"}}}});
    AnnounceCareer<PoliceCareerProgression>();
    EXPECT_EQ(third->starts, 0);
    EXPECT_EQ(police->starts, 1);
    police->CompleteTutorialStep();
    EXPECT_TRUE(IsOver());
    EXPECT_EQ(
        LastSave(),
        R"({"isCompleted":true,"completedIds":[1,3,2],"runningTutorialId":0,"runningStepIndex":0,"playStepIndex":-1})");
}

TEST_F(TutorialTest, TheSoundComesBackHoweverOftenItWasLowered) {
    const AudioBus music = Audio::GetBus(Buses::Music);
    music.SetVolume(0.6f);
    // Raising the sound when it was not lowered, lowering it twice, and lowering it again 0.2
    // seconds into its return are the cases where the current volume is not the one to go back to.
    // Storing 0 or a volume between as the target would miss 0.6 at the end.
    for (const auto [isLowered, seconds] :
         {std::pair{false, 1.0}, {true, 1.0}, {true, 1.0}, {false, 0.2}, {true, 1.0}}) {
        Asset(Events::ManageBusSound)->Raise(isLowered);
        RunSeconds(seconds);
    }
    EXPECT_EQ(music.Volume(), 0);
    Asset(Events::ManageBusSound)->Raise(false);
    RunSeconds(1);
    EXPECT_FLOAT_EQ(music.Volume(), 0.6f);
}

}  // namespace
}  // namespace NORV::Testing
