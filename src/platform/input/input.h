#pragma once

// Keyboard, pad and pointers as they stand in this frame. The mouse is a touch, held while its left button is down.
//
//     if (Input::WasPressed(Key::B)) Leave();
//     const float steer = Input::KeyAxis(Key::Left, Key::Right) + Input::Axis(PadAxis::LeftX);
//
// Devices and tests alike queue events through Input::Inject; BeginFrame applies them. Positions are screen pixels
// from the bottom left corner. Main thread only.

#include <optional>
#include <span>
#include <string>

#include "platform/base/delegate.h"
#include "platform/base/math.h"
#include "platform/input/keys.h"

namespace NORV {

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;
    /// Movement since the last frame, or since the last event in Input::TouchEvents.
    Vector2 delta;

    bool IsDown() const { return phase != TouchPhase::Ended && phase != TouchPhase::Canceled; }
};

/// One step of typing: either text, or an editing key (which repeats while it is held).
struct Keystroke {
    std::string text;
    Key key = Key::None;
    bool shift = false;
    bool control = false;
};

namespace Input {

inline constexpr int MouseTouchId = 0;

// Keys read as up while a text field has the focus.
bool IsDown(Key key);
bool WasPressed(Key key);
bool WasReleased(Key key);
/// -1, 0 or 1.
float KeyAxis(Key negative, Key positive);

bool IsDown(PadButton button);
bool WasPressed(PadButton button);
bool WasReleased(PadButton button);
/// 0 inside the dead zone.
float Axis(PadAxis axis);

/// Oldest first. A touch that ended is still listed in that frame.
std::span<const Touch> Touches();
/// Every begin, move and end of this frame, in order.
std::span<const Touch> TouchEvents();
bool IsPointerDown();
bool WasPointerPressed();
/// Where the mouse or the latest finger is, or last was.
Vector2 PointerPosition();
Vector2 PointerDelta();
/// Notches turned in this frame; positive is away from the player.
float Wheel();
/// While off, a second finger is ignored.
void SetMultiTouch(bool enabled);
bool IsMultiTouchEnabled();

/// In g. Empty while switched off, and on devices without the sensor.
std::optional<Vector3> Acceleration();
void SetAccelerometerEnabled(bool enabled);

/// While on, keys go to Keystrokes only.
void SetTextEntry(bool active);
bool IsTextEntryActive();
std::span<const Keystroke> Keystrokes();

/// Raised when the window gains or loses the focus. On losing it, all keys are released and all touches canceled.
Multicast<bool>& FocusChanged();

/// Starts listening to the real devices. Their events arrive whenever the window handles its own.
void ConnectDevices();
/// Applies the queued events and notifies the enabled InputActions. Runs before any component's frame.
void BeginFrame();
/// Back to the state at start-up.
void Reset();

namespace Inject {

void KeyChange(Key key, bool isDown);
void Text(std::string utf8);
void PadButtonChange(PadButton button, bool isDown);
void PadAxisChange(PadAxis axis, float value);
void PointerDown(int touchId, Vector2 position);
/// For a touch that is not down, this is hovering.
void PointerMove(int touchId, Vector2 position);
void PointerUp(int touchId, Vector2 position);
void Wheel(float notches);
void Acceleration(Vector3 value);
void Focus(bool hasFocus);

}  // namespace Inject
}  // namespace Input
}  // namespace NORV
