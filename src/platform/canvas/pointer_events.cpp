/*
 * Turns touches, hover and the wheel into calls on handlers, found by walking up from the object
 * under the pointer. A touch gets a contact when it begins, and the objects that took its press
 * and its drag keep receiving it wherever it moves, until it ends or they are let go. Hooks may
 * call back into this code and change the contacts, so loops over them use copies. Reset drops all
 * contacts without sending a hook.
 */
#include "platform/canvas/pointer_events.h"

#include <map>

#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_walk.h"
#include "platform/canvas/graphic.h"
#include "platform/input/input.h"

namespace NORV::Pointers {
namespace {

/// In canvas units.
constexpr float DragThreshold = 14;

template <class Handler>
using Handlers = std::vector<Ref<Handler>>;

/// The handlers of one object, which keep a touch once they have it.
template <class Handler>
struct Receiver {
    Ref<SceneObject> object;
    Handlers<Handler> handlers;

    void Send(void (Handler::*hook)(const PointerEvent&), const PointerEvent& event) const {
        // Copied, since a hook may empty or replace the list that is being walked.
        for (const Ref<Handler>& handler : Handlers<Handler>(handlers)) {
            if (handler) Log::Guarded("a pointer event", [&] { (*handler.*hook)(event); });
        }
    }
    bool IsHidden() const { return object && !object->IsActive(); }
    bool IsWithin(SceneObject& ancestor) const { return object && object->IsChildOf(&ancestor); }
};

struct Contact {
    PointerEvent event;
    Ref<SceneObject> hit;
    Receiver<PressHandler> pressed;
    Receiver<DragHandler> dragged;
    // Set once the drag is taken, refused past the threshold or abandoned; later moves then look
    // for no drag handler.
    bool hasOfferedDrag = false;
};

// Handlers may end contacts while they run, so each is shared with the code that works on it.
std::map<int, std::shared_ptr<Contact>> g_Contacts;
Receiver<HoverHandler> g_Hovered;

// The nearest object with at least one active handler that accepts becomes the receiver, with all
// such handlers on it. An object whose handlers all refuse is passed over.
template <class Handler, class Accept>
Receiver<Handler> FindReceiver(Ref<SceneObject> object, Accept accepts) {
    for (; object; object = object->Parent()) {
        Handlers<Handler> handlers = object->GetComponents<Handler>();
        std::erase_if(handlers, [&](const Ref<Handler>& handler) {
            return !handler.template As<Component>()->IsActiveAndEnabled() || !accepts(*handler);
        });
        if (!handlers.empty()) return {object, std::move(handlers)};
    }
    return {};
}

template <class Handler>
Receiver<Handler> FindReceiver(Ref<SceneObject> object) {
    return FindReceiver<Handler>(object, [](const Handler&) { return true; });
}

void EndPress(Contact& contact) {
    // Emptied before the hook runs, so a hook that ends the same contact again causes no second
    // OnPointerUp.
    std::exchange(contact.pressed, {}).Send(&PressHandler::OnPointerUp, contact.event);
}

void EndDrag(Contact& contact) {
    std::exchange(contact.dragged, {}).Send(&DragHandler::OnEndDrag, contact.event);
}

void Abandon(Contact& contact) {
    // The contact may stay in the map until its touch ends, so this keeps a later move from
    // starting a new drag.
    contact.hasOfferedDrag = true;
    EndPress(contact);
    EndDrag(contact);
}

void Begin(const Touch& touch) {
    const auto contact = g_Contacts[touch.id] = std::make_shared<Contact>();
    contact->event = {touch.id, touch.position, {}, touch.position};
    contact->hit = Hit(touch.position);
    contact->pressed = FindReceiver<PressHandler>(contact->hit);
    contact->pressed.Send(&PressHandler::OnPointerDown, contact->event);
}

void OfferDrag(Contact& contact) {
    const PointerEvent& event = contact.event;
    // The threshold grows with the canvas: at a scale of 2 it is 28 on the screen. Below it, each
    // move offers the drag again, but only to handlers that drag at once.
    const bool movedFar = Distance(event.position, event.pressPosition) >= DragThreshold * Canvas::ScaleFactor();
    contact.hasOfferedDrag = movedFar;
    contact.dragged = FindReceiver<DragHandler>(contact.hit, [&](const DragHandler& handler) {
        return (movedFar || handler.DragsAtOnce()) && handler.AcceptsDrag(event);
    });
    if (!contact.dragged.object) return;

    contact.hasOfferedDrag = true;
    // A button inside a list lets go when the list moves; a stick inside a touch area leaves that area pressed.
    const Ref<SceneObject> pressed = contact.pressed.object;
    if (pressed != contact.dragged.object && contact.pressed.IsWithin(*contact.dragged.object)) EndPress(contact);
    contact.dragged.Send(&DragHandler::OnBeginDrag, event);
}

void Move(Contact& contact) {
    if (!contact.hasOfferedDrag) OfferDrag(contact);
    contact.dragged.Send(&DragHandler::OnDrag, contact.event);
}

void End(Contact& contact) {
    const Receiver<PressHandler> pressed = contact.pressed;
    const bool scrolledAway = contact.dragged.object && contact.dragged.object != pressed.object;
    // A click needs the release to be over the pressed object, or over something in it without a
    // press handler of its own. An object that took both press and drag still gets it; one that
    // lost the touch to another's drag does not.
    const bool isClick = pressed.object && !scrolledAway &&
                         FindReceiver<PressHandler>(Hit(contact.event.position)).object == pressed.object;
    EndPress(contact);
    if (isClick) pressed.Send(&PressHandler::OnPointerClick, contact.event);
    EndDrag(contact);
}

void Handle(const Touch& touch) {
    if (touch.phase == TouchPhase::Began) return Begin(touch);
    const auto found = g_Contacts.find(touch.id);
    if (found == g_Contacts.end()) return;

    const std::shared_ptr<Contact> contact = found->second;
    contact->event.position = touch.position;
    contact->event.delta = touch.delta;
    if (touch.phase == TouchPhase::Moved) return Move(*contact);
    // Out of the map before the last hooks run, so that a Release from one of them does not find
    // this contact.
    g_Contacts.erase(found);
    if (touch.phase == TouchPhase::Ended) return End(*contact);
    Abandon(*contact);
}

void UpdateHover() {
    const PointerEvent event{Input::MouseTouchId, Input::PointerPosition(), Input::PointerDelta()};
    Receiver<HoverHandler> hovered = FindReceiver<HoverHandler>(Hit(event.position));
    if (hovered.object == g_Hovered.object) return;
    // The new receiver is stored before either hook runs, and the old object hears of the exit
    // before the new one hears of the enter.
    std::exchange(g_Hovered, hovered).Send(&HoverHandler::OnPointerExit, event);
    hovered.Send(&HoverHandler::OnPointerEnter, event);
}

void TurnWheel() {
    for (const Ref<WheelHandler>& handler : FindReceiver<WheelHandler>(Hit(Input::PointerPosition())).handlers) {
        if (handler) handler->OnWheel(Input::Wheel());
    }
}

}  // namespace

std::vector<Ref<SceneObject>> HitAll(Vector2 screenPoint) {
    static std::vector<PlacedGraphic> graphics;
    CanvasWalk::Collect(graphics);
    std::vector<Ref<SceneObject>> hits;
    // Walked from the end, so the graphic collected last comes first and is the one Hit returns.
    for (auto placed = graphics.rbegin(); placed != graphics.rend(); ++placed) {
        if (placed->IsHitAt(screenPoint)) hits.push_back(placed->graphic->ObjectRef());
    }
    return hits;
}

Ref<SceneObject> Hit(Vector2 screenPoint) {
    const std::vector<Ref<SceneObject>> hits = HitAll(screenPoint);
    return hits.empty() ? nullptr : hits.front();
}

bool IsOverInterface(Vector2 screenPoint) {
    return static_cast<bool>(Hit(screenPoint));
}

bool IsOverInterface() {
    return IsOverInterface(Input::PointerPosition());
}

void Release(SceneObject& object) {
    for (const auto& [id, contact] : std::map(g_Contacts)) {
        if (contact->pressed.IsWithin(object) || contact->dragged.IsWithin(object)) Abandon(*contact);
    }
}

void Dispatch() {
    for (const auto& [id, contact] : std::map(g_Contacts)) {
        // Done before the new events, so an object hidden since the last call gets its up and end
        // hooks, but no click or further move.
        if (contact->pressed.IsHidden() || contact->dragged.IsHidden()) Abandon(*contact);
    }
    const std::span<const Touch> events = Input::TouchEvents();
    for (const Touch& touch : std::vector(events.begin(), events.end())) Handle(touch);

    if (g_Hovered.IsHidden()) std::exchange(g_Hovered, {}).Send(&HoverHandler::OnPointerExit, {});
    if (Input::PointerDelta() != Vector2() && !Input::IsPointerDown()) UpdateHover();
    if (Input::Wheel() != 0) TurnWheel();
}

void Reset() {
    g_Contacts.clear();
    g_Hovered = {};
}

}  // namespace NORV::Pointers
