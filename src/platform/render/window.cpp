/*
 * Opens one SDL window with an OpenGL ES 3.0 context, turns SDL's events into flags and delegate
 * calls, and keeps the size that the program reads through Screen. The first Window makes the SDL
 * window and its context; later ones show and hide that same SDL window. On a display, a size
 * change goes through ReadSize, which asks SDL for the size in pixels and passes it to
 * Screen::SetSize. Offscreen, the requested size is stored directly and window events are ignored.
 */
#include "platform/render/window.h"

#include <SDL.h>

#include "platform/render/internal/gl.h"

namespace NORV {
namespace {

constexpr int SmallestWidth = 480;
constexpr int SmallestHeight = 270;

Window* current = nullptr;
int screenWidth = 1280;
int screenHeight = 720;

void StartVideo(bool offscreen) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Override priority beats a driver named in the environment. SDL reads both hints during
    // initialization, so they come first.
    if (offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    const bool hasStarted = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    // Without a display SDL falls back on a driver that shows nothing.
    const bool wasChosen = SDL_GetHint(SDL_HINT_VIDEODRIVER) != nullptr;
    // SDL names no driver when initialization fails, and a string_view must not be built from
    // null.
    const std::string_view driver = hasStarted ? SDL_GetCurrentVideoDriver() : "";
    // The hint also reflects the environment, so "dummy" chosen there is accepted, while the same
    // driver reached by fallback is refused.
    if (!hasStarted || (!wasChosen && (driver == "offscreen" || driver == "dummy"))) {
        throw WindowError("There is no display to open the game's window on.");
    }
}

SDL_Window* CreateWindowAndContext(const WindowSettings& settings) {
    StartVideo(settings.offscreen);
    // SDL reads these attributes while it creates the window and the context, so they must be set
    // before either.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (const SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE})
        SDL_GL_SetAttribute(channel, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_Window* window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          settings.width, settings.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    // A failed window leaves the context null too, so the one check below covers both failures.
    static const SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        throw WindowError(
            fmt::format("The game needs OpenGL ES 3.0, which this system does not offer ({}).", SDL_GetError()));
    }
    if (!settings.offscreen) {
        SDL_SetWindowMinimumSize(window, SmallestWidth, SmallestHeight);
        SDL_GL_SetSwapInterval(1);
    }
    return window;
}

}  // namespace

Window::Window(const WindowSettings& settings) : m_IsOffscreen(settings.offscreen) {
    // The context lasts as long as the process: shared textures and programs outlive any one Window, and unloading
    // the driver at exit makes the leak checker report what the driver had allocated.
    static SDL_Window* const window = CreateWindowAndContext(settings);
    m_Window = window;
    current = this;
    SDL_ShowWindow(m_Window);
    Resize(settings.width, settings.height);
}

Window::~Window() {
    glFinish();
    SDL_HideWindow(m_Window);
    current = nullptr;
}

Window* Window::Current() {
    return current;
}

void Window::PumpEvents() {
    Gl::DeletePending();
    for (SDL_Event event; SDL_PollEvent(&event);) {
        if (event.type == SDL_QUIT) m_IsCloseRequested = true;
        // Offscreen, the size stays what Resize last stored.
        if (event.type == SDL_WINDOWEVENT && !m_IsOffscreen) OnWindowEvent(event.window.event);
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && !event.key.repeat) ToggleFullScreen();
    }
}

void Window::OnWindowEvent(int event) {
    switch (event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            return ReadSize();
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            return focusChanged.Invoke(true);
        case SDL_WINDOWEVENT_FOCUS_LOST:
            return focusChanged.Invoke(false);
        default:
            break;
    }
    // Reads the window's state instead of trusting the event type, and reports only changes: a
    // second event while still minimized invokes nothing.
    const bool isMinimized = SDL_GetWindowFlags(m_Window) & SDL_WINDOW_MINIMIZED;
    if (std::exchange(m_IsMinimized, isMinimized) != isMinimized) minimizedChanged.Invoke(isMinimized);
}

void Window::Present() {
    m_IsOffscreen ? glFinish() : SDL_GL_SwapWindow(m_Window);
}

void Window::Resize(int width, int height) {
    if (m_IsOffscreen) return Screen::SetSize(width, height);
    SDL_SetWindowSize(m_Window, width, height);
    // Reads the size at once, since SDL may grant another: 320 x 200 is raised to the minimum of
    // 480 x 270.
    ReadSize();
}

void Window::ToggleFullScreen() {
    if (m_IsOffscreen) return;
    // The desktop mode's flags include this bit, so one test recognizes it.
    const bool isFullScreen = SDL_GetWindowFlags(m_Window) & SDL_WINDOW_FULLSCREEN;
    SDL_SetWindowFullscreen(m_Window, isFullScreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Window::ReadSize() {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(m_Window, &width, &height);
    Screen::SetSize(width, height);
}

int Screen::Width() {
    return screenWidth;
}

int Screen::Height() {
    return screenHeight;
}

float Screen::Dpi() {
    float diagonal = 0;
    if (current && !current->IsOffscreen()) SDL_GetDisplayDPI(0, &diagonal, nullptr, nullptr);
    return diagonal;
}

void Screen::SetSize(int width, int height) {
    // At least 1, so that a 0 x 0 size cannot cause a division by zero in an aspect ratio.
    screenWidth = std::max(width, 1);
    screenHeight = std::max(height, 1);
}

}  // namespace NORV
