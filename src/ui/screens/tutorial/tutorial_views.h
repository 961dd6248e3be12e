#pragma once

// The tutorial's overlay and its highlights, for the screens that take part in it.

#include <functional>
#include <string>
#include <vector>

#include "gameplay/tutorial/data/tutorial.h"

namespace NORV {
class Toggle;
}

namespace NORV::Velkor {

class CareerPressPlayGameStep;
class WaitTimeToExecuteUpgradeEngine;
class TutorialInteractiveItem;
class TutorialView;

/// Makes a control the target of the steps of those classes: while one runs, the control stands above the overlay.
Ref<TutorialInteractiveItem> AddTutorialHighlight(SceneObject& control, std::vector<std::string> stepClasses,
                                                  bool completeOnPress = true);

/// A part of the engine screen that a lesson of that class explains; its toggle waits meanwhile.
void AddEngineDetailHighlight(SceneObject& part, std::string stepClass, Ref<Toggle> toggle = {});
/// The engine screen's upgrade button, whose lessons force the outcome of the next attempt.
void AddEngineUpgradeHighlight(SceneObject& button, Action<> setEngineSuccess, Action<> setEngineFailure,
                               Action<> resetToDefault);

/// A claim on the career path, lit when the tutorial asks for the claim of its node's onboarding step.
void AddCareerPathHighlight(SceneObject& claimButton, std::function<std::string()> actionTypeOfPath);

/// Whether the running tutorial step is of exactly that class, for a control that means something else meanwhile.
bool IsTutorialStepActive(TypeId stepClass);
template <class Step>
bool IsTutorialStepActive() {
    return IsTutorialStepActive(TypeId::Of<Step>());
}

/// For the engine screen: a player who opens it while the tutorial waits to teach it is taught at once.
void OnEngineScreenOpened();

void RegisterTutorialViews();
/// Shows and hides the overlay on the layer of the game's state, at the steps' request. For the global layer.
void ListenForTutorialViews(const Owner& owner);

}  // namespace NORV::Velkor
