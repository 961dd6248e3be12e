#pragma once

// The tutorial's overlay and its highlights, for the screens that take part in it.

#include <string>
#include <vector>

#include "gameplay/tutorial/data/tutorial.h"

namespace NORV::Velkor {

class CareerPressPlayGameStep;
class TutorialInteractiveItem;
class TutorialView;

/// Makes a control the target of the steps of those classes: while one runs, the control stands above the overlay.
Ref<TutorialInteractiveItem> AddTutorialHighlight(SceneObject& control, std::vector<std::string> stepClasses,
                                                  bool completeOnPress = true);

/// Whether the running tutorial step is of exactly that class, for a control that means something else meanwhile.
bool IsTutorialStepActive(TypeId stepClass);
template <class Step>
bool IsTutorialStepActive() {
    return IsTutorialStepActive(TypeId::Of<Step>());
}

void RegisterTutorialViews();
/// Shows and hides the overlay on the layer of the game's state, at the steps' request. For the global layer.
void ListenForTutorialViews(const Owner& owner);

}  // namespace NORV::Velkor
