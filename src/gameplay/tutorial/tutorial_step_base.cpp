/*
 * Gives steps their overlay calls and keeps track of their routines, listeners and hold on the
 * loading screen. Completing a step stops just its routines; a skip also removes the listeners and
 * releases the loading screen, and OnDestroy ends routines and listeners.
 */
#include "gameplay/tutorial/tutorial_step_base.h"

#include <algorithm>

#include "core/data/scene_flow.h"

namespace NORV::Velkor {

void VelkorTutorialStep::ShowOverlay(bool isShowDriftPointPopup) {
    TutorialViewData data;
    data.tutorialStep = this;
    data.isShowDriftPointPopup = isShowDriftPointPopup;
    Asset<ShowTutorialViewEvent>()->Raise(data);
}

void VelkorTutorialStep::HideOverlay() {
    Asset(Events::HideTutorialView)->Raise();
}

void VelkorTutorialStep::CompleteTutorialStep() {
    if (IsStepCompleted()) return;
    StopRoutines();
    TutorialStep::CompleteTutorialStep();
}

void VelkorTutorialStep::Run(Routine routine) {
    // Drops handles of finished routines, so that the list does not grow with each Run.
    std::erase_if(m_Routines, [](const RoutineHandle& handle) { return !handle.IsRunning(); });
    m_Routines.push_back(StartTask(this, std::move(routine)));
}

void VelkorTutorialStep::StopRoutines() {
    // The list is emptied before any handle is stopped, so a call back into this step finds
    // nothing left to stop.
    for (RoutineHandle& handle : std::exchange(m_Routines, {})) handle.Stop();
}

void VelkorTutorialStep::StopListening(const void* channel) {
    for (auto listening = m_Listening.begin(); listening != m_Listening.end();) {
        if (listening->channel != channel) {
            ++listening;
            continue;
        }
        // Moved out first because erase destroys the entry, and called last so that it may change
        // the list without upsetting the loop.
        const std::function<void()> remove = std::move(listening->remove);
        listening = m_Listening.erase(listening);
        remove();
    }
}

void VelkorTutorialStep::StopListening() {
    for (const Listening& listening : std::exchange(m_Listening, {})) listening.remove();
}

void VelkorTutorialStep::FreezeLoading() {
    if (std::exchange(m_IsHoldingLoading, true)) return;
    Asset(Events::ToggleSceneLoadingFreeze)->Raise(true);
}

void VelkorTutorialStep::ReleaseLoading(bool close) {
    // Without a hold nothing is raised, even when `close` is true.
    if (!std::exchange(m_IsHoldingLoading, false)) return;
    Asset(Events::ToggleSceneLoadingFreeze)->Raise(false);
    if (close) Asset(Events::SceneLoadingComplete)->Raise();
}

void VelkorTutorialStep::StopForSkip() {
    StopRoutines();
    StopListening();
    ReleaseLoading(true);
}

void VelkorTutorialStep::OnDestroy() {
    StopRoutines();
    StopListening();
}

}  // namespace NORV::Velkor
