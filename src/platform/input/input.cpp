/*
 * Turns queued device events into one consistent picture of the input per frame. Each Inject
 * function wraps its change in a closure and appends it to the queue of the single State object
 * that the queries also read. BeginFrame clears what belonged to the last frame, runs the closures
 * in order of arrival and then notifies the actions, so that action handlers see the finished
 * frame. Setters such as SetTextEntry skip the queue and act at once.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <functional>
#include <vector>

#include "platform/input/input_action.h"

namespace NORV::Input {
namespace {

// Raw readings up to this size count as zero, on triggers as well as sticks.
constexpr float PadDeadZone = 0.15f;

template <class Button>
struct ButtonStates {
    using Bits = std::bitset<static_cast<size_t>(Button::Count)>;
    Bits down, pressed, released;

    // A report of the state the button already has is ignored, so it makes no second press. A
    // press and release in one frame set both `pressed` and `released` and leave `down` clear.
    void Set(Button button, bool isDown) {
        const auto index = static_cast<size_t>(button);
        if (down[index] == isDown) return;
        down[index] = isDown;
        (isDown ? pressed : released).set(index);
    }
    // Adds to `released` instead of overwriting it, so releases already recorded in this frame
    // stay.
    void ReleaseAll() { released |= std::exchange(down, {}); }
    void StartFrame() { pressed = released = {}; }
};

struct State {
    std::vector<std::function<void()>> queue;

    /// What the game sees; `modifiers` also follows the keys during text entry.
    ButtonStates<Key> keys, modifiers;
    ButtonStates<PadButton> padButtons;
    std::array<float, static_cast<size_t>(PadAxis::Count)> padAxes{};

    // A tap that begins and ends in one frame, without moving, is one Ended entry in `touches` but
    // two entries in `touchEvents`.
    std::vector<Touch> touches, touchEvents;
    Vector2 pointerPosition, pointerDelta;
    float wheel = 0;
    bool multiTouch = true;

    std::optional<Vector3> acceleration;
    bool accelerometerEnabled = false;

    bool textEntry = false;
    std::vector<Keystroke> keystrokes;
    Multicast<bool> focusChanged;
};

State& Current() {
    static State state;
    return state;
}

// The change runs against the State as it is by then, so conditions inside it see the effect of
// the events queued before it.
template <class Change>
void Queue(Change change) {
    Current().queue.emplace_back([change = std::move(change)] { change(Current()); });
}

bool IsHeld(const State& state, Key one, Key other) {
    return state.modifiers.down[static_cast<size_t>(one)] || state.modifiers.down[static_cast<size_t>(other)];
}

// The id alone is not enough: an ended touch stays listed until the next BeginFrame, so an id that
// ends and begins again in one frame has two entries. The pointer holds only until `touches` is
// resized.
Touch* FindHeldTouch(State& state, int id) {
    const auto found =
        std::ranges::find_if(state.touches, [id](const Touch& touch) { return touch.id == id && touch.IsDown(); });
    return found == state.touches.end() ? nullptr : &*found;
}

void MoveTouch(State& state, int id, Vector2 position) {
    Touch* touch = FindHeldTouch(state, id);
    if (id == MouseTouchId || touch) {
        // A held touch is measured from its own last position, not from the shared pointer. With
        // fingers at x 100 and 300, the second being the latest, moving the first to 110 adds 10,
        // not -190. A hovering mouse has no touch and is measured from the pointer.
        state.pointerDelta += position - (touch ? touch->position : state.pointerPosition);
        state.pointerPosition = position;
    }
    if (!touch || touch->position == position) return;
    const Vector2 step = position - std::exchange(touch->position, position);
    touch->delta += step;
    // A touch that moves in its first frame stays Began, so readers of Touches still see it start.
    if (touch->phase != TouchPhase::Began) touch->phase = TouchPhase::Moved;
    state.touchEvents.push_back({id, TouchPhase::Moved, position, step});
}

void EndTouch(State& state, Touch& touch, TouchPhase phase) {
    touch.phase = phase;
    state.touchEvents.push_back({touch.id, phase, touch.position});
}

void ReleaseEverything(State& state) {
    state.keys.ReleaseAll();
    state.modifiers.ReleaseAll();
    state.padButtons.ReleaseAll();
    state.padAxes = {};
    for (Touch& touch : state.touches) {
        // EndTouch appends to `touchEvents` only, so this loop over `touches` stays valid.
        if (touch.IsDown()) EndTouch(state, touch, TouchPhase::Canceled);
    }
}

}  // namespace

bool IsDown(Key key) {
    return Current().keys.down[static_cast<size_t>(key)];
}
bool WasPressed(Key key) {
    return Current().keys.pressed[static_cast<size_t>(key)];
}
bool WasReleased(Key key) {
    return Current().keys.released[static_cast<size_t>(key)];
}
float KeyAxis(Key negative, Key positive) {
    return static_cast<float>(IsDown(positive) - IsDown(negative));
}

bool IsDown(PadButton button) {
    return Current().padButtons.down[static_cast<size_t>(button)];
}
bool WasPressed(PadButton button) {
    return Current().padButtons.pressed[static_cast<size_t>(button)];
}
bool WasReleased(PadButton button) {
    return Current().padButtons.released[static_cast<size_t>(button)];
}

// Rescales what lies beyond the dead zone to the full range, so the value does not jump at its
// edge: raw 0.15 gives 0, 0.575 gives 0.425 / 0.85 = 0.5, and -1 gives -1.
float Axis(PadAxis axis) {
    const float raw = Current().padAxes[static_cast<size_t>(axis)];
    return std::copysign(std::clamp((std::abs(raw) - PadDeadZone) / (1 - PadDeadZone), 0.0f, 1.0f), raw);
}

std::span<const Touch> Touches() {
    return Current().touches;
}
std::span<const Touch> TouchEvents() {
    return Current().touchEvents;
}
bool IsPointerDown() {
    return std::ranges::any_of(Current().touches, &Touch::IsDown);
}
// Looks at the events because a touch that began and ended in this frame already has the phase
// Ended.
bool WasPointerPressed() {
    return std::ranges::count(Current().touchEvents, TouchPhase::Began, &Touch::phase) > 0;
}
Vector2 PointerPosition() {
    return Current().pointerPosition;
}
Vector2 PointerDelta() {
    return Current().pointerDelta;
}
float Wheel() {
    return Current().wheel;
}
void SetMultiTouch(bool enabled) {
    Current().multiTouch = enabled;
}
bool IsMultiTouchEnabled() {
    return Current().multiTouch;
}

// Readings are stored even while this is switched off, so switching on shows the latest one at
// once.
std::optional<Vector3> Acceleration() {
    return Current().accelerometerEnabled ? Current().acceleration : std::nullopt;
}
void SetAccelerometerEnabled(bool enabled) {
    Current().accelerometerEnabled = enabled;
}

void SetTextEntry(bool active) {
    Current().textEntry = active;
    // Keys held at this moment read as released; `modifiers` keeps them, so Shift and Control
    // still work while typing.
    if (active) Current().keys.ReleaseAll();
}

bool IsTextEntryActive() {
    return Current().textEntry;
}
std::span<const Keystroke> Keystrokes() {
    return Current().keystrokes;
}
Multicast<bool>& FocusChanged() {
    return Current().focusChanged;
}

void BeginFrame() {
    State& state = Current();
    state.keys.StartFrame();
    state.padButtons.StartFrame();
    std::erase_if(state.touches, [](const Touch& touch) { return !touch.IsDown(); });
    // Touches still held start the frame at rest with no delta; a move in the queue turns them to
    // Moved.
    for (Touch& touch : state.touches) touch = {touch.id, TouchPhase::Stationary, touch.position};
    state.touchEvents.clear();
    state.keystrokes.clear();
    state.pointerDelta = {};
    state.wheel = 0;

    // The queue is taken out before it runs, so an event injected by a handler waits for the next
    // frame instead of growing the vector under this loop.
    for (const auto& change : std::exchange(state.queue, {})) change();
    InputAction::NotifyEnabledActions();
}

void Reset() {
    Current() = {};
    // On-screen values live outside State and need their own clearing. The list of enabled actions
    // is left alone.
    ReleaseOnScreenControls();
}

void Inject::KeyChange(Key key, bool isDown) {
    Queue([=](State& state) {
        // Judged by `modifiers`, which follows keys during text entry too. A key still held when
        // typing ends therefore counts as a repeat and is not pressed in the game until it is let
        // go and struck again.
        const bool isRepeat = isDown && state.modifiers.down[static_cast<size_t>(key)];
        state.modifiers.Set(key, isDown);
        if (!state.textEntry) {
            if (!isRepeat) state.keys.Set(key, isDown);
        } else if (isDown) {
            // Repeats are kept here, so a held Backspace goes on deleting.
            state.keystrokes.push_back({.key = key,
                                        .shift = IsHeld(state, Key::LeftShift, Key::RightShift),
                                        .control = IsHeld(state, Key::LeftControl, Key::RightControl)});
        }
    });
}

void Inject::Text(std::string utf8) {
    Queue([text = std::move(utf8)](State& state) {
        if (state.textEntry) state.keystrokes.push_back({.text = text});
    });
}

void Inject::PadButtonChange(PadButton button, bool isDown) {
    Queue([=](State& state) { state.padButtons.Set(button, isDown); });
}

void Inject::PadAxisChange(PadAxis axis, float value) {
    Queue([=](State& state) { state.padAxes[static_cast<size_t>(axis)] = value; });
}

void Inject::PointerDown(int touchId, Vector2 position) {
    Queue([=](State& state) {
        // A refused finger never enters `touches`, so its later release finds nothing to end.
        if (FindHeldTouch(state, touchId) || (!state.multiTouch && IsPointerDown())) return;
        state.pointerPosition = position;
        state.touches.push_back({touchId, TouchPhase::Began, position});
        state.touchEvents.push_back(state.touches.back());
    });
}

void Inject::PointerMove(int touchId, Vector2 position) {
    Queue([=](State& state) { MoveTouch(state, touchId, position); });
}

void Inject::PointerUp(int touchId, Vector2 position) {
    Queue([=](State& state) {
        // Moving first puts the release position into the touch; a release elsewhere yields a
        // Moved event and then an Ended one.
        MoveTouch(state, touchId, position);
        if (Touch* touch = FindHeldTouch(state, touchId)) EndTouch(state, *touch, TouchPhase::Ended);
    });
}

void Inject::Wheel(float notches) {
    Queue([=](State& state) { state.wheel += notches; });
}

void Inject::Acceleration(Vector3 value) {
    Queue([=](State& state) { state.acceleration = value; });
}

void Inject::Focus(bool hasFocus) {
    Queue([=](State& state) {
        // Releases come before the callbacks, so listeners already find keys up and touches
        // canceled.
        if (!hasFocus) ReleaseEverything(state);
        state.focusChanged.Invoke(hasFocus);
    });
}

}  // namespace NORV::Input
