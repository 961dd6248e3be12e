/*
 * Swaps two controls and keeps the new one from taking taps until a short delay has passed.
 */
#include "ui/framework/widgets/control_swap.h"

#include "platform/canvas/controls.h"
#include "platform/tween/tween.h"

namespace NORV::Velkor {

void ReplaceControl(SceneObject& outgoing, SceneObject& incoming) {
    outgoing.SetActive(false);
    incoming.SetActive(true);
    for (const Ref<Selectable>& control : incoming.GetComponentsInChildren<Selectable>()) {
        // A control that is already off is left alone, or the delayed call would switch it on.
        if (!control->IsInteractable()) continue;
        control->SetInteractable(false);
        // The earlier value is kept and put back, so a control that did not show its state before
        // does not start to.
        const bool showsState = std::exchange(control->showsState, false);
        Tweens::DelayedCall(ReplacedControlGuardSeconds, {control, [control, showsState] {
                                                              control->SetInteractable(true);
                                                              control->showsState = showsState;
                                                          }});
    }
}

}  // namespace NORV::Velkor
