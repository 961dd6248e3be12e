#pragma once
/// Steps that talk to the player through the overlay: messages, character dialogue, a pointed-at button, and a wait
/// for the game to reach a state.

#include "core/data/game_state.h"
#include "gameplay/tutorial/steps/game_state_step.h"
#include "gameplay/tutorial/tutorial_step_base.h"

namespace NORV::Velkor {

/// A message with a title that the player taps away. With `isUseTimeLine` the game runs slowly behind it.
class PopupMessageStep : public VelkorTutorialStep {
public:
    /// Keys; the message takes the player's name as its argument.
    std::string popupMessage, popupTitle;
    bool isUseTimeLine = false;

    const std::string& PopupMessage() const { return popupMessage; }
    const std::string& PopupTitle() const { return popupTitle; }

    void Configure(const Json& settings) override;
    void ExecuteTutorialStep() override;
    void UpdateTutorialStep(const TutorialStep& progress) override;
    void ExecuteSkipStepAction(Action<> skippedResponse) override { AnswerSkip(skippedResponse); }
};

/// The first words of the tutorial, on a panel of its own.
class WelcomeMessageStep : public PopupMessageStep {};

/// Praise that stays for `waitTimeSecond`, then goes by itself.
class AppreciationMessageStep : public VelkorTutorialStep {
public:
    /// A key; its argument is the player's name.
    std::string message;
    float waitTimeSecond = 2;
    bool isUseTimeLine = false;
    bool shouldHideSkipButton = false;

    const std::string& Message() const { return message; }
    bool ShouldHideSkipButton() const { return shouldHideSkipButton; }

    void Configure(const Json& settings) override;
    /// Begun in play, it praises what the step before it had the player do, and shows over what that step left
    /// running: a restart takes it up there.
    StepResume HowToResume() const override { return StepResume::AtTheOneBefore; }
    void ExecuteTutorialStep() override;
    void UpdateTutorialStep(const TutorialStep& progress) override;
    void ExecuteSkipStepAction(Action<> skippedResponse) override;
};

/// Lines of the drifter or the police, typed beside the speaker's portrait once the loading screen has gone. The
/// overlay tells the step when the last line has been read.
class CharacterDialogueStep : public VelkorTutorialStep {
public:
    std::vector<DialogueInfo> dialogues;
    /// Set by the step once the lines can be played.
    bool shouldPlayDialogue = false;
    bool shouldShowSkipButton = true;

    void Configure(const Json& settings) override;
    /// Begun in play, the lines follow the staging of the scene that they are spoken in, which a restart repeats.
    StepResume HowToResume() const override { return StepResume::InPlay; }
    void ExecuteTutorialStep() override;
    void UpdateTutorialStep(const TutorialStep& progress) override;
    void ExecuteSkipStepAction(Action<> skippedResponse) override;

private:
    Routine WaitForSceneLoadingView();
};

/// Points at the button that gets the character in or out of the car.
class HighlightEnterExitButton : public VelkorTutorialStep {
public:
    /// A key.
    std::string stepTitle;
    const std::string& StepTitle() const { return stepTitle; }

    void Configure(const Json& settings) override;
    void ExecuteTutorialStep() override { ShowOverlay(); }
    void UpdateTutorialStep(const TutorialStep&) override { CompleteTutorialStep(); }
    void ExecuteSkipStepAction(Action<> skippedResponse) override { AnswerSkip(skippedResponse); }
};

/// Points at a screen's back button.
class PressBackButtonStep : public VelkorTutorialStep {
public:
    /// Keys.
    std::string stepTitle, stepMessage;
    const std::string& StepTitle() const { return stepTitle; }
    const std::string& StepMessage() const { return stepMessage; }

    void Configure(const Json& settings) override;
    void ExecuteTutorialStep() override { ShowOverlay(); }
    void UpdateTutorialStep(const TutorialStep&) override { CompleteTutorialStep(); }
    void ExecuteSkipStepAction(Action<> skippedResponse) override { AnswerSkip(skippedResponse); }
};

/// Done once the game stands in `targetGameState`; shows nothing.
class WaitForGameStateLoadingStep : public GameStateStep {
public:
    GameState targetGameState = GameState::Garage;

    void Configure(const Json& settings) override;
    /// Waiting for play, it only holds the lessons until play stands, and so runs again on a restart into play.
    StepResume HowToResume() const override {
        return targetGameState == GameState::Gameplay ? StepResume::Stages : StepResume::InGarage;
    }
    void ExecuteTutorialStep() override;
};

}  // namespace NORV::Velkor
