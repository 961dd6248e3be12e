#pragma once

// The game's one window, with its OpenGL ES 3.0 context. The program makes it and keeps it; without one the game
// still runs and merely draws nothing. Each turn of the main loop:
//
//     window.PumpEvents();
//     ... step the scene ...
//     Graphics::DrawFrame();
//     window.Present();

#include <stdexcept>
#include <string>

#include "platform/base/delegate.h"

struct SDL_Window;

namespace NORV {

struct WindowSettings {
    std::string title;
    int width = 1280;
    int height = 720;
    bool offscreen = false;  ///< draw into memory, with no display
};

/// Its text is one sentence for the player.
class WindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Window {
public:
    /// Throws a WindowError when there is no display or no OpenGL ES 3.
    explicit Window(const WindowSettings& settings);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    /// Null while there is none.
    static Window* Current();

    /// Handles closing, resizing, focus and F11. Input reads the same events through an SDL event watch.
    void PumpEvents();
    void Present();

    bool IsCloseRequested() const { return m_IsCloseRequested; }
    bool IsMinimized() const { return m_IsMinimized; }
    bool IsOffscreen() const { return m_IsOffscreen; }
    void Resize(int width, int height);
    void ToggleFullScreen();

    Multicast<bool> focusChanged;
    Multicast<bool> minimizedChanged;

private:
    void OnWindowEvent(int event);
    void ReadSize();

    SDL_Window* m_Window = nullptr;
    bool m_IsOffscreen = false;
    bool m_IsCloseRequested = false;
    bool m_IsMinimized = false;
};

/// The picture that the player sees, in pixels from the bottom left. 1280 x 720 until a window says otherwise.
namespace Screen {

int Width();
int Height();
/// 0 when unknown.
float Dpi();
/// For the window, and for tests that run without one.
void SetSize(int width, int height);

}  // namespace Screen

}  // namespace NORV
