#pragma once

#include "platform/canvas/pointer_events.h"
#include "platform/canvas/rect_transform.h"

namespace NORV::Velkor {

/// A stick whose value is where the finger lies on its base: for the drone, and for steering.
class TouchStick final : public Component, public PressHandler, public DragHandler {
public:
    Ref<RectTransform> background, handle;
    /// How far the handle travels, as a share of the base's radius.
    float handleLimit = 1;
    Multicast<Vector2> userInputAction;

    /// At most 1 long.
    Vector2 Value() const { return m_UserVector; }

    void OnPointerDown(const PointerEvent& event) override { OnDrag(event); }
    void OnPointerUp(const PointerEvent&) override { SetValue({}); }
    bool DragsAtOnce() const override { return true; }
    void OnDrag(const PointerEvent& event) override;

private:
    void OnDisable() override { SetValue({}); }
    void SetValue(Vector2 value);

    Vector2 m_UserVector;
};

using DroneJoystickController = TouchStick;

}  // namespace NORV::Velkor
