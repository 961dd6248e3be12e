/*
 * Checks the steps that open the game: granting experience, lending a car and a character, and
 * starting a quick game. The fixture listens in the backend's place, so a request stays open until
 * the test answers it through the recorded callback. The experience step goes from request to
 * answer to level-up popup, and leaves a stored flag while the popup is open so that an
 * interrupted run can finish later. State, levels and that flag are shared between tests, which is
 * why the constructor sets them afresh.
 */
#include <gtest/gtest.h>

#include "backend/data/cloud_function.h"
#include "backend/data/security_utils.h"
#include "camera_character/data/character_configuration.h"
#include "car/garage/data/car_configuration.h"
#include "car/garage/data/car_data_assets.h"
#include "core/data/game_state.h"
#include "core/data/player_config.h"
#include "economy/data/economy_events.h"
#include "gameplay/career/data/game_levels_data.h"
#include "gameplay/tutorial/steps/gameplay_start_steps.h"
#include "gameplay/tutorial/velkor_tutorial_manager.h"
#include "online/data/room_service_events.h"
#include "platform/base/preferences.h"
#include "services/data/analytics_log_event.h"
#include "support/frames.h"
#include "support/progression_fixture.h"
#include "ui/data/ui_events.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;

// Collects calls, level-ups and spinner changes from the moment the fixture is built. Tutorial
// number 7 is used throughout, and the stored flag's key begins with it.
class GameplayStartStepsTest : public testing::Test {
protected:
    GameplayStartStepsTest() {
        object = SceneObject::Create("Tutorials", false);
        manager = object->AddComponent<VelkorTutorialManager>();
        object->SetActive(true);
        // Level 2 needs 120 XP, level 3 needs 390 and level 4 needs 780; the figures expected
        // below follow from these.
        Asset<GameLevelsScriptableData>()->SetValue({{2, {.xp = 120}}, {3, {.xp = 390}}, {4, {.xp = 780}}});
        Asset<PlayerConfigScriptableData>()->Value() = PlayerConfig();
        Asset<GameStateScriptableData>()->SetGameState(GameState::Garage);
        // Preferences outlive a test, so the flag is removed both before and after; a leftover
        // would make the step finish without a call.
        Preferences::DeleteKey("7_isLevelUpdate");
    }
    ~GameplayStartStepsTest() override { Preferences::DeleteKey("7_isLevelUpdate"); }

    // Returns the step before it starts; the caller runs InitializeTutorials once the rest of the
    // scene is set.
    UpdatePlayerXpStep& PrepareXp(int xp, bool executeStepOnSkip = false) {
        UpdatePlayerXpStep& step = manager->AddTutorial<Tutorial>(7).AddStep<UpdatePlayerXpStep>();
        step.updatePlayerXp = xp;
        step.executeStepOnSkip = executeStepOnSkip;
        return step;
    }
    /// Answers the last call as the server would.
    void Answer(const Json& result) {
        // Answers the latest request under its own name. The outcome lives for the length of this
        // call, so it serves handlers that read it at once. There must be a recorded call.
        const ExecuteFunctionResult outcome{.FunctionName = calls.back().FunctionName, .FunctionResult = result};
        calls.back().responseAction(&outcome, nullptr);
    }
    // The argument travels encrypted with its key beside it, so the amount has to be decrypted
    // before it can be compared.
    int RequestedXp() const {
        const Json& argument = calls.back().parameter;
        return ParseJson(SecurityUtils::DecryptData(argument.at("argData"), argument.at("argKey"))).at("updateXp");
    }

    Ref<SceneObject> object;
    Ref<VelkorTutorialManager> manager;
    Heard<CloudFunctionRequest> calls{*Asset<BackendExecuteFunctionScriptableEvent>()};
    Heard<LevelUpdateArg> levelUps{*Asset<LevelUpdateScriptableEvent>()};
    Heard<bool> spinner{*Asset(Events::Processing)};
};

TEST_F(GameplayStartStepsTest, ALevelUpShowsItsRewardsAndTheStepEndsWhenThePopupCloses) {
    std::vector<AnalyticsLogEventArgs> logged;
    Asset<AnalyticsLogEvent>()->AddListener(object, [&](const AnalyticsLogEventArgs& event) {
        if (event.logEventRequest.eventName == "user_progression") logged.push_back(event);
    });
    UpdatePlayerXpStep& step = PrepareXp(150);
    manager->InitializeTutorials();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls.back().FunctionName, Constant::FunctionUpdatePlayerXp);
    EXPECT_EQ(RequestedXp(), 150);

    // Three hours east of UTC, a minute after the last level-up.
    Clock::Hold(Clock::UtcNow());
    Clock::SetTimeZone(TimeSpan::FromHours(3));
    // The stored time is in UTC. Reading it as local time would make the interval three hours
    // wrong, 10,800 seconds off the expected 60.
    Asset<PlayerConfigScriptableData>()->Value().lastLevelUpdateDateTime = Clock::UtcNow().AddSeconds(-60);
    // A repeated call is answered as one that went through.
    Answer({{"errorCode", 3}, {"isLevelUpdate", true}, {"currentLevel", 2}, {"lastLevel", 1}, {"currentXp", 150}});
    EXPECT_EQ(spinner, (std::vector{true, false}));
    ASSERT_EQ(levelUps.size(), 1u);
    EXPECT_EQ((std::pair{levelUps[0].oldLevel, levelUps[0].nextLevel}),
              (std::pair<std::string, std::string>{"1", "2"}));
    EXPECT_TRUE(levelUps[0].updatedFromTutorial);
    EXPECT_EQ(step.LevelUpdateFlagKey(), "7_isLevelUpdate");
    // The flag is set while the popup is open and the step unfinished, so that a start after an
    // interruption can tell that the experience was already granted.
    EXPECT_TRUE(Preferences::GetBool("7_isLevelUpdate"));
    EXPECT_FALSE(step.IsStepCompleted());
    EXPECT_EQ(Asset<PlayerConfigScriptableData>()->Value().currentLevel, 2);
    ASSERT_EQ(logged.size(), 1u);
    // The player has just reached level 2, so the next target is level 3's 390 and not the 120
    // just passed.
    EXPECT_EQ(logged[0].logEventRequest.GetIntParameterValue("next_level_target_xp"), 390);
    EXPECT_EQ(logged[0].logEventRequest.GetIntParameterValue("time_taken_to_level_up"), 60);
    // The held clock and the time zone are global and would carry over into other tests.
    Clock::Reset();

    // The popup's closing is simulated through the callback that the event carried; this completes
    // the step and removes the flag.
    levelUps[0].OnLevelViewHide();
    EXPECT_TRUE(step.IsStepCompleted());
    EXPECT_FALSE(Preferences::HasKey("7_isLevelUpdate"));
}

TEST_F(GameplayStartStepsTest, AnInterruptedLevelUpEndsAtTheNextStartAndAnAnswerWithoutOneEndsAtOnce) {
    // Stands for a run that was cut off with the popup open. The step ends without asking again,
    // which would grant the 150 XP twice.
    Preferences::SetBool("7_isLevelUpdate", true);
    UpdatePlayerXpStep& interrupted = PrepareXp(150);
    manager->InitializeTutorials();
    EXPECT_TRUE(interrupted.IsStepCompleted());
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(Preferences::HasKey("7_isLevelUpdate"));

    // A fresh manager on the same object plays the part of the next start of the game.
    manager = object->AddComponent<VelkorTutorialManager>();
    UpdatePlayerXpStep& bounded = PrepareXp(150);
    manager->InitializeTutorials();
    Answer({{"errorCode", 5}, {"errorMessage", "down"}});
    EXPECT_FALSE(bounded.IsStepCompleted()) << "a failed call is tried again at the next start";
    EXPECT_EQ(spinner.back(), false);
    manager->Destroy();

    manager = object->AddComponent<VelkorTutorialManager>();
    UpdatePlayerXpStep& granted = PrepareXp(150);
    manager->InitializeTutorials();
    Answer({{"errorCode", 0}, {"isLevelUpdate", false}, {"currentLevel", 3}, {"lastLevel", 3}, {"currentXp", 390}});
    // No level-up means no popup to wait for, so the answer itself ends the step and no event is
    // raised.
    EXPECT_TRUE(granted.IsStepCompleted());
    EXPECT_TRUE(levelUps.empty());
}

TEST_F(GameplayStartStepsTest, ASkipInPlayGrantsTheMissingExperienceOnlyBackInTheGarage) {
    // The goal is level 3's 390 XP: from 100 the step asks for the missing 290. With 500 the
    // player is already past it, and the request is for 390.
    for (const auto [currentXp, granted] : {std::pair{100, 290}, {500, 390}}) {
        SCOPED_TRACE(currentXp);
        // The recorder is shared by both passes, so it is emptied to let the counts below start
        // from the step's own call.
        calls.clear();
        manager = object->AddComponent<VelkorTutorialManager>();
        UpdatePlayerXpStep& step = PrepareXp(150, true);
        manager->InitializeTutorials();
        Asset<PlayerConfigScriptableData>()->Value().currentXp = currentXp;
        Asset<GameStateScriptableData>()->SetGameState(GameState::Gameplay);
        bool isSkipped = false;
        // The callback reports the end of the skip, which must wait for the answer to the grant
        // and not merely for its sending.
        manager->Tutorials().back()->SkipTutorialSteps({object, [&] { isSkipped = true; }});
        ASSERT_EQ(calls.size(), 1u) << "only the step's own call";

        // An event for the gameplay state must not release the grant; the step waits for the
        // garage.
        Asset<GameStateScriptableEvent>()->Raise(GameState::Gameplay);
        EXPECT_EQ(calls.size(), 1u);
        // The stored state and the event are separate, so both are changed, the state first, for
        // listeners that look at it when the event comes.
        Asset<GameStateScriptableData>()->SetGameState(GameState::Garage);
        Asset<GameStateScriptableEvent>()->Raise(GameState::Garage);
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(RequestedXp(), granted);
        EXPECT_FALSE(isSkipped);
        Answer({{"errorCode", 0}, {"currentXp", currentXp + granted}});
        EXPECT_TRUE(isSkipped);
        EXPECT_TRUE(step.IsStepCompleted());
        // Another entry into the garage finds the grant settled and must not send it a third time.
        Asset<GameStateScriptableEvent>()->Raise(GameState::Garage);
        EXPECT_EQ(calls.size(), 2u);
        manager->Destroy();
    }
}

TEST_F(GameplayStartStepsTest, ALentCarAndCharacterAreNeverStoredAndComeBackOnce) {
    // The stored index is the player's own choice. It is set to 4 so that any write by the lender
    // would show.
    const Asset<IntPreferenceData> storedIndex(CarPreferences::SelectedCarIndex);
    storedIndex->SetValue(4);
    CarConfiguration tutorialCar;
    CharacterConfiguration own, lent;
    Asset<SelectedCharacterData>()->Value().characterConfiguration = &own;
    {
        // The inner scope ends the lender's life before the last checks, which makes its
        // destructor part of the test.
        TutorialPlay::LentCarAndCharacter lending;
        lending.Lend(&tutorialCar, &lent);
        EXPECT_EQ(Asset<PlayCarOverrideData>()->Value().Get(), &tutorialCar);
        EXPECT_EQ(Asset<SelectedCharacterData>()->Value().characterConfiguration.Get(), &lent);
        EXPECT_EQ(storedIndex->Value(), 4);

        lending.ReturnCar();
        EXPECT_FALSE(Asset<PlayCarOverrideData>()->Value());
        // The player chose another car meanwhile; a second return must not undo that.
        Asset<SelectedCharacterData>()->Value().characterConfiguration = &own;
        lending.ReturnCharacter();
        // The lent character serves as a marker here: if ReturnAll gave the character back a
        // second time, it would be replaced by the player's own.
        Asset<SelectedCharacterData>()->Value().characterConfiguration = &lent;
        lending.ReturnAll();
        EXPECT_EQ(Asset<SelectedCharacterData>()->Value().characterConfiguration.Get(), &lent);
        Asset<SelectedCharacterData>()->Value().characterConfiguration = &own;

        // Not returned by hand: the lender's end returns it.
        lending.Lend(&tutorialCar, nullptr);
    }
    EXPECT_FALSE(Asset<PlayCarOverrideData>()->Value());
    EXPECT_EQ(storedIndex->Value(), 4);
}

TEST_F(GameplayStartStepsTest, AQuickGameWhoseRoomFailsHidesItsSpinnerAndGoesOnWaiting) {
    std::vector<CreateRelayRoomEventArgs> rooms;
    Asset<CreateRelayRoomEvent>()->AddListener(object,
                                               [&](const CreateRelayRoomEventArgs& room) { rooms.push_back(room); });
    StartQuickGamePlayStep& step = manager->AddTutorial<Tutorial>(7).AddStep<StartQuickGamePlayStep>();
    // Taken up by a restart, the step waits for the home screen: before it, the room service is not reached yet.
    bool isHomeShown = false;
    // The function reads a local variable by reference, so the shared state is put back to its
    // default before the test ends.
    Asset<TutorialScreensState>()->isHomeViewShown = [&isHomeShown] { return isHomeShown; };
    manager->InitializeTutorials();
    RunFrames(3);
    // Three frames pass without a request or a spinner, which shows that the step is polling the
    // home screen and not merely slow.
    EXPECT_TRUE(rooms.empty());
    EXPECT_TRUE(spinner.empty());
    isHomeShown = true;
    RunFrames(2);
    *Asset<TutorialScreensState>() = TutorialScreensState();
    ASSERT_EQ(rooms.size(), 1u);
    EXPECT_TRUE(rooms[0].isGameStarted);
    EXPECT_TRUE(rooms[0].password.empty());
    EXPECT_EQ(rooms[0].gameplayMapType, GameplayMapType::HighwayDefault);
    EXPECT_EQ(spinner, (std::vector{true}));

    // The failure takes the spinner away but leaves the step active, so the tutorial is not
    // counted as played.
    rooms[0].onCreateFailed();
    EXPECT_EQ(spinner, (std::vector{true, false}));
    EXPECT_TRUE(step.IsActiveStep());

    // A name is the 7 characters of the prefix and 8 hexadecimal digits, 15 in all. Trying it
    // twenty times gives a number that lost its leading zeros a chance to show as a shorter name.
    for (int attempt = 0; attempt < 20; ++attempt) {
        const std::string name = StartQuickGamePlayStep::NewRoomName();
        ASSERT_EQ(name.size(), 15u) << name;
        EXPECT_EQ(name.substr(0, 7), "Velkor_");
        EXPECT_EQ(name.find_first_not_of("0123456789abcdef", 7), std::string::npos) << name;
    }
}

}  // namespace
}  // namespace NORV::Testing
