/*
 * Shows the tutorial's messages on the overlay and waits for a tap, a timer or a game state.
 * Configure fills a step's fields, Execute starts the showing and the waiting, and Update is the
 * way out that completes the step. The slowed pace is global to the game, so Update sets it back
 * before completing. Steps that wait in a routine of their own stop it on a skip.
 */
#include "gameplay/tutorial/steps/message_steps.h"

#include "gameplay/tutorial/tutorial_manager.h"
#include "platform/scene/time.h"

namespace NORV::Velkor {
namespace {

/// The game's pace behind a message that slows it.
constexpr float SlowMotionScale = 0.15f;

}  // namespace

void PopupMessageStep::Configure(const Json& settings) {
    ReadSetting(settings, "popupMessage", popupMessage);
    ReadSetting(settings, "popupTitle", popupTitle);
    ReadSetting(settings, "isUseTimeLine", isUseTimeLine);
}

void PopupMessageStep::ExecuteTutorialStep() {
    Log::Info("Executing Step {0}", GetType().Name());
    ShowOverlay();
    if (isUseTimeLine) Time::SetScale(SlowMotionScale);
}

void PopupMessageStep::UpdateTutorialStep(const TutorialStep&) {
    if (isUseTimeLine) Time::SetScale(1);
    CompleteTutorialStep();
}

void AppreciationMessageStep::Configure(const Json& settings) {
    ReadSetting(settings, "message", message);
    ReadSetting(settings, "waitTimeSecond", waitTimeSecond);
    ReadSetting(settings, "isUseTimeLine", isUseTimeLine);
    ReadSetting(settings, "shouldHideSkipButton", shouldHideSkipButton);
}

void AppreciationMessageStep::ExecuteTutorialStep() {
    ShowOverlay();
    if (isUseTimeLine) Time::SetScale(SlowMotionScale);
    // Copied here, so the wait keeps its length even if the field changes while the routine runs.
    const float wait = waitTimeSecond;
    Run(RoutineFrom([this, wait]() -> Routine {
        // Whole milliseconds: the default of 2 seconds gives 2000.
        co_await Milliseconds(static_cast<int>(wait * 1000));
        UpdateTutorialStep(*this);
    }));
}

void AppreciationMessageStep::UpdateTutorialStep(const TutorialStep&) {
    // A tap on continue and the end of the wait may both arrive; the step completes once.
    if (IsStepCompleted()) return;
    // When a tap came first, the timed wait must not run on and call this again.
    StopRoutines();
    if (isUseTimeLine) Time::SetScale(1);
    CompleteTutorialStep();
}

void AppreciationMessageStep::ExecuteSkipStepAction(Action<> skippedResponse) {
    // Ends the wait first, or the timer could still complete a step that was skipped.
    StopRoutines();
    AnswerSkip(skippedResponse);
}

void CharacterDialogueStep::Configure(const Json& settings) {
    ReadSetting(settings, "dialogues", dialogues);
    ReadSetting(settings, "shouldPlayDialogue", shouldPlayDialogue);
    ReadSetting(settings, "shouldShowSkipButton", shouldShowSkipButton);
}

void CharacterDialogueStep::ExecuteTutorialStep() {
    ShowOverlay();
    Run(WaitForSceneLoadingView());
}

Routine CharacterDialogueStep::WaitForSceneLoadingView() {
    const Asset<TutorialScreensState> screens;
    // Without this first wait, a loading screen that does not exist yet could pass for one that
    // has gone.
    co_await Until([screens] { return screens->hasLoadingScreen(); });
    co_await While([screens] { return screens->isLoadingScreenShown(); });
    co_await Until([screens] { return screens->hasOverlay(); });
    // Set before the overlay shows a second time, so that this showing finds the lines ready to
    // play.
    shouldPlayDialogue = true;
    ShowOverlay();
}

void CharacterDialogueStep::UpdateTutorialStep(const TutorialStep&) {
    CompleteTutorialStep();
}

void CharacterDialogueStep::ExecuteSkipStepAction(Action<> skippedResponse) {
    StopRoutines();
    AnswerSkip(skippedResponse);
}

void HighlightEnterExitButton::Configure(const Json& settings) {
    ReadSetting(settings, "stepTitle", stepTitle);
}

void PressBackButtonStep::Configure(const Json& settings) {
    ReadSetting(settings, "stepTitle", stepTitle);
    ReadSetting(settings, "stepMessage", stepMessage);
}

void WaitForGameStateLoadingStep::Configure(const Json& settings) {
    ReadSetting(settings, "targetGameState", targetGameState);
}

void WaitForGameStateLoadingStep::ExecuteTutorialStep() {
    // Already in the target state, so there may be no change left to wait for.
    if (Asset<GameStateScriptableData>()->Value().gameState == targetGameState) return CompleteTutorialStep();
    AwaitGameState(targetGameState);
}

}  // namespace NORV::Velkor
