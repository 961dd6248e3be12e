/*
 * Picks which tutorial runs, passes progress and skips on to it, and announces completions.
 * Automatic tutorials form a chain: each one's completion callback is Execute, which starts the
 * next unfinished one in list order. Manual tutorials stay out of that chain and wait for
 * StartManualTutorial. After each completion the manager works out again whether all are done,
 * manual ones included.
 */
#include "gameplay/tutorial/tutorial_manager.h"

#include <algorithm>

namespace NORV::Velkor {

Tutorial* TutorialManager::FindTutorial(const std::function<bool(const Tutorial&)>& matches) const {
    for (const auto& tutorial : m_Tutorials) {
        if (matches(*tutorial)) return tutorial.get();
    }
    return nullptr;
}

Tutorial* TutorialManager::FirstUnfinished(bool startManually) const {
    return FindTutorial([=](const Tutorial& tutorial) {
        return !tutorial.IsTutorialCompleted() && tutorial.startManually == startManually;
    });
}

Tutorial* TutorialManager::GetActiveTutorial() const {
    return FindTutorial([](const Tutorial& tutorial) { return !tutorial.IsTutorialCompleted(); });
}

TutorialStep* TutorialManager::GetActiveTutorialStep() const {
    const Tutorial* tutorial = GetActiveTutorial();
    return tutorial ? tutorial->GetActiveTutorialStep() : nullptr;
}

void TutorialManager::InitializeTutorials() {
    for (const auto& tutorial : m_Tutorials) {
        if (tutorial->IsTutorialCompleted()) continue;
        // A manual tutorial gets an empty callback, so its end does not call Execute.
        tutorial->InitializeTutorial(*this,
                                     tutorial->startManually ? Action<>() : Action<>(this, &TutorialManager::Execute));
    }
    Execute();
}

void TutorialManager::Execute() {
    // May be called again while a tutorial runs, since ExecuteTutorial returns when a step is
    // active.
    if (Tutorial* next = FirstUnfinished(false)) next->ExecuteTutorial();
}

void TutorialManager::StartManualTutorial(TypeId tutorialClass) {
    Tutorial* manual = FindTutorial([&](const Tutorial& tutorial) {
        return tutorial.startManually && !tutorial.IsTutorialCompleted() && tutorial.GetType() == tutorialClass;
    });
    if (manual) manual->ExecuteTutorial();
}

void TutorialManager::UpdateTutorialStep(const TutorialStep& progress) {
    if (Tutorial* tutorial = GetActiveTutorial()) tutorial->UpdateTutorialProgress(progress);
}

void TutorialManager::SkipCurrentRunningTutorial() {
    if (Tutorial* tutorial = GetActiveTutorial()) Skip(*tutorial);
}

void TutorialManager::SkipWholeTutorial() {
    for (const auto& tutorial : m_Tutorials) Skip(*tutorial);
}

void TutorialManager::Skip(Tutorial& tutorial) {
    tutorial.SkipTutorialSteps({this, &TutorialManager::ExecuteAllTutorialCompletedAction});
}

void TutorialManager::CompletedTutorials(std::span<const int> ids) {
    for (const auto& tutorial : m_Tutorials) {
        // Marks the tutorial directly, without Finish, so its callback is not used to start the
        // next one. Called before InitializeTutorials, it makes that method pass over these
        // tutorials. Ids that match nothing are ignored.
        if (std::ranges::find(ids, tutorial->id) != ids.end()) tutorial->CompleteTutorial();
    }
    ExecuteAllTutorialCompletedAction();
}

void TutorialManager::RequestToCompleteAllTutorials() {
    for (const auto& tutorial : m_Tutorials) tutorial->CompleteTutorial();
    ExecuteAllTutorialCompletedAction();
}

void TutorialManager::OnCompleteTutorial(Tutorial& tutorial) {
    // Comes before the notice so that listeners to CompletedTutorial read an up-to-date
    // IsAllTutorialsCompleted. For the last tutorial, AllTutorialCompleted is therefore raised
    // first.
    ExecuteAllTutorialCompletedAction();
    m_Events->CompletedTutorial(tutorial);
}

void TutorialManager::ExecuteAllTutorialCompletedAction() {
    Log::Info("ExecuteAllTutorialCompletedAction called in base class.");
    // An empty list also counts as all completed.
    m_IsAllTutorialsCompleted = GetActiveTutorial() == nullptr;
    if (m_IsAllTutorialsCompleted) m_Events->AllTutorialCompleted();
}

void TutorialManager::OnManagerDestroy() {
    for (const auto& tutorial : m_Tutorials) tutorial->OnDestroy();
}

}  // namespace NORV::Velkor
