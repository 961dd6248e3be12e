#pragma once
/// The base of the game's tutorial steps. A step is made by the tutorial list (tutorial_list.h), which hands it its
/// settings; it shows itself on the overlay and keeps its own routines and listeners, so that a skip or the end of
/// the step can stop all of them at once.

#include <vector>

#include "gameplay/tutorial/data/tutorial.h"
#include "platform/base/log.h"
#include "platform/scene/routine.h"

namespace NORV::Velkor {

class VelkorTutorialStep : public TutorialStep {
public:
    /// The step's settings, from its entry in the tutorial list. A missing key keeps the default.
    virtual void Configure(const Json& settings) { (void)settings; }

    void OnDestroy() override { StopRoutines(); }
    /// A finished step's routines have nothing left to do.
    void CompleteTutorialStep() override;

protected:
    /// Shows the overlay for this step; its class chooses the panel.
    void ShowOverlay(bool isShowDriftPointPopup = false);
    void HideOverlay();
    /// Starts a routine that lasts as long as the step, until `StopRoutines`.
    void Run(Routine routine);
    void StopRoutines();

private:
    std::vector<RoutineHandle> m_Routines;
};

/// The answer of a step that has nothing to undo.
inline void AnswerSkip(const Action<>& skippedResponse) {
    if (skippedResponse) skippedResponse();
}

/// Reads one setting when the list has it.
template <class T>
void ReadSetting(const Json& settings, const char* key, T& value) {
    if (settings.contains(key)) value = FromJsonTree<T>(settings.at(key));
}

}  // namespace NORV::Velkor
