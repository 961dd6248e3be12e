// Turns the window library's events into injected ones.

#include <SDL.h>

#include <map>

#include "platform/input/clipboard.h"
#include "platform/input/input.h"

namespace NORV {
namespace {

// Scancodes name positions on the keyboard, not the letters of a layout. A key that is in neither
// the ranges nor the table gives nullopt, and OnEvent then drops it.
std::optional<Key> KeyAt(SDL_Scancode code) {
    static const std::map<SDL_Scancode, Key> named = {
        {SDL_SCANCODE_UP, Key::Up},
        {SDL_SCANCODE_DOWN, Key::Down},
        {SDL_SCANCODE_LEFT, Key::Left},
        {SDL_SCANCODE_RIGHT, Key::Right},
        {SDL_SCANCODE_SPACE, Key::Space},
        {SDL_SCANCODE_RETURN, Key::Enter},
        {SDL_SCANCODE_KP_ENTER, Key::Enter},
        {SDL_SCANCODE_ESCAPE, Key::Escape},
        {SDL_SCANCODE_AC_BACK, Key::Escape},
        {SDL_SCANCODE_TAB, Key::Tab},
        {SDL_SCANCODE_BACKSPACE, Key::Backspace},
        {SDL_SCANCODE_DELETE, Key::Delete},
        {SDL_SCANCODE_HOME, Key::Home},
        {SDL_SCANCODE_END, Key::End},
        {SDL_SCANCODE_GRAVE, Key::Backquote},
        {SDL_SCANCODE_LSHIFT, Key::LeftShift},
        {SDL_SCANCODE_RSHIFT, Key::RightShift},
        {SDL_SCANCODE_LCTRL, Key::LeftControl},
        {SDL_SCANCODE_RCTRL, Key::RightControl},
        {SDL_SCANCODE_LALT, Key::LeftAlt},
    };
    const auto after = [](Key first, int steps) { return static_cast<Key>(static_cast<int>(first) + steps); };
    // SDL numbers A to Z, then 1 to 9, then 0 without a gap, and Key has to keep that order. C
    // lies 2 after A, the digit 1 lies 26 after it and 0 lies 35 after it.
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_0) return after(Key::A, code - SDL_SCANCODE_A);
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) return after(Key::F1, code - SDL_SCANCODE_F1);
    const auto found = named.find(code);
    return found == named.end() ? std::nullopt : std::optional(found->second);
}

/// `fraction` runs over the window from its top left corner.
Vector2 PixelAt(SDL_Window* window, Vector2 fraction) {
    // The drawable size is in real pixels, which can outnumber window units on a dense display.
    // The flip of y puts the origin at the bottom left.
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    return Vector2(fraction.x, 1 - fraction.y) * Vector2(width, height);
}

// Mouse events come in window units, so they become a fraction first. In an 800 by 600 window with
// a 1600 by 1200 drawable, (200, 150) is a quarter along both axes and gives (400, 900).
Vector2 MousePixel(Uint32 windowId, int x, int y) {
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    // Starting at 1 keeps the division defined if SDL finds no window and leaves the sizes
    // unwritten.
    int width = 1, height = 1;
    SDL_GetWindowSize(window, &width, &height);
    return PixelAt(window, Vector2(x, y) / Vector2(width, height));
}

void OnMouseButton(const SDL_MouseButtonEvent& event) {
    if (event.button != SDL_BUTTON_LEFT) return;
    const auto inject = event.state == SDL_PRESSED ? Input::Inject::PointerDown : Input::Inject::PointerUp;
    inject(Input::MouseTouchId, MousePixel(event.windowID, event.x, event.y));
}

void OnFinger(const SDL_TouchFingerEvent& event, void (*inject)(int, Vector2)) {
    constexpr SDL_FingerID IdMask = 0xFFFFFF;
    SDL_Window* window = SDL_GetWindowFromID(event.windowID);
    if (!window) return;  // a touchpad, which moves the mouse instead
    // Finger ids are 64 bits wide; the mask keeps the low 24 so that the sum fits an int. The
    // extra 1 keeps finger 0 apart from the mouse. Finger positions are fractions of the window
    // already.
    inject(Input::MouseTouchId + 1 + static_cast<int>(event.fingerId & IdMask), PixelAt(window, {event.x, event.y}));
}

void OnPadButton(const SDL_ControllerButtonEvent& event) {
    // The two lists agree, except that ours has no "guide" button.
    if (event.button == SDL_CONTROLLER_BUTTON_GUIDE || event.button > SDL_CONTROLLER_BUTTON_DPAD_RIGHT) return;
    // Buttons after "guide" move down by one: "start" is 6 in SDL and becomes 5, while "back"
    // stays 4. PadButton must keep this order.
    const int index = event.button - (event.button > SDL_CONTROLLER_BUTTON_GUIDE);
    Input::Inject::PadButtonChange(static_cast<PadButton>(index), event.state == SDL_PRESSED);
}

void OnPadAxis(const SDL_ControllerAxisEvent& event) {
    if (event.axis >= static_cast<int>(PadAxis::Count)) return;
    const auto axis = static_cast<PadAxis>(event.axis);
    // The raw range is -32768 to 32767, so a full negative push lands slightly beyond -1. SDL
    // counts a stick pushed down as positive; the negation below makes up positive.
    const float value = static_cast<float>(event.value) / SDL_JOYSTICK_AXIS_MAX;
    Input::Inject::PadAxisChange(axis, axis == PadAxis::LeftY || axis == PadAxis::RightY ? -value : value);
}

// A sensor sends updates only while it is open, so the handle is deliberately not closed. If one
// accelerometer fails to open, the next is tried.
void OpenAccelerometer() {
    for (int sensor = 0; sensor < SDL_NumSensors(); ++sensor) {
        if (SDL_SensorGetDeviceType(sensor) == SDL_SENSOR_ACCEL && SDL_SensorOpen(sensor)) return;
    }
}

// SDL calls this as an event is added to its queue, without waiting for a poll, and ignores the
// result of a watch. The event stays in the queue for other readers.
int OnEvent(void*, SDL_Event* event) {
    using namespace Input;
    switch (event->type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Repeats of a held key are passed on too, each as another press.
            if (const auto key = KeyAt(event->key.keysym.scancode)) Inject::KeyChange(*key, event->type == SDL_KEYDOWN);
            break;
        case SDL_TEXTINPUT:
            Inject::Text(event->text.text);
            break;
        case SDL_MOUSEMOTION:
            Inject::PointerMove(MouseTouchId, MousePixel(event->motion.windowID, event->motion.x, event->motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            OnMouseButton(event->button);
            break;
        case SDL_MOUSEWHEEL:
            Inject::Wheel(event->wheel.preciseY);
            break;
        case SDL_FINGERDOWN:
            OnFinger(event->tfinger, Inject::PointerDown);
            break;
        case SDL_FINGERMOTION:
            OnFinger(event->tfinger, Inject::PointerMove);
            break;
        case SDL_FINGERUP:
            OnFinger(event->tfinger, Inject::PointerUp);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // For this event "which" is a device index, the kind that SDL_GameControllerOpen
            // takes. Opening a pad that is already open only raises its reference count.
            SDL_GameControllerOpen(event->cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            OnPadButton(event->cbutton);
            break;
        case SDL_CONTROLLERAXISMOTION:
            OnPadAxis(event->caxis);
            break;
        case SDL_SENSORUPDATE:
            // SDL reports metres per second squared, and a device at rest shows the push against
            // gravity. Dividing by the negative constant gives units of g pointing down: 9.80665
            // on the upward axis becomes -1.
            Inject::Acceleration(Vector3(event->sensor.data[0], event->sensor.data[1], event->sensor.data[2]) /
                                 -SDL_STANDARD_GRAVITY);
            break;
        case SDL_WINDOWEVENT:
            if (event->window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Inject::Focus(true);
            if (event->window.event == SDL_WINDOWEVENT_FOCUS_LOST) Inject::Focus(false);
            break;
    }
    return 0;
}

// Built on first use and shared by Read and Write through the reference.
std::string& ClipboardWithoutWindow() {
    static std::string text;
    return text;
}

}  // namespace

void Input::ConnectDevices() {
    // Fingers arrive as touches already; as mouse events they would count twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    // The count includes joysticks without a controller mapping; for those the open call fails and
    // nothing more happens.
    for (int pad = 0; pad < SDL_NumJoysticks(); ++pad) SDL_GameControllerOpen(pad);
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0) OpenAccelerometer();
    // Removing the watch first keeps a repeated call from installing it twice, which would inject
    // each event twice. On the first call there is nothing to remove.
    SDL_DelEventWatch(OnEvent, nullptr);
    SDL_AddEventWatch(OnEvent, nullptr);
    // SDL_TEXTINPUT events arrive only while text input is on.
    SDL_StartTextInput();
}

std::string Clipboard::Read() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return ClipboardWithoutWindow();
    // SDL hands over a copy that must be released with SDL_free, which the pointer does after the
    // string is built.
    const std::unique_ptr<char, decltype(&SDL_free)> text{SDL_GetClipboardText(), &SDL_free};
    return text ? text.get() : "";
}

void Clipboard::Write(const std::string& text) {
    // The process's own copy is written in both cases, so Read still finds the last text written
    // here when video is not running.
    ClipboardWithoutWindow() = text;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetClipboardText(text.c_str());
}

}  // namespace NORV
