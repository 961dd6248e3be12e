/*
 * Takes the player through one step of the career onboarding path, from choosing a career to
 * having the claimed car. ChooseRandomCarTutorial finds that step on the path and tells whether
 * its reward is taken; all the steps here but WaitForSelectCareerStep ask it first and complete at
 * once if so. Waiting is done by event listeners, or by routines that poll TutorialScreensState.
 * Claims and completion reports go out as raised events that carry a response action, and the
 * answer, good or bad, completes the step.
 */
#include "gameplay/tutorial/steps/career_steps.h"

#include "gameplay/career/data/career_data.h"
#include "ui/data/ui_events.h"

namespace NORV::Velkor {
namespace {

// Real seconds between two looks at the spinner: one that goes after 0.6 s is noticed at about
// 0.75 s.
constexpr double SpinnerCheckSeconds = 0.25;
/// How often the steps that open screens look for them.
constexpr double ScreenCheckSeconds = 0.25;

bool IsAlreadyClaimed(const Ref<Tutorial>& tutorial) {
    // In a tutorial of another class the cast gives null and the answer is false, so the steps run
    // in full there.
    const auto* choice = dynamic_cast<ChooseRandomCarTutorial*>(tutorial.Get());
    return choice && choice->AlreadyClaimedReward();
}

}  // namespace

void ChooseRandomCarTutorial::Configure(const Json& settings) {
    ReadSetting(settings, "checkIsCareerSelected", checkIsCareerSelected);
    ReadSetting(settings, "onBoardingAction", onBoardingActionType);
}

// Looks the step up at each call instead of keeping it, so callers get the path as it stands now.
// Null entries are passed over and the first match wins; callers must check for null.
CareerOnBoardingStep ChooseRandomCarTutorial::OnBoardingAction() const {
    for (const CareerOnBoardingStep& action :
         Asset<CareerOnBoardingRewardScriptableData>()->Value().gameOnBoardingConfig.onBoardingActions) {
        if (action && action->type == onBoardingActionType) return action;
    }
    return nullptr;
}

bool ChooseRandomCarTutorial::AlreadyClaimedReward() const {
    // With the setting on, a chosen career is enough, whatever the path says. Otherwise a path
    // without the step counts as not claimed.
    if (checkIsCareerSelected && Asset<CareerData>()->GetActiveCareerType() != CareerType::None) return true;
    const CareerOnBoardingStep action = OnBoardingAction();
    return action && action->isClaimed;
}

void WaitForSelectCareerStep::ExecuteTutorialStep() {
    m_ChooseRandomCarTutorial = dynamic_cast<ChooseRandomCarTutorial*>(m_Tutorial.Get());
    // With a career already active there is no choice to wait for. The step then ends if nothing
    // is left to claim, or calls the event's handler itself, so both ways lead to the same claim.
    if (Asset<CareerData>()->GetActiveCareerType() != CareerType::None) {
        if (!m_ChooseRandomCarTutorial)
            return Log::Error("WaitForSelectCareerStep must be used within a ChooseRandomCarTutorial.");
        const CareerOnBoardingStep action = m_ChooseRandomCarTutorial->OnBoardingAction();
        if (!action || action->isClaimed) return CompleteTutorialStep();
        return OnPlayerCareerInitialized(Asset<CareerData>()->GetActiveCareerType());
    }
    ShowOverlay();
    Asset<CareerData>()->onPlayerCareerInitialized.Add(this, &WaitForSelectCareerStep::OnPlayerCareerInitialized);
}

void WaitForSelectCareerStep::OnPlayerCareerInitialized(CareerType) {
    // The listener goes first, so that a second announcement cannot start a second claim.
    StopListening();
    // The claim raises and lowers the shared spinner itself, so one that is already up is waited
    // out first.
    if (Asset<TutorialScreensState>()->isProcessingShown()) {
        Run(WatchSpinner());
    } else {
        Claim();
    }
}

Routine WaitForSelectCareerStep::WatchSpinner() {
    Log::Info(":: Monitoring Processing View...");
    const Asset<TutorialScreensState> screens;
    while (screens->isProcessingShown()) co_await RealSeconds(SpinnerCheckSeconds);
    Claim();
}

void WaitForSelectCareerStep::Claim() {
    const CareerOnBoardingStep action =
        m_ChooseRandomCarTutorial ? m_ChooseRandomCarTutorial->OnBoardingAction() : nullptr;
    // Nothing to claim, so the step ends before it raises the spinner, which only an answer would
    // lower.
    if (!action) return CompleteTutorialStep();
    Asset(Events::Processing)->Raise(true);
    // Whatever the answer, the step ends and the spinner goes: a refused claim must not hold the player here.
    const auto onAnswer = [this](bool, const std::string&) {
        // Completing starts the next step inside this call, so that step may begin with the
        // spinner still up.
        CompleteTutorialStep();
        Asset(Events::Processing)->Raise(false);
    };
    Asset<CareerOnBoardingEventCollection>()->onCareerOnBoardingActionClaimed.Raise(
        {.claimWithoutRandomReward = true, .actionReward = action, .responseAction = {this, onAnswer}});
}

void WaitForSelectCareerStep::ExecuteSkipStepAction(Action<> skippedResponse) {
    // Both ways to a claim, the listener and the polling routine, are closed before the skip is
    // answered.
    StopListening();
    StopRoutines();
    AnswerSkip(skippedResponse);
}

void WaitForSelectCareerStep::OnDestroy() {
    StopListening();
    VelkorTutorialStep::OnDestroy();
}

void CompleteCareerOnBoardingActionTutorialStep::Configure(const Json& settings) {
    ReadSetting(settings, "onBoardingAction", onBoardingAction);
}

void CompleteCareerOnBoardingActionTutorialStep::ExecuteTutorialStep() {
    if (IsAlreadyClaimed(m_Tutorial)) return CompleteTutorialStep();
    const auto& actions = Asset<CareerOnBoardingRewardScriptableData>()->Value().gameOnBoardingConfig.onBoardingActions;
    const auto action = std::ranges::find_if(
        actions, [this](const CareerOnBoardingStep& step) { return step && step->type == onBoardingAction; });
    // A path without the step has nothing to report; end() must be ruled out before the iterator
    // is read.
    if (action == actions.end() || (*action)->isCompleted) return CompleteTutorialStep();

    if (Asset<TutorialScreensState>()->isProcessingShown()) return Run(MonitorProcessingView());
    UpdateOnBoardingActionComplete();
}

Routine CompleteCareerOnBoardingActionTutorialStep::MonitorProcessingView() {
    Log::Info("Monitoring Processing View...");
    const Asset<TutorialScreensState> screens;
    while (screens->isProcessingShown()) co_await RealSeconds(SpinnerCheckSeconds);
    UpdateOnBoardingActionComplete();
}

void CompleteCareerOnBoardingActionTutorialStep::UpdateOnBoardingActionComplete() {
    // The step is looked up again: the path may have been read afresh while another spinner was up.
    CareerOnBoardingStep action;
    for (const CareerOnBoardingStep& step :
         Asset<CareerOnBoardingRewardScriptableData>()->Value().gameOnBoardingConfig.onBoardingActions) {
        if (step && step->type == onBoardingAction) action = step;
    }
    if (!action) return CompleteTutorialStep();
    // Marks the spinner as this step's own. The answer and the skip both clear the mark as they
    // lower it, so the later of the two leaves alone a spinner that something else has raised
    // since.
    m_IsProcessingShown = true;
    Asset(Events::Processing)->Raise(true);
    Asset<CareerOnBoardingEventCollection>()->onCareerOnBoardingActionCompleted.Raise(
        {.onBoardingAction = action,
         .responseAction = {this, &CompleteCareerOnBoardingActionTutorialStep::OnReportAnswered}});
}

void CompleteCareerOnBoardingActionTutorialStep::OnReportAnswered(bool isCompleted) {
    // A refused report must not hold the player behind the spinner: the path offers the step again later.
    if (!isCompleted) Log::Warning("Tutorial: the onboarding step {0} was not completed.", onBoardingAction);
    // The spinner goes before the step completes, so the next step, started inside that call, does
    // not wait on this one's spinner.
    if (std::exchange(m_IsProcessingShown, false)) Asset(Events::Processing)->Raise(false);
    CompleteTutorialStep();
}

void CompleteCareerOnBoardingActionTutorialStep::ExecuteSkipStepAction(Action<> skippedResponse) {
    if (std::exchange(m_IsProcessingShown, false)) Asset(Events::Processing)->Raise(false);
    AnswerSkip(skippedResponse);
}

void ShowProgressPathViewTutorialStep::ExecuteTutorialStep() {
    if (IsAlreadyClaimed(m_Tutorial)) return CompleteTutorialStep();
    Run(CheckAndExecuteHomeView());
}

// Opens the path once a home screen exists, and completes only when the layer holds the path, so
// that the step after it can count on finding it.
Routine ShowProgressPathViewTutorialStep::CheckAndExecuteHomeView() {
    const Asset<TutorialScreensState> screens;
    while (!screens->hasHomeView()) co_await RealSeconds(ScreenCheckSeconds);
    screens->openProgressPath();
    while (!screens->hasProgressPathView()) co_await RealSeconds(ScreenCheckSeconds);
    CompleteTutorialStep();
}

void PressClaimCareerProgressPathStep::Configure(const Json& settings) {
    ReadSetting(settings, "progressPathActionType", progressPathActionType);
}

void PressClaimCareerProgressPathStep::ExecuteTutorialStep() {
    if (IsAlreadyClaimed(m_Tutorial)) return CompleteTutorialStep();
    Run(WaitForFrames());
}

Routine PressClaimCareerProgressPathStep::WaitForFrames() {
    // After a restart the garage opens on the home screen: the claim is on the path.
    const Asset<TutorialScreensState> screens;
    // Passed over when the path is already there, as it is right after
    // ShowProgressPathViewTutorialStep.
    if (!screens->hasProgressPathView()) {
        while (!screens->hasHomeView()) co_await RealSeconds(ScreenCheckSeconds);
        screens->openProgressPath();
    }
    // The path lays its nodes out over its first frames; the lit claim must stand where it will stay.
    co_await NextFrame();
    co_await NextFrame();
    ShowOverlay();
}

void WaitForClaimingRandomCarStep::Configure(const Json& settings) {
    ReadSetting(settings, "hasToShowHomeViewOnComplete", hasToShowHomeViewOnComplete);
}

void WaitForClaimingRandomCarStep::ExecuteTutorialStep() {
    if (IsAlreadyClaimed(m_Tutorial)) return CompleteTutorialStep();
    // Keeps a repeated start from listening twice. The claim, the skip and the destroy all clear
    // the flag, so a later start registers afresh.
    if (!std::exchange(m_HasListenerRegistered, true)) {
        Log::Error("Registering Listener for Choosing Random Car Event");
        Listen(Asset<TutorialEvents>()->ChooseYourCar, &WaitForClaimingRandomCarStep::OnRandomCarClaimed);
    }
    ShowOverlay();
}

void WaitForClaimingRandomCarStep::OnRandomCarClaimed() {
    if (hasToShowHomeViewOnComplete) {
        Log::Error("Showing Home View Thru Tutorial Steps");
        // Asked for ahead of completion, because the next step starts inside CompleteTutorialStep
        // and may look for the home screen.
        Asset<TutorialScreensState>()->showHomeView();
    }
    m_HasListenerRegistered = false;
    StopListening();
    CompleteTutorialStep();
}

void WaitForClaimingRandomCarStep::ExecuteSkipStepAction(Action<> skippedResponse) {
    m_HasListenerRegistered = false;
    AnswerSkip(skippedResponse);
}

void WaitForClaimingRandomCarStep::OnDestroy() {
    m_HasListenerRegistered = false;
    VelkorTutorialStep::OnDestroy();
}

// Hides the inherited StopListening inside this class: calls here remove the career listener,
// which was added straight to the event and not through Listen.
void WaitForSelectCareerStep::StopListening() {
    Asset<CareerData>()->onPlayerCareerInitialized.Remove(this, &WaitForSelectCareerStep::OnPlayerCareerInitialized);
}

}  // namespace NORV::Velkor
