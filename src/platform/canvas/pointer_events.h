#pragma once

// Pointer events. A touch hits the topmost graphic that is a raycast target; the event then goes to the enabled
// handlers of that object, or of the nearest parent that has any. It stays with that object until the touch ends.
// Events come before any component's OnFrame.
//
//     class Pedal : public Component, public PressHandler { void OnPointerDown(const PointerEvent&) override; };

#include <vector>

#include "platform/scene/component.h"

namespace NORV {

struct PointerEvent {
    int pointerId = 0;
    /// Screen pixels.
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
};

class PressHandler {
public:
    virtual void OnPointerDown(const PointerEvent& event) {}
    /// Follows every down: also when the object is hidden meanwhile, a list takes the touch over or the window loses
    /// the focus.
    virtual void OnPointerUp(const PointerEvent& event) {}
    /// After the up, if the touch ended over the object.
    virtual void OnPointerClick(const PointerEvent& event) {}

protected:
    ~PressHandler() = default;
};

class DragHandler {
public:
    /// Asked when the touch has moved far enough. A refused drag is offered to the parents.
    virtual bool AcceptsDrag(const PointerEvent& event) const { return true; }
    /// For sticks and sliders: the first pixel of movement starts the drag.
    virtual bool DragsAtOnce() const { return false; }
    virtual void OnBeginDrag(const PointerEvent& event) {}
    virtual void OnDrag(const PointerEvent& event) {}
    virtual void OnEndDrag(const PointerEvent& event) {}

protected:
    ~DragHandler() = default;
};

class HoverHandler {
public:
    virtual void OnPointerEnter(const PointerEvent& event) {}
    virtual void OnPointerExit(const PointerEvent& event) {}

protected:
    ~HoverHandler() = default;
};

class WheelHandler {
public:
    virtual void OnWheel(float notches) = 0;

protected:
    ~WheelHandler() = default;
};

namespace Pointers {

/// The objects under a point of the screen, topmost first.
std::vector<Ref<SceneObject>> HitAll(Vector2 screenPoint);
Ref<SceneObject> Hit(Vector2 screenPoint);
bool IsOverInterface(Vector2 screenPoint);
/// For the mouse or the latest finger.
bool IsOverInterface();

/// Ends the presses and drags held on this object and its children, without a click.
void Release(SceneObject& object);

/// Hands this frame's touches to their handlers. InstallCanvas arranges for it.
void Dispatch();
void Reset();

}  // namespace Pointers
}  // namespace NORV
