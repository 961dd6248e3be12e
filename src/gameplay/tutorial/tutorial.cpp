/*
 * Runs the steps of one tutorial in list order, with no index kept: the current step is the first
 * one not completed. ExecuteTutorial starts it, and its completion calls ExecuteTutorial again,
 * until no step is left and Finish tells the manager. A skip completes the steps silently instead,
 * and the last answer finishes the tutorial. InitializeTutorial comes first, since it gives the
 * steps their owner and sets the completion callback.
 */
#include "gameplay/tutorial/data/tutorial.h"

#include "gameplay/tutorial/tutorial_manager.h"

namespace NORV::Velkor {

void TutorialStep::InitializeStep(TutorialManager& manager, Tutorial& owner) {
    m_TutorialManager = &manager;
    m_Tutorial = &owner;
}

void TutorialStep::CompleteTutorialStep() {
    if (m_IsStepCompleted) return;
    // The step must count as completed before ExecuteTutorial runs, which would otherwise find it
    // still active and return without starting the next one.
    CompleteWithoutNotify();
    Asset<TutorialEvents>()->CompletedTutorialStep(*this);
    if (m_Tutorial) m_Tutorial->ExecuteTutorial();
    Log::Info("<color=yellow>Completed Tutorial Step :: {0}</color>", GetType().Name());
}

void TutorialStep::ActionTakenInTutorialStep() {
    Asset<TutorialEvents>()->ActionTakenInTutorialStep(*this);
}

void TutorialStep::CompleteWithoutNotify() {
    m_IsStepCompleted = true;
    m_IsActiveStep = false;
}

void TutorialStep::SkipTutorialStep(Action<> skipped, bool notify) {
    // Comes before the check because a completed step may still have listeners or a hold on the
    // loading screen.
    StopForSkip();
    if (m_IsStepCompleted) return;
    ExecuteSkipStepAction({this, [this, skipped, notify] {
                               notify ? CompleteTutorialStep() : CompleteWithoutNotify();
                               skipped();
                           }});
}

void Tutorial::InitializeTutorial(TutorialManager& manager, Action<> onCompleted) {
    m_TutorialManager = &manager;
    m_TutorialCompleted = onCompleted;
    for (const auto& step : m_TutorialSteps) step->InitializeStep(manager, *this);
}

TutorialStep* Tutorial::FirstUnfinishedStep() const {
    for (const auto& step : m_TutorialSteps) {
        if (!step->IsStepCompleted()) return step.get();
    }
    return nullptr;
}

TutorialStep* Tutorial::GetActiveTutorialStep() const {
    TutorialStep* step = m_IsTutorialCompleted ? nullptr : FirstUnfinishedStep();
    return step && step->IsActiveStep() ? step : nullptr;
}

void Tutorial::ExecuteTutorial() {
    if (m_IsTutorialCompleted || GetActiveTutorialStep()) return;

    TutorialStep* step = FirstUnfinishedStep();
    if (!step) {
        Finish();
        return Log::Info("<color=yellow>Tutorial :: {0}</color>", GetType().Name());
    }
    // Set before the call because a step may complete inside its own ExecuteTutorialStep, as
    // ReturnToGarageStep does when the garage already stands. Set afterwards, it would mark a
    // completed step as active.
    step->m_IsActiveStep = true;
    step->ExecuteTutorialStep();
    step->m_IsResumedAfterRestart = false;
    Asset<TutorialEvents>()->ExecutedTutorialStep(*step);
}

void Tutorial::UpdateTutorialProgress(const TutorialStep& progress) {
    TutorialStep* step = GetActiveTutorialStep();
    if (step && step->GetType() == progress.GetType()) step->UpdateTutorialStep(progress);
}

void Tutorial::SkipTutorialSteps(Action<> skipTutorialResponse) {
    if (m_IsTutorialCompleted) return;
    const Action<> skipped{this, [this, skipTutorialResponse] { CheckAllStepSkipped(skipTutorialResponse); }};
    for (const auto& step : m_TutorialSteps) step->SkipTutorialStep(skipped, false);
}

// Runs at the answer of each step: with three unfinished steps, the first two answers return here
// and the third finishes the tutorial.
void Tutorial::CheckAllStepSkipped(const Action<>& skipTutorialResponse) {
    if (m_IsTutorialCompleted || FirstUnfinishedStep()) return;
    Finish();
    skipTutorialResponse();
}

void Tutorial::Finish() {
    CompleteTutorial();
    // For an automatic tutorial this is the manager's Execute, so the next tutorial may already be
    // running when the manager announces the end of this one.
    m_TutorialCompleted();
    if (m_TutorialManager) m_TutorialManager->OnCompleteTutorial(*this);
}

void Tutorial::OnDestroy() {
    for (const auto& step : m_TutorialSteps) step->OnDestroy();
}

}  // namespace NORV::Velkor
