/*
 * Turns touches into a stick value and tells listeners only when it changes.
 */
#include "ui/screens/hud/controls/touch_stick.h"

namespace NORV::Velkor {

void TouchStick::OnDrag(const PointerEvent& event) {
    const Rect base = background->LocalRect();
    // On a base 200 wide, a finger 150 right of centre gives 1.5, cut to 1.
    SetValue(ClampLength((background->ScreenToLocal(event.position) - base.Center()) / (base.Size() / 2.0f), 1));
}

void TouchStick::SetValue(Vector2 value) {
    if (std::exchange(m_UserVector, value) == value) return;
    userInputAction(value);
    handle->SetAnchoredPosition(value * background->Size() / 2.0f * handleLimit);
}

}  // namespace NORV::Velkor
