#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/IFrameSystem.h"
#include "engine/input/PlatformEvent.h"
#include "engine/input/RefreshRate.h"
#include "engine/input/Touch.h"

namespace Engine {

/// The frame's touches, the movement and look axes of keys and controllers, and the screen.
///
/// Raw input arrives between frames, from the window's event callback (HandleEvent) or from
/// tests and scripts (InjectTouch); it is queued and applied in the next OnInput, so every
/// component of a frame sees the same touches. A finger that lands and moves or lifts between
/// two frames is still seen for one frame as `Began` (where it landed) and for the next as
/// `Moved` (with the whole movement as its delta) or `Ended`.
///
/// Focus: the window's focus loss and gain and the app's background and foreground events reach
/// the world as one application-focus change (World::SetApplicationFocus).
///
/// Sources: finger events (normalised positions, scaled to the screen's pixels); the left
/// mouse button as one touch (kInputMouseTouchId; mouse events the platform makes up from
/// touches are ignored, so no finger counts twice); the movement keys (W/A/S/D unless the game
/// sets others, SetMovementKeys), the arrow keys and a controller's left stick for the movement
/// axes; a controller's right stick drags a made-up touch
/// (kInputLookStickTouchId) across the right half of the screen, so it looks around as a finger
/// would.
///
/// Keys: each press (not the platform's repeats) is seen in one frame, WasKeyPressed, by where
/// the key sits (KeyCode), so W, A, S, D and E, F are the same keys on every layout.
///
/// Key capture (choosing a key for an action): from CaptureNextKey on, the next key that goes
/// down is kept for the game (CapturedKey) and nobody else sees it: no press, no held key, no
/// movement, no widget focus. A controller's button ends the wait as Key::Back (it has no keys to
/// choose).
///
/// Pointer capture (mouse-look): while the game holds the pointer captured, the mouse is no
/// touch: its motion is summed per frame (PointerMotion) and a left click is a press of its own
/// (WasCapturedClick). The app carries the wish over to the window (SetPointerCaptureHandler).
class InputSystem final : public IFrameSystem {
public:
    InputSystem();
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    /// Takes one event of the platform; the app calls it from Window::SetEventCallback.
    void HandleEvent(const PlatformEvent& event);

    /// Queues a touch change as if a finger did it: `Began` puts a finger down at `position`
    /// (pixels, y up), `Moved` moves it, `Ended` / `Canceled` lifts it. Changes to an id that is
    /// not down (or `Began` for one that is) are ignored with a warning.
    void InjectTouch(int fingerId, TouchPhase phase, const glm::vec2& position);
    /// Queues a change of the application's focus, as the window losing or regaining it (or the
    /// app going to the background and back) does; the next OnInput hands it to the world.
    void InjectFocus(bool hasFocus) { _pendingFocus.push_back(hasFocus); }
    /// Holds the movement axes at (horizontal, vertical), each limited to -1..1, ahead of keys
    /// and sticks, until cleared. Scripts and tests use it for the movement joystick.
    void SetJoystickOverride(float horizontal, float vertical);
    /// Queues a key going down or up as the keyboard would (scripts, tests).
    void InjectKey(Key key, bool down);
    /// Queues a controller's button going down or up, or the controller going away (scripts,
    /// tests), as the window would.
    void InjectPadButton(PadButton button, bool down);
    void InjectPadRemoved();
    /// Sets a stick axis as the window would: -1..1, y growing downwards.
    void InjectPadAxis(PadAxis axis, float value);
    void ClearJoystickOverride();
    bool HasJoystickOverride() const { return _joystickOverride.has_value(); }

    /// Screen size in pixels (drawable) and in window units (what the mouse reports). Set by the
    /// app when the window opens; the window's size events update it too.
    void SetScreenSize(const glm::ivec2& pixels, const glm::ivec2& windowUnits);
    void SetScreenSize(const glm::ivec2& pixels) { SetScreenSize(pixels, pixels); }
    glm::ivec2 ScreenSize() const { return _screenPixels; }
    glm::ivec2 ScreenWindowUnits() const { return _screenUnits; }
    /// The display's refresh rate as the source set by the app reports it (0/1 when there is
    /// none or it does not know, as under Xvfb), unless one was set with SetRefreshRateOverride.
    RefreshRate CurrentRefreshRate() const;
    void SetRefreshRateOverride(std::optional<RefreshRate> rate) { _refreshOverride = rate; }
    void SetRefreshRateSource(std::function<RefreshRate()> source) {
        _refreshSource = std::move(source);
    }

    /// What the keyboard's layout prints on `key` (see Window::PrintedOn); empty when unknown.
    std::string PrintedOn(Key key) const { return _printedOn ? _printedOn(key) : std::string(); }
    void SetKeyLabelSource(std::function<std::string(Key)> source) {
        _printedOn = std::move(source);
    }

    /// The current frame's touches, in the order their fingers landed.
    const std::vector<Touch>& Touches() const { return _touches; }
    int TouchCount() const { return static_cast<int>(_touches.size()); }
    /// The touch at `index` in Touches(); an empty touch when out of range.
    Touch GetTouch(int index) const;
    /// The touch with that id in the current frame, or nullptr.
    const Touch* FindTouch(int fingerId) const;

    /// Movement deflection from the override, else keys and left stick (their sum, limited to a
    /// length of 1). (0, 0) at rest; +x right, +y forward.
    glm::vec2 MovementAxes() const;
    /// The right stick's deflection, +x right, +y up, dead zone removed.
    glm::vec2 LookAxes() const { return _rightStick; }

    /// The keys that walk, by where they sit (the arrow keys walk as well, whatever these are).
    struct MovementKeys {
        Key Left = Key::A;
        Key Right = Key::D;
        Key Back = Key::S;
        Key Forward = Key::W;
        bool operator==(const MovementKeys&) const = default;
    };
    /// Held keys that no longer walk stop walking at once.
    void SetMovementKeys(const MovementKeys& keys);
    const MovementKeys& GetMovementKeys() const { return _movementKeys; }

    /// Starts waiting for a key (see the class comment); a capture already ended is forgotten.
    void CaptureNextKey();
    /// Stops waiting, or forgets the key caught.
    void StopKeyCapture();
    /// True from CaptureNextKey until StopKeyCapture, also once a key has been caught.
    bool IsCapturingKey() const { return _keyCapture != KeyCapture::Idle; }
    /// The key caught, once one went down (Key::Back for a controller's button).
    std::optional<Key> CapturedKey() const { return _capturedKey; }

    /// True in the frame after `key` went down (once per press; held keys do not repeat).
    bool WasKeyPressed(Key key) const;
    /// True while `key` is held.
    bool IsKeyDown(Key key) const;
    /// Forgets this frame's press of `key`, so later readers of the frame do not see it again
    /// (a screen that took Esc for itself).
    void ConsumeKeyPress(Key key);

    /// True in the frame after the controller's `button` went down (once per press).
    bool WasPadPressed(PadButton button) const;
    bool IsPadDown(PadButton button) const;
    void ConsumePadPress(PadButton button);
    /// True in the frame after a controller went away.
    bool WasPadRemoved() const { return _padRemoved; }
    /// The left stick pushed past most of its travel this frame, from near rest: (-1, 0) left,
    /// (1, 0) right, (0, 1) up, (0, -1) down; (0, 0) in every other frame. A stick held over
    /// stays one push, as a held key is one press.
    glm::ivec2 StickPush() const { return _stickPush; }

    /// Asks for the pointer to be captured (true) or let go; a mouse touch in progress ends.
    void SetPointerCaptured(bool captured);
    bool IsPointerCaptured() const { return _pointerCaptured; }
    /// Called with every change of the wish, to carry it to the window.
    void SetPointerCaptureHandler(std::function<void(bool)> handler) {
        _pointerCaptureHandler = std::move(handler);
    }
    /// Pixels the captured pointer moved since the previous frame, +x right, +y up; zero while
    /// it is not captured.
    glm::vec2 PointerMotion() const { return _pointerMotion; }
    /// True in the frame after a left click of the captured pointer.
    bool WasCapturedClick() const { return _capturedClick; }

    /// What the machine has, as the app finds it: a mouse, a touch screen. Headless: neither.
    void SetDevices(bool hasMouse, bool hasTouchScreen) {
        _hasMouse = hasMouse;
        _hasTouchScreen = hasTouchScreen;
    }
    bool HasMouse() const { return _hasMouse; }
    bool HasTouchScreen() const { return _hasTouchScreen; }

    /// How far the right stick at full deflection drags its touch in a second, in widths of the
    /// screen: looking follows the share of the width dragged, so the stick turns the view
    /// alike on every screen.
    void SetLookStickSpeed(float screenWidthsPerSecond) {
        _lookStickWidthsPerSecond = screenWidthsPerSecond;
    }

    void OnInput() override;

private:
    struct Pending {
        int fingerId;
        TouchPhase phase;
        glm::vec2 position;
    };
    struct TouchRecord {
        Touch touch;
        double lastChange = 0.0;
        bool changedThisFrame = false;
    };

    void QueueFinger(std::int64_t platformFinger, TouchPhase phase, const glm::vec2& normalized);
    int AssignFingerId(std::int64_t platformFinger);
    bool Apply(const Pending& change, double now);
    void UpdateLookStick(double now, float frameSeconds);
    void UpdateKeyAxes();
    void UpdateStickPush();
    glm::vec2 MouseToPixels(const glm::ivec2& windowUnits) const;

    std::vector<Pending> _pending;
    std::vector<bool> _pendingFocus;
    std::vector<TouchRecord> _records;
    std::vector<Touch> _touches;
    std::vector<std::pair<std::int64_t, int>> _platformFingers;  // platform's finger id -> ours
    bool _mouseDown = false;
    glm::ivec2 _lastMousePosition{0, 0};

    std::vector<Key> _pendingPresses;
    std::vector<Key> _pressed;
    std::vector<Key> _held;
    std::vector<PadButton> _pendingPadPresses;
    std::vector<PadButton> _padPressed;
    std::vector<PadButton> _padHeld;
    bool _pendingPadRemoved = false;
    bool _padRemoved = false;
    glm::ivec2 _stickDirection{0, 0};
    glm::ivec2 _stickPush{0, 0};

    bool _pointerCaptured = false;
    std::function<void(bool)> _pointerCaptureHandler;
    glm::ivec2 _pendingPointerMotion{0, 0};
    glm::vec2 _pointerMotion{0.0f};
    bool _pendingCapturedClick = false;
    bool _capturedClick = false;
    bool _hasMouse = false;
    bool _hasTouchScreen = false;

    enum class KeyCapture { Idle, Waiting, Caught };
    KeyCapture _keyCapture = KeyCapture::Idle;
    std::optional<Key> _capturedKey;

    MovementKeys _movementKeys;
    glm::vec2 _keyAxes{0.0f};
    glm::vec2 _rawLeft{0.0f};
    glm::vec2 _rawRight{0.0f};
    glm::vec2 _leftStick{0.0f};
    glm::vec2 _rightStick{0.0f};
    std::optional<glm::vec2> _joystickOverride;
    float _lookStickWidthsPerSecond = 0.7f;
    bool _lookTouchDown = false;
    glm::vec2 _lookTouchPosition{0.0f};
    double _previousInputTime = -1.0;

    glm::ivec2 _screenPixels{1280, 720};
    glm::ivec2 _screenUnits{1280, 720};
    std::optional<RefreshRate> _refreshOverride;
    std::function<RefreshRate()> _refreshSource;
    std::function<std::string(Key)> _printedOn;
};

}  // namespace Engine
