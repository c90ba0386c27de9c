/*
 * Puts a window, its OpenGL ES 3.0 context and the open game controllers behind engine types, with
 * SDL underneath. Create works in stages and records each one as soon as it succeeds, so the
 * destructor can undo a half-finished start. PollEvents drains SDL's queue, has Translate turn
 * events into PlatformEvents for the callback, and checks on the way that the GL context survived.
 * A replaced context goes through TakeUpContext, whose callback lets GPU objects be made again. A
 * headless window has no SDL window or context: its methods return early or answer from stored
 * values.
 */
#include "engine/platform/Window.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <utility>
#include <vector>

#include <SDL.h>
#include <epoxy/gl.h>
#include <spdlog/spdlog.h>

namespace Engine {

namespace {

SDL_Window* AsSdl(void* window) {
    return static_cast<SDL_Window*>(window);
}

// Call it straight after the SDL call that failed: SDL keeps only the latest message, and another
// call may overwrite it.
std::string SdlError(const char* what) {
    return std::string(what) + ": " + SDL_GetError();
}

// A substring search, because the variable may hold a list: "x11,dummy" counts as asking for
// dummy.
bool RequestedByName(const char* driver) {
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    return requested != nullptr && SDL_strstr(requested, driver) != nullptr;
}

// The drivers SDL falls back on when nothing can be shown: they open windows nobody sees.
bool IsInvisibleDriver(const char* driver) {
    // The last test lets a deliberate choice through: with SDL_VIDEODRIVER=dummy the answer is
    // false, and Create goes on instead of reporting that there is no display.
    return driver != nullptr &&
           (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
           !RequestedByName(driver);
}

// A variable that is present but empty counts as unset.
bool IsSet(const char* name) {
    const char* value = SDL_getenv(name);
    return value != nullptr && value[0] != '\0';
}

// On a Linux desktop a display is named in the environment; without one SDL would only find
// its invisible drivers (after a noisy probe of the others). False elsewhere.
bool NoDisplayNamed() {
#if defined(__linux__) && !defined(__ANDROID__)
    // SDL_VIDEODRIVER alone is enough to get past this test, so a driver that needs no display
    // server can still be chosen.
    return !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY") && !IsSet("SDL_VIDEODRIVER");
#else
    return false;
#endif
}

// Only the display servers the environment names are tried, so an unreachable X display does
// not end in a probe of Wayland (which prints its own complaints) or an invisible fallback.
void TryOnlyNamedDisplays() {
#if defined(__linux__) && !defined(__ANDROID__)
    if (IsSet("SDL_VIDEODRIVER")) {
        return;
    }
    std::string drivers;
    if (IsSet("DISPLAY")) {
        drivers = "x11";
    }
    // With both variables set the list is "x11,wayland", X first; with only this one it is
    // "wayland".
    if (IsSet("WAYLAND_DISPLAY")) {
        drivers += drivers.empty() ? "wayland" : ",wayland";
    }
    // The list is not empty here: Create has already returned if none of the three variables is
    // set, and SDL_VIDEODRIVER was ruled out above.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
#endif
}

// Maps a key by its place on the keyboard, where KeyLabelled goes by what the layout prints on it:
// on a French keyboard the key printed A gives Key::Q here and Key::A there. Runs are mapped by
// offset, so SDL_SCANCODE_C, two past A, gives Key::A + 2. This needs the letters, Digit1 to
// Digit9 and F1 to F12 to stay contiguous and in order in Key.
Key KeyAt(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
    }
    // SDL counts the digit row from 1 to 9, then 0.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
        return static_cast<Key>(static_cast<int>(Key::Digit1) + (code - SDL_SCANCODE_1));
    }
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) {
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
    }
    switch (code) {
        case SDL_SCANCODE_0:
            return Key::Digit0;
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_RETURN:
            return Key::Return;
        case SDL_SCANCODE_KP_ENTER:
            return Key::KeypadEnter;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_GRAVE:
            return Key::BackQuote;
        case SDL_SCANCODE_AC_BACK:
            return Key::Back;
        default:
            return Key::Unknown;
    }
}

// The scan code of a letter or digit key, where KeyAt finds it; SDL_SCANCODE_UNKNOWN otherwise.
SDL_Scancode ScancodeOf(Key key) {
    // The reverse of KeyAt's offsets, resting on the same order in Key: Key::C is two past Key::A
    // and gives SDL_SCANCODE_C.
    if (key >= Key::A && key <= Key::Z) {
        return static_cast<SDL_Scancode>(SDL_SCANCODE_A +
                                         (static_cast<int>(key) - static_cast<int>(Key::A)));
    }
    // Zero cannot share the offset below: Key has Digit0 before Digit1, while SDL's scan code for
    // 0 comes after the one for 9.
    if (key == Key::Digit0) {
        return SDL_SCANCODE_0;
    }
    if (key >= Key::Digit1 && key <= Key::Digit9) {
        return static_cast<SDL_Scancode>(SDL_SCANCODE_1 +
                                         (static_cast<int>(key) - static_cast<int>(Key::Digit1)));
    }
    if (key == Key::BackQuote) {
        return SDL_SCANCODE_GRAVE;
    }
    return SDL_SCANCODE_UNKNOWN;
}

// Maps a key by the label the current layout gives it. A letter outside a to z, such as an
// accented one, ends as Key::Unknown.
Key KeyLabelled(SDL_Keycode code) {
    if (code >= SDLK_a && code <= SDLK_z) {
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    }
    // Unlike scan codes, key codes for digits run from 0 to 9 as in ASCII, so one range covers all
    // ten: SDLK_7 gives Digit0 + 7.
    if (code >= SDLK_0 && code <= SDLK_9) {
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (code - SDLK_0));
    }
    if (code >= SDLK_F1 && code <= SDLK_F12) {
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    }
    switch (code) {
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_RETURN:
            return Key::Return;
        case SDLK_KP_ENTER:
            return Key::KeypadEnter;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_BACKQUOTE:
            return Key::BackQuote;
        case SDLK_AC_BACK:
            return Key::Back;
        default:
            return Key::Unknown;
    }
}

// The extra side buttons of a mouse come out as Other, so a listener cannot tell them apart.
MouseButton ButtonOf(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return MouseButton::Left;
        case SDL_BUTTON_MIDDLE:
            return MouseButton::Middle;
        case SDL_BUTTON_RIGHT:
            return MouseButton::Right;
        default:
            return MouseButton::Other;
    }
}

// Only the two sticks have names here; the analogue triggers come out as Other.
PadAxis AxisOf(Uint8 axis) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return PadAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY:
            return PadAxis::LeftY;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            return PadAxis::RightX;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return PadAxis::RightY;
        default:
            return PadAxis::Other;
    }
}

// Shoulder buttons and stick presses are among those that come out as Other.
PadButton PadButtonOf(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X:
            return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK:
            return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_START:
            return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadButton::DPadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadButton::DPadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadButton::DPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadButton::DPadRight;
        default:
            return PadButton::Other;
    }
}

// Sets the type alone; the caller fills in the fields that belong to it.
PlatformEvent Of(PlatformEvent::Type type) {
    PlatformEvent translated;
    translated.EventType = type;
    return translated;
}

PlatformEvent Finger(PlatformEvent::Type type, const SDL_TouchFingerEvent& finger) {
    PlatformEvent translated = Of(type);
    translated.Finger = finger.fingerId;
    // SDL gives finger positions as fractions of the window, not pixels: {0.5, 0.5} is its middle.
    translated.Normalized = {finger.x, finger.y};
    return translated;
}

PlatformEvent MouseButtonEvent(PlatformEvent::Type type, const SDL_MouseButtonEvent& button) {
    PlatformEvent translated = Of(type);
    translated.Button = ButtonOf(button.button);
    translated.Position = {button.x, button.y};
    // SDL also makes up mouse events from touches and marks them with this id. A listener that
    // handles fingers itself can skip them by this flag, or one tap would count twice.
    translated.FromTouch = button.which == SDL_TOUCH_MOUSEID;
    return translated;
}

// Asks the window for both its sizes instead of reading the event's numbers, since only some of
// the events that lead here carry a size. Gives nothing when the id no longer names a window.
std::optional<PlatformEvent> WindowSizeOf(Uint32 windowId) {
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    if (window == nullptr) {
        return std::nullopt;
    }
    PlatformEvent translated = Of(PlatformEvent::Type::WindowSize);
    SDL_GetWindowSize(window, &translated.WindowUnits.x, &translated.WindowUnits.y);
    SDL_GL_GetDrawableSize(window, &translated.Pixels.x, &translated.Pixels.y);
    // Without a usable drawable size, one window unit is taken as one pixel.
    if (translated.Pixels.x <= 0 || translated.Pixels.y <= 0) {
        translated.Pixels = translated.WindowUnits;
    }
    return translated;
}

// The engine's view of one SDL event; nothing for those the engine has no use for.
std::optional<PlatformEvent> Translate(const SDL_Event& event) {
    using Type = PlatformEvent::Type;
    // A controller being attached or removed is not translated here: PollEvents deals with both,
    // because it has to open or close the device.
    switch (event.type) {
        case SDL_QUIT:
            return Of(Type::Quit);
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            PlatformEvent translated = Of(event.type == SDL_KEYDOWN ? Type::KeyDown : Type::KeyUp);
            // The place and the label travel together, so a listener can bind movement keys by
            // place and shortcuts by letter.
            translated.KeyCode = KeyAt(event.key.keysym.scancode);
            translated.Symbol = KeyLabelled(event.key.keysym.sym);
            // SDL sends KEYDOWN again and again while a key is held; this tells the repeats from
            // the first press.
            translated.Repeat = event.key.repeat != 0;
            return translated;
        }
        case SDL_TEXTINPUT: {
            PlatformEvent translated = Of(Type::Text);
            translated.Text = event.text.text;
            return translated;
        }
        case SDL_MOUSEBUTTONDOWN:
            return MouseButtonEvent(Type::MouseButtonDown, event.button);
        case SDL_MOUSEBUTTONUP:
            return MouseButtonEvent(Type::MouseButtonUp, event.button);
        case SDL_MOUSEMOTION: {
            PlatformEvent translated = Of(Type::MouseMotion);
            translated.Position = {event.motion.x, event.motion.y};
            translated.Motion = {event.motion.xrel, event.motion.yrel};
            translated.FromTouch = event.motion.which == SDL_TOUCH_MOUSEID;
            return translated;
        }
        case SDL_FINGERDOWN:
            return Finger(Type::FingerDown, event.tfinger);
        case SDL_FINGERMOTION:
            return Finger(Type::FingerMotion, event.tfinger);
        case SDL_FINGERUP:
            return Finger(Type::FingerUp, event.tfinger);
        case SDL_CONTROLLERAXISMOTION: {
            PlatformEvent translated = Of(Type::PadAxisMotion);
            translated.Axis = AxisOf(event.caxis.axis);
            // SDL's axis runs from -32768 to 32767. Dividing by 32767 makes the positive end
            // exactly 1, and the clamp brings the other end, about -1.00003, back to -1.
            translated.Value = std::clamp(event.caxis.value / 32767.0f, -1.0f, 1.0f);
            return translated;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            PlatformEvent translated = Of(
                event.type == SDL_CONTROLLERBUTTONDOWN ? Type::PadButtonDown : Type::PadButtonUp);
            translated.PadKey = PadButtonOf(event.cbutton.button);
            return translated;
        }
        case SDL_APP_WILLENTERBACKGROUND:
            return Of(Type::EnteringBackground);
        case SDL_APP_DIDENTERFOREGROUND:
            return Of(Type::EnteredForeground);
        case SDL_APP_TERMINATING:
            return Of(Type::Terminating);
        case SDL_APP_LOWMEMORY:
            return Of(Type::LowMemory);
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    return Of(Type::FocusLost);
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    return Of(Type::FocusGained);
                // A window that is shown or exposed reports its size too, so a listener gets one
                // without any resize and must accept the same size more than once.
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED:
                    return WindowSizeOf(event.window.windowID);
                default:
                    return std::nullopt;
            }
        default:
            return std::nullopt;
    }
}

}  // namespace

// On success the window is in Value; on failure Error says why. NoDisplay marks the failures where
// nothing can be shown, which are left to the caller to report, while window and context failures
// are also logged here. Every early return after a failure destroys the local window, and its
// destructor releases just the stages recorded so far.
WindowCreateResult Window::Create(const WindowSettings& settings) {
    WindowCreateResult result;
    std::unique_ptr<Window> window(new Window());
    window->_fullscreen = settings.Fullscreen;

    // Leaves before SDL is started; the requested size is only remembered, for GetWindowSize and
    // GetDrawableSize to return.
    if (settings.Headless) {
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
    // The hints from here on must come before SDL_InitSubSystem: SDL reads the driver list while
    // it starts video, so a later change would not affect the choice.
    TryOnlyNamedDisplays();
    // A phone's Back button comes as a key (Back) for the game to answer, instead of closing it.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // A phone keeps the game landscape either way up; a desktop window (read by SDL only on
    // phones) keeps whatever shape the player gives it, and the game fits itself to it.
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    // Off the screen the loop keeps reading events instead of being held inside SDL's pump,
    // so leaving the screen pauses and saves at once (not only on coming back), and the loop
    // then draws nothing until the app returns.
    SDL_SetHint(SDL_HINT_ANDROID_BLOCK_ON_PAUSE, "0");
    // Other layers (input, audio) may have started SDL already; only the video part is ours.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        result.Error = SdlError("Could not open a display (is DISPLAY set?)");
        result.NoDisplay = true;
        return result;
    }
    // Set only after a successful start and before the checks that can still fail. SDL counts the
    // starts of a subsystem, and the destructor must give back exactly this one.
    window->_ownsVideo = true;
    // A start on an invisible driver is a success to SDL, so the driver it settled on has to be
    // asked for.
    if (IsInvisibleDriver(SDL_GetCurrentVideoDriver())) {
        result.Error = std::string("only SDL's '") + SDL_GetCurrentVideoDriver() +
                       "' video driver could start: no display can be reached";
        result.NoDisplay = true;
        return result;
    }

    // SDL applies these attributes when it creates the window and the context, so they must be set
    // before both.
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

    // With high DPI allowed, the drawable can have more pixels than the window has units, so the
    // two sizes must not be mixed up.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.Resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    // This kind of fullscreen takes the desktop's resolution and leaves the display mode alone, so
    // Width and Height do not decide the size on screen.
    if (settings.Fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    flags |= settings.Hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;

    SDL_Window* sdlWindow =
        SDL_CreateWindow(settings.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         settings.Width, settings.Height, flags);
    if (sdlWindow == nullptr) {
        result.Error = SdlError("Could not open a window");
        spdlog::error("{}", result.Error);
        return result;
    }
    // Recorded before the context is attempted, so that a failure below still closes the window.
    window->_window = sdlWindow;

    // A steady clock, so a change of the system time cannot distort the measurement.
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
    // epoxy gives ten times the major version plus the minor one: 3.0 is 30 and passes, 2.0 is 20
    // and fails. It asks the current context, which SDL_GL_CreateContext has just made this one.
    if (epoxy_gl_version() < 30) {
        result.Error = "The GL context is older than OpenGL ES 3.0";
        spdlog::error("{}", result.Error);
        return result;
    }
    // Keeps the setting asked for, whatever the driver answers, so that TakeUpContext can ask for
    // it again. SetVSync's result is ignored because the game can run without vsync.
    window->_vsync = settings.VSync;
    window->SetVSync(settings.VSync);
    spdlog::info("Window {}x{} (drawable {}x{}), GL: {} / {}", settings.Width, settings.Height,
                 window->GetDrawableSize().x, window->GetDrawableSize().y,
                 reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                 reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    result.Value = std::move(window);
    return result;
}

// Call it before Create: SDL reads this hint when its event handling starts, and would otherwise
// install its own handlers for SIGINT and SIGTERM and turn those signals into quit events.
void Window::KeepProcessSignalHandlers() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

// Takes things down in the reverse order of Create: the context before the window it was made for,
// and video last because both rest on it. Each test skips a stage that was not reached, so this
// also serves a failed Create and a headless window.
Window::~Window() {
    CloseControllers();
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

// Returns true once the new context is in use and the replaced callback has run. False means there
// was nothing to replace or no new context could be made.
bool Window::ReplaceGlContext() {
    if (_window == nullptr || _glContext == nullptr) {
        return false;
    }
    // The new one first (it shares nothing with the old one), so that a failure keeps the game
    // drawing in the old one.
    SDL_GLContext context = SDL_GL_CreateContext(AsSdl(_window));
    if (context == nullptr) {
        spdlog::error("{}", SdlError("Could not make a new OpenGL ES 3.0 context"));
        // The failed attempt may have left no context current, so the old one is bound again
        // before drawing goes on.
        if (SDL_GL_MakeCurrent(AsSdl(_window), static_cast<SDL_GLContext>(_glContext)) != 0) {
            spdlog::error("{}", SdlError("The old GL context is gone too"));
        }
        return false;
    }
    // SDL_GL_CreateContext has already made the new context current, as TakeUpContext expects.
    TakeUpContext(context);
    return true;
}

// The callback runs with the new context current, so it can create GL objects right away. It
// replaces any earlier callback, and an empty one is allowed.
void Window::SetContextReplacedCallback(ContextCallback callback) {
    _contextReplaced = std::move(callback);
}

// The context passed in must already be current; ReplaceGlContext and KeepGlContext both see to
// that. Textures, buffers and programs of the old context are lost with it, so their ids must not
// be used again until the callback has had them rebuilt.
void Window::TakeUpContext(void* context) {
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_glContext));
    _glContext = context;
    // SDL sets the swap interval for the current context, so the new one has to be told as well.
    SetVSync(_vsync);
    spdlog::info("A new GL context took the old one's place; the GPU's objects are made again");
    if (_contextReplaced) {
        _contextReplaced();
    }
}

// There are three cases. If our context is still current, nothing happens; if SDL has made a
// different one current, that one is taken over; if none is current, the old one is bound again,
// and only when this fails is a new one created.
void Window::KeepGlContext() {
    if (_glContext == nullptr) {
        return;
    }
    SDL_GLContext current = SDL_GL_GetCurrentContext();
    if (current == _glContext) {
        return;
    }
    if (current != nullptr) {
        // A phone's SDL makes the window a new context of its own when the old one was lost.
        TakeUpContext(current);
        return;
    }
    // No current context need not mean a lost one: it may only have been unbound, and binding it
    // again keeps the GPU objects, so no callback is needed.
    if (SDL_GL_MakeCurrent(AsSdl(_window), static_cast<SDL_GLContext>(_glContext)) == 0) {
        return;
    }
    spdlog::warn("{}", SdlError("The GL context was lost"));
    ReplaceGlContext();
}

// Must run on the thread that started video, as SDL requires for reading events. The callback is
// called from inside the loop, once per translated event and in queue order.
void Window::PollEvents() {
    if (_headless) {
        return;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        std::optional<PlatformEvent> translated;
        // Done before the event is passed on, so the context has been checked, and replaced if
        // need be, by the time a listener hears of EnteredForeground.
        if (event.type == SDL_RENDER_DEVICE_RESET || event.type == SDL_APP_DIDENTERFOREGROUND) {
            KeepGlContext();
        }
        if (event.type == SDL_CONTROLLERDEVICEADDED) {
            // Ignored until StartControllers has succeeded once. After that the whole list is
            // scanned again instead of opening just the device in the event.
            if (_controllersStarted) {
                StartControllers();
            }
        } else if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
            for (auto it = _controllers.begin(); it != _controllers.end(); ++it) {
                auto* controller = static_cast<SDL_GameController*>(*it);
                // On removal SDL gives an instance id, not the device index it gives on arrival,
                // so each held controller is asked for its own id. A device that is not in the
                // list produces no PadRemoved.
                if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) ==
                    event.cdevice.which) {
                    SDL_GameControllerClose(controller);
                    // Erasing invalidates the iterator, so the loop must end here.
                    _controllers.erase(it);
                    translated = Of(PlatformEvent::Type::PadRemoved);
                    break;
                }
            }
        } else {
            translated = Translate(event);
        }
        if (!translated) {
            continue;
        }
        // The flag is set before the callback runs, and also when there is no callback.
        // Terminating counts as a quit because the system is about to end the app.
        if (translated->EventType == PlatformEvent::Type::Quit ||
            translated->EventType == PlatformEvent::Type::Terminating) {
            _quitRequested = true;
        }
        if (_eventCallback) {
            _eventCallback(*translated);
        }
    }
}

// May be called repeatedly; PollEvents does so whenever a controller is attached.
void Window::StartControllers() {
    if (_headless) {
        return;
    }
    // Another part of the program may have started this subsystem already, so it is started only
    // when it is not running.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0 &&
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        spdlog::warn("Input: game controllers are not available ({})", SDL_GetError());
        return;
    }
    _controllersStarted = true;
    // The count includes plain joysticks, which are skipped below. SDL returns a negative number
    // on failure, and then the loop does not run.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i) == SDL_FALSE) {
            continue;
        }
        SDL_GameController* controller = SDL_GameControllerOpen(i);
        // Keeps each controller in the list once, however often the scan runs, so it is announced
        // in the log only when new.
        if (controller != nullptr &&
            std::find(_controllers.begin(), _controllers.end(), controller) == _controllers.end()) {
            _controllers.push_back(controller);
            spdlog::info("Input: controller '{}' connected", SDL_GameControllerName(controller));
        }
    }
}

void Window::CloseControllers() {
    for (void* controller : _controllers) {
        SDL_GameControllerClose(static_cast<SDL_GameController*>(controller));
    }
    // Emptied so that a second call cannot close the same controllers again.
    _controllers.clear();
}

// SDL sends text events only while this is on, and on a phone turning it on also brings up the
// on-screen keyboard.
void Window::SetTextInput(bool on) {
    if (_headless || SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return;
    }
    if (on) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

// While captured, the cursor is hidden and motion keeps coming even at the edge of the screen, so
// listeners should use Motion instead of Position.
void Window::SetPointerCaptured(bool captured) {
    if (_headless || _window == nullptr || captured == _pointerCaptured) {
        return;
    }
    if (SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE) != 0) {
        spdlog::warn("{}", SdlError("Could not capture the pointer"));
        return;
    }
    // Changed only once SDL has agreed, so after a failure the same request is tried again instead
    // of being skipped as already done.
    _pointerCaptured = captured;
}

// On some platforms SDL lists a touch device only after its first use, so the answer can turn from
// false to true during a run.
bool Window::HasTouchScreen() const {
    return !_headless && SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GetNumTouchDevices() > 0;
}

bool Window::HasMouse() const {
#if defined(__ANDROID__) || defined(__APPLE__) && TARGET_OS_IPHONE
    return false;
#else
    // A desktop is assumed to have a mouse; none is looked for.
    return !_headless;
#endif
}

// Goes from the key's place to its scan code, then to the key code of the current layout, then to
// that code's name: Key::Q gives "A" on a French layout. The text is empty for keys ScancodeOf
// does not cover, when headless and while video is not running.
std::string Window::PrintedOn(Key key) const {
    const SDL_Scancode code = ScancodeOf(key);
    if (_headless || code == SDL_SCANCODE_UNKNOWN || SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return {};
    }
    const char* name = SDL_GetKeyName(SDL_GetKeyFromScancode(code));
    return name != nullptr ? std::string(name) : std::string();
}

// The rate is a fraction: 60 Hz is {60, 1}. {0, 1} means unknown, which includes a display for
// which SDL reports a rate of 0, so check before dividing by it.
RefreshRate Window::CurrentRefreshRate() const {
    SDL_DisplayMode mode{};
    if (!_headless && SDL_WasInit(SDL_INIT_VIDEO) != 0 &&
        SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0) {
        return {static_cast<std::uint32_t>(mode.refresh_rate), 1};
    }
    return {0, 1};
}

void Window::SetEventCallback(EventCallback callback) {
    _eventCallback = std::move(callback);
}

// With vsync on, the swap may wait for the display and so pace the loop.
void Window::Present() {
    if (_window != nullptr) {
        SDL_GL_SwapWindow(AsSdl(_window));
    }
}

// Expects width * height * 4 bytes with no padding between rows: a 32 by 32 icon takes 4096. A
// missing icon does no harm to the game, so failure is only logged as information.
void Window::SetIcon(const unsigned char* rgba, int width, int height) {
    if (_window == nullptr || rgba == nullptr || width <= 0 || height <= 0) {
        return;
    }
    // SDL copies the pixels into the window's icon; the surface only borrows these for the call.
    std::vector<unsigned char> pixels(rgba, rgba + static_cast<size_t>(width) * height * 4);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        spdlog::info("{}", SdlError("The window's icon cannot be set"));
        return;
    }
    SDL_SetWindowIcon(AsSdl(_window), surface);
    SDL_FreeSurface(surface);
}

// Without a window only the wish is stored. With one, _fullscreen changes only after SDL has
// switched, so a failed switch leaves it at the mode still in use.
void Window::SetFullscreen(bool fullscreen) {
    if (_window == nullptr) {
        _fullscreen = fullscreen;
        return;
    }
    if (SDL_SetWindowFullscreen(AsSdl(_window), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) !=
        0) {
        spdlog::warn("{}", SdlError("Could not change fullscreen mode"));
        return;
    }
    _fullscreen = fullscreen;
}

// Returns whether SDL accepted the setting for the current context; without a context it is false.
bool Window::SetVSync(bool enabled) {
    if (_glContext == nullptr) {
        return false;
    }
    if (SDL_GL_SetSwapInterval(enabled ? 1 : 0) != 0) {
        // Turning it off is a wish (benchmarks), turning it on matters for battery and tearing.
        if (enabled) {
            // Frames are paced by the game's own clock then: nothing the player must act on.
            spdlog::info("{}", SdlError("Could not turn vsync on"));
        } else {
            spdlog::debug("{}", SdlError("Could not turn vsync off"));
        }
        return false;
    }
    return true;
}

// The size in window units, the same units as mouse positions.
glm::ivec2 Window::GetWindowSize() const {
    if (_window == nullptr) {
        return _headlessSize;
    }
    glm::ivec2 size;
    SDL_GetWindowSize(AsSdl(_window), &size.x, &size.y);
    return size;
}

// The size in pixels, which is what a GL viewport needs.
glm::ivec2 Window::GetDrawableSize() const {
    if (_window == nullptr) {
        return _headlessSize;
    }
    glm::ivec2 size;
    SDL_GL_GetDrawableSize(AsSdl(_window), &size.x, &size.y);
    return size;
}

// Pixels per window unit, taken from the widths: 1600 pixels over 800 units gives 2. A width of 0
// gives 1 instead of a division by zero, and a headless window gives 1 because both its sizes are
// the same.
float Window::GetPixelScale() const {
    const glm::ivec2 window = GetWindowSize();
    return window.x > 0 ? static_cast<float>(GetDrawableSize().x) / static_cast<float>(window.x)
                        : 1.0f;
}

}  // namespace Engine
