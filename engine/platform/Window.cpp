#include "engine/platform/Window.h"

#include <chrono>
#include <utility>

#include <SDL.h>
#include <epoxy/gl.h>
#include <spdlog/spdlog.h>

namespace Engine {

namespace {

// The header keeps the handle as void* so that it needs no SDL types; this cast restores the type
// for SDL calls.
SDL_Window* AsSdl(void* window) {
    return static_cast<SDL_Window*>(window);
}

std::string SdlError(const char* what) {
    return std::string(what) + ": " + SDL_GetError();
}

// Matches a substring because the variable may hold a list: "x11,dummy" counts as asking for
// "dummy". An unset variable asks for nothing.
bool RequestedByName(const char* driver) {
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    return requested != nullptr && SDL_strstr(requested, driver) != nullptr;
}

// The drivers SDL falls back on when nothing can be shown: they open windows nobody sees.
bool IsInvisibleDriver(const char* driver) {
    return driver != nullptr &&
           (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
           !RequestedByName(driver);
}

// An empty value counts as unset, so DISPLAY="" is treated like a missing DISPLAY.
bool IsSet(const char* name) {
    const char* value = SDL_getenv(name);
    return value != nullptr && value[0] != '\0';
}

// On a Linux desktop a display is named in the environment; without one SDL would only find
// its invisible drivers (after a noisy probe of the others). False elsewhere.
bool NoDisplayNamed() {
#if defined(__linux__) && !defined(__ANDROID__)
    // SDL_VIDEODRIVER counts as well, since it may ask for a driver that needs no display server.
    return !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY") && !IsSet("SDL_VIDEODRIVER");
#else
    return false;
#endif
}

// Only the display servers the environment names are tried, so an unreachable X display does
// not end in a probe of Wayland (which prints its own complaints) or an invisible fallback.
void TryOnlyNamedDisplays() {
#if defined(__linux__) && !defined(__ANDROID__)
    // A driver chosen by the user stays in force; the hint below is not set over it.
    if (IsSet("SDL_VIDEODRIVER")) {
        return;
    }
    std::string drivers;
    if (IsSet("DISPLAY")) {
        drivers = "x11";
    }
    // With both variables set the list becomes "x11,wayland", so X is tried first.
    if (IsSet("WAYLAND_DISPLAY")) {
        drivers += drivers.empty() ? "wayland" : ",wayland";
    }
    // SDL reads this hint while its video part starts, so it has to be set before
    // SDL_InitSubSystem.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
#endif
}

}  // namespace

WindowCreateResult Window::Create(const WindowSettings& settings) {
    WindowCreateResult result;
    // The constructor is private, which rules out std::make_unique.
    std::unique_ptr<Window> window(new Window());
    window->_fullscreen = settings.Fullscreen;

    if (settings.Headless) {
        // Returns before the first SDL call, so a headless window needs neither a display nor the
        // library. The requested size then serves as both window size and drawable size.
        window->_headless = true;
        window->_headlessSize = {settings.Width, settings.Height};
        result.Value = std::move(window);
        return result;
    }

    if (NoDisplayNamed()) {
        result.Error = "no display is named (DISPLAY and WAYLAND_DISPLAY are unset)";
        result.NoDisplay = true;
        return result;
    }
    TryOnlyNamedDisplays();
    // Other layers (input, audio) may have started SDL already; only the video part is ours.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        result.Error = SdlError("Could not open a display (is DISPLAY set?)");
        result.NoDisplay = true;
        return result;
    }
    // Set right after the start succeeds, so that the returns below still balance it with
    // SDL_QuitSubSystem in the destructor.
    window->_ownsVideo = true;
    if (IsInvisibleDriver(SDL_GetCurrentVideoDriver())) {
        result.Error = std::string("only SDL's '") + SDL_GetCurrentVideoDriver() +
                       "' video driver could start: no display can be reached";
        result.NoDisplay = true;
        return result;
    }

    // SDL reads these attributes when it creates the window and the context; set later, they would
    // not affect this window.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // The renderer draws into its own framebuffer with depth; the window only receives the result.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

    // High-DPI permission lets the drawable have more pixels than the window has units, so the two
    // sizes are queried separately.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.Resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    if (settings.Fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    flags |= settings.Hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;

    SDL_Window* sdlWindow =
        SDL_CreateWindow(settings.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         settings.Width, settings.Height, flags);
    // NoDisplay stays false from here on: a display was reached, but it refused the window or the
    // context.
    if (sdlWindow == nullptr) {
        result.Error = SdlError("Could not open a window");
        spdlog::error("{}", result.Error);
        return result;
    }
    window->_window = sdlWindow;

    // Only the context call is timed; opening the window is not part of the figure.
    const auto contextStart = std::chrono::steady_clock::now();
    SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
    window->_contextSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - contextStart).count();
    if (context == nullptr) {
        result.Error = SdlError("Could not create an OpenGL ES 3.0 context");
        spdlog::error("{}", result.Error);
        return result;
    }
    window->_glContext = context;
    // epoxy reports ten times the major version plus the minor one, so ES 3.0 reads as 30. It asks
    // the current context, which SDL_GL_CreateContext has just set.
    if (epoxy_gl_version() < 30) {
        result.Error = "The GL context is older than OpenGL ES 3.0";
        spdlog::error("{}", result.Error);
        return result;
    }
    // The result is ignored on purpose: a driver that refuses the vsync setting still gives a
    // usable window.
    window->SetVSync(settings.VSync);
    spdlog::info("Window {}x{} (drawable {}x{}), GL: {} / {}", settings.Width, settings.Height,
                 window->GetDrawableSize().x, window->GetDrawableSize().y,
                 reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                 reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    result.Value = std::move(window);
    return result;
}

// Releases in reverse order of creation: the context needs its window, and the window needs the
// video subsystem. Each test skips a step that Create never reached.
Window::~Window() {
    if (_glContext != nullptr) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_glContext));
    }
    if (_window != nullptr) {
        SDL_DestroyWindow(AsSdl(_window));
    }
    if (_ownsVideo) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void Window::PollEvents() {
    if (_headless) {
        return;
    }
    SDL_Event event;
    // Drains the queue completely, so one call per frame keeps up however many events arrived.
    while (SDL_PollEvent(&event) != 0) {
        // The flag is set before the callback runs, so a callback that asks IsQuitRequested()
        // already sees true.
        if (event.type == SDL_QUIT) {
            _quitRequested = true;
        }
        // Calling an empty std::function would throw, so events are dropped while no callback is
        // set.
        if (_eventCallback) {
            _eventCallback(event);
        }
    }
}

void Window::SetEventCallback(EventCallback callback) {
    _eventCallback = std::move(callback);
}

void Window::Present() {
    if (_window != nullptr) {
        SDL_GL_SwapWindow(AsSdl(_window));
    }
}

void Window::SetFullscreen(bool fullscreen) {
    // Without a window only the wish is recorded, so IsFullscreen() and ToggleFullscreen() still
    // agree when headless.
    if (_window == nullptr) {
        _fullscreen = fullscreen;
        return;
    }
    if (SDL_SetWindowFullscreen(AsSdl(_window), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) !=
        0) {
        // The old value is kept on failure, so the next ToggleFullscreen() tries the same switch
        // again.
        spdlog::warn("{}", SdlError("Could not change fullscreen mode"));
        return;
    }
    _fullscreen = fullscreen;
}

bool Window::SetVSync(bool enabled) {
    if (_glContext == nullptr) {
        return false;
    }
    // An interval of 1 makes a swap wait for one refresh, 0 does not wait. The setting belongs to
    // the current context.
    if (SDL_GL_SetSwapInterval(enabled ? 1 : 0) != 0) {
        // Turning it off is a wish (benchmarks), turning it on matters for battery and tearing.
        if (enabled) {
            spdlog::warn("{}", SdlError("Could not turn vsync on"));
        } else {
            spdlog::debug("{}", SdlError("Could not turn vsync off"));
        }
        return false;
    }
    return true;
}

glm::ivec2 Window::GetWindowSize() const {
    if (_window == nullptr) {
        return _headlessSize;
    }
    glm::ivec2 size;
    SDL_GetWindowSize(AsSdl(_window), &size.x, &size.y);
    return size;
}

glm::ivec2 Window::GetDrawableSize() const {
    if (_window == nullptr) {
        return _headlessSize;
    }
    glm::ivec2 size;
    SDL_GL_GetDrawableSize(AsSdl(_window), &size.x, &size.y);
    return size;
}

// A window 1280 wide with a drawable 2560 wide gives 2. A width of 0 gives 1 instead of a division
// by zero, and a headless window gives 1 because both sizes are the same.
float Window::GetPixelScale() const {
    const glm::ivec2 window = GetWindowSize();
    return window.x > 0 ? static_cast<float>(GetDrawableSize().x) / static_cast<float>(window.x)
                        : 1.0f;
}

}  // namespace Engine
