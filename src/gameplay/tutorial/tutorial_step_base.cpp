#include "gameplay/tutorial/tutorial_step_base.h"

#include <algorithm>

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
    std::erase_if(m_Routines, [](const RoutineHandle& handle) { return !handle.IsRunning(); });
    m_Routines.push_back(StartTask(this, std::move(routine)));
}

void VelkorTutorialStep::StopRoutines() {
    for (RoutineHandle& handle : std::exchange(m_Routines, {})) handle.Stop();
}

}  // namespace NORV::Velkor
