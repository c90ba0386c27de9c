#pragma once

#include <functional>
#include <memory>
#include <string>

#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/PlatformEvent.h"
#include "engine/input/RefreshRate.h"

namespace Engine {

/// How a window is opened. Sizes are in window coordinates (points); the drawable may be larger
/// on high-DPI screens.
struct WindowSettings {
    std::string Title = "Grimhalde";
    int Width = 1280;
    int Height = 720;
    bool Resizable = true;
    bool Fullscreen = false;
    /// Waits for the display's refresh on Present(); off lets frames run as fast as they can.
    bool VSync = true;
    /// Opens the window without showing it (tests and offscreen captures).
    bool Hidden = false;
    /// No window, no GL context: the renderer made for it draws nothing.
    bool Headless = false;
};

class Window;

/// Either a window or a message that says why none could be opened.
struct WindowCreateResult {
    std::unique_ptr<Window> Value;
    std::string Error;
    /// No display could be reached at all (as opposed to a display that refused the window).
    bool NoDisplay = false;

    explicit operator bool() const { return Value != nullptr; }
};

/// An SDL window with an OpenGL ES 3.0 context, or a headless stand-in with neither.
/// Lives on the main thread; its GL context is current on that thread from creation on.
class Window {
public:
    using EventCallback = std::function<void(const PlatformEvent&)>;

    /// Opens the window and its GL context. Never throws and never aborts: when no display can be
    /// opened (or no ES 3.0 context made), the result carries an error message instead. SDL's
    /// offscreen and dummy video drivers count as no display unless SDL_VIDEODRIVER asks for
    /// them by name: a player must not get an invisible window.
    static WindowCreateResult Create(const WindowSettings& settings);
    /// Keeps the process's own SIGINT and SIGTERM handlers: SDL would otherwise put its own in
    /// their place when it starts. Call before any window is opened.
    static void KeepProcessSignalHandlers();

    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Pumps the event queue and hands every event the engine knows, translated, to the callback,
    /// in arrival order. A quit event (window closed, SIGINT) also sets the quit-requested flag.
    /// Controllers plugged in are opened here once StartControllers() has run.
    void PollEvents();
    /// Replaces the callback that PollEvents() calls; an empty function drops events.
    void SetEventCallback(EventCallback callback);

    bool IsQuitRequested() const { return _quitRequested; }
    void RequestQuit() { _quitRequested = true; }

    /// Opens the game controllers already plugged in and those plugged in later. Safe to call
    /// again; does nothing when headless.
    void StartControllers();

    /// Typed text arrives (as Text events, with an on-screen keyboard where there is one) only
    /// while this is on. Does nothing when headless.
    void SetTextInput(bool on);
    /// Captures the pointer: it is hidden, held in the window and reports only its motion (for
    /// looking around with the mouse). Released when off. Does nothing when headless.
    void SetPointerCaptured(bool captured);
    bool IsPointerCaptured() const { return _pointerCaptured; }
    /// True when the system reports a touch screen.
    bool HasTouchScreen() const;
    /// True for a window on a desktop, which is taken to have a mouse; false headless and on
    /// phones.
    bool HasMouse() const;
    /// The display's refresh rate; 0/1 when it is not known (Xvfb) or headless.
    RefreshRate CurrentRefreshRate() const;
    /// What the keyboard's layout prints on the letter, digit or ` key that sits where `key`
    /// does ("Z" for Key::W on a French keyboard); empty for other keys, or headless.
    std::string PrintedOn(Key key) const;

    /// Shows the frame drawn since the last Present(). Does nothing when headless.
    void Present();

    /// The picture the desktop shows for the window (title bar, task switcher): `rgba` holds
    /// width x height pixels, rows from the top. Nothing happens for the headless stand-in.
    void SetIcon(const unsigned char* rgba, int width, int height);
    /// Switches between a window and borderless desktop fullscreen.
    void SetFullscreen(bool fullscreen);
    void ToggleFullscreen() { SetFullscreen(!_fullscreen); }
    bool IsFullscreen() const { return _fullscreen; }

    /// Turns waiting for the display's refresh on or off. Returns false when the driver refuses.
    bool SetVSync(bool enabled);

    /// Size in window coordinates (what the mouse reports).
    glm::ivec2 GetWindowSize() const;
    /// Size in pixels of the GL drawable; larger than the window size on high-DPI screens.
    glm::ivec2 GetDrawableSize() const;
    /// Drawable pixels per window unit (1 on ordinary screens, 2 on many phones).
    float GetPixelScale() const;

    bool IsHeadless() const { return _headless; }
    /// True when a GL ES 3.0 context is current for this window.
    bool HasGlContext() const { return _glContext != nullptr; }

    /// Destroys the GL context and makes a new one on the same window, as a phone may do to a
    /// game in the background: every GL object made so far is gone. The new context is current
    /// and the context-replaced callback has run when this returns. False (the old context
    /// kept) when no new one could be made, or there is none to replace.
    bool ReplaceGlContext();
    /// Called right after the GL context was replaced by a new, empty one: by
    /// ReplaceGlContext(), or inside PollEvents() when the system took the context while the
    /// app was off the screen (SDL made a new one and says so by a render-device reset, or the
    /// context is no longer current on coming back). The renderer makes its objects again here.
    using ContextCallback = std::function<void()>;
    void SetContextReplacedCallback(ContextCallback callback);

    /// Seconds the GL context took to create; a start-up figure for benchmarks.
    double GetContextCreationSeconds() const { return _contextSeconds; }

private:
    Window() = default;
    void CloseControllers();
    /// On a sign that the system may have taken the context: makes it current again, or takes
    /// up the one SDL made in its place, or makes a new one.
    void KeepGlContext();
    /// `context` (current) takes the old one's place; the old one is deleted.
    void TakeUpContext(void* context);

    void* _window = nullptr;     // SDL_Window*
    void* _glContext = nullptr;  // SDL_GLContext
    EventCallback _eventCallback;
    ContextCallback _contextReplaced;
    std::vector<void*> _controllers;  // SDL_GameController*
    bool _controllersStarted = false;
    bool _pointerCaptured = false;
    glm::ivec2 _headlessSize{0, 0};
    double _contextSeconds = 0.0;
    bool _headless = false;
    bool _fullscreen = false;
    bool _vsync = true;
    bool _quitRequested = false;
    bool _ownsVideo = false;
};

}  // namespace Engine
