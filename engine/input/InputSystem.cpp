/*
 * Turns platform events and injected input into one consistent picture per frame. HandleEvent
 * changes held keys, held buttons and stick values at once, but queues touch changes, presses,
 * focus changes and captured-pointer motion until OnInput. OnInput then publishes those queues,
 * runs the touch changes through Apply onto the persistent _records, lets the right stick drive
 * its own touch, and last copies the records into _touches, which game code reads. Positions are
 * in pixels with y growing upwards, so platform coordinates are flipped on the way in. Injected
 * keys, buttons and axes go through HandleEvent and so obey the same rules.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <spdlog/spdlog.h>
#include <glm/common.hpp>

#include "engine/core/Clock.h"
#include "engine/core/World.h"

namespace Engine {
namespace {

// Share of the stick's travel, measured as a radius over both axes, that counts as rest.
constexpr float kStickDeadZone = 0.2f;

bool IsEnd(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

// Radial dead zone, rescaled so that the stick still reaches 1 at its rim.
glm::vec2 ShapeStick(glm::vec2 raw) {
    // With the dead zone at 0.2, a raw length of 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5 in the same
    // direction. The early return also keeps the later division by length away from zero.
    const float length = std::sqrt(raw.x * raw.x + raw.y * raw.y);
    if (length <= kStickDeadZone) {
        return {0.0f, 0.0f};
    }
    const float scaled = std::min(1.0f, (length - kStickDeadZone) / (1.0f - kStickDeadZone));
    return raw * (scaled / length);
}

// Shortens only vectors longer than 1: (1, 1) becomes about (0.71, 0.71), while a half-pushed
// (0.5, 0) stays as it is.
glm::vec2 LimitLength(glm::vec2 v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    return length > 1.0f ? v / length : v;
}

}  // namespace

InputSystem::InputSystem() = default;
InputSystem::~InputSystem() = default;

// Runs between frames, possibly many times. Touch changes keep their order of arrival in _pending,
// which Apply relies on to replay them.
void InputSystem::HandleEvent(const PlatformEvent& event) {
    using Type = PlatformEvent::Type;
    switch (event.EventType) {
        case Type::FingerDown:
            QueueFinger(event.Finger, TouchPhase::Began, event.Normalized);
            break;
        case Type::FingerMotion:
            QueueFinger(event.Finger, TouchPhase::Moved, event.Normalized);
            break;
        case Type::FingerUp:
            QueueFinger(event.Finger, TouchPhase::Ended, event.Normalized);
            break;
        case Type::MouseButtonDown:
            // A captured pointer makes no touch, so the click is only flagged here and _mouseDown
            // stays false; the matching button-up then finds nothing to end.
            if (!event.FromTouch && event.Button == MouseButton::Left && _pointerCaptured) {
                _pendingCapturedClick = true;
            } else if (!event.FromTouch && event.Button == MouseButton::Left && !_mouseDown) {
                _mouseDown = true;
                _pending.push_back(
                    {kInputMouseTouchId, TouchPhase::Began, MouseToPixels(event.Position)});
            }
            break;
        case Type::MouseMotion:
            if (!event.FromTouch) {
                // Remembered even with no button down or while captured, because
                // SetPointerCaptured needs a position at which to end a mouse touch and has no
                // event to take it from.
                _lastMousePosition = event.Position;
            }
            if (!event.FromTouch && _pointerCaptured) {
                // Summed, not overwritten: several motion events may arrive before the next
                // OnInput reads the total.
                _pendingPointerMotion += event.Motion;
            } else if (!event.FromTouch && _mouseDown) {
                _pending.push_back(
                    {kInputMouseTouchId, TouchPhase::Moved, MouseToPixels(event.Position)});
            }
            break;
        case Type::MouseButtonUp:
            if (!event.FromTouch && event.Button == MouseButton::Left && _mouseDown) {
                _mouseDown = false;
                _pending.push_back(
                    {kInputMouseTouchId, TouchPhase::Ended, MouseToPixels(event.Position)});
            }
            break;
        case Type::KeyDown:
        case Type::KeyUp: {
            if (event.Repeat) {
                break;
            }
            const bool down = event.EventType == Type::KeyDown;
            // Caught before the key reaches _held, so its later release finds no entry and changes
            // nothing. Only key-down events are caught: keys already held when the wait began can
            // still be released normally.
            if (down && _keyCapture == KeyCapture::Waiting) {
                _keyCapture = KeyCapture::Caught;
                _capturedKey = event.KeyCode;
                break;  // the chosen key does nothing else
            }
            // _held contains a key at most once, so a second down without an up adds no press. The
            // press is queued separately, so a key tapped and released between two frames still
            // shows in WasKeyPressed although IsKeyDown is already false.
            const auto held = std::find(_held.begin(), _held.end(), event.KeyCode);
            if (down && held == _held.end()) {
                _held.push_back(event.KeyCode);
                _pendingPresses.push_back(event.KeyCode);
            } else if (!down && held != _held.end()) {
                _held.erase(held);
            }
            UpdateKeyAxes();
            break;
        }
        case Type::PadRemoved:
            // The raw values are cleared along with the shaped ones; otherwise the next axis event
            // would reshape a stick from the old other coordinate, and UpdateStickPush, which
            // reads _rawLeft, would not see it at rest.
            _leftStick = _rightStick = _rawLeft = _rawRight = {0.0f, 0.0f};
            _padHeld.clear();
            _pendingPadRemoved = true;
            break;
        case Type::PadButtonDown:
        case Type::PadButtonUp: {
            const bool down = event.EventType == Type::PadButtonDown;
            if (down && _keyCapture == KeyCapture::Waiting) {
                _keyCapture = KeyCapture::Caught;
                _capturedKey = Key::Back;  // a controller has no keys to choose: it backs out
                break;
            }
            // Same bookkeeping as for keys: one entry per held button and one queued press per
            // change from up to down.
            const auto held = std::find(_padHeld.begin(), _padHeld.end(), event.PadKey);
            if (down && held == _padHeld.end()) {
                _padHeld.push_back(event.PadKey);
                _pendingPadPresses.push_back(event.PadKey);
            } else if (!down && held != _padHeld.end()) {
                _padHeld.erase(held);
            }
            break;
        }
        case Type::PadAxisMotion:
            // Stick y grows downwards on the platform; ours grows forwards / upwards.
            switch (event.Axis) {
                case PadAxis::LeftX:
                    _rawLeft.x = event.Value;
                    break;
                case PadAxis::LeftY:
                    _rawLeft.y = -event.Value;
                    break;
                case PadAxis::RightX:
                    _rawRight.x = event.Value;
                    break;
                case PadAxis::RightY:
                    _rawRight.y = -event.Value;
                    break;
                case PadAxis::Other:
                    break;
            }
            // An axis event carries a single coordinate, while the dead zone depends on the length
            // of both. The raw pair is therefore kept and the shaped stick recomputed from it each
            // time.
            _leftStick = ShapeStick(_rawLeft);
            _rightStick = ShapeStick(_rawRight);
            break;
        // Losing focus and going to the background may both be reported for one switch. Both are
        // queued as they come; the world ignores being told a state it already has.
        case Type::FocusLost:
        case Type::EnteringBackground:
            InjectFocus(false);
            break;
        case Type::FocusGained:
        case Type::EnteredForeground:
            InjectFocus(true);
            break;
        case Type::WindowSize:
            SetScreenSize(event.Pixels, event.WindowUnits);
            break;
        case Type::Quit:
        case Type::Text:
        case Type::Terminating:
        case Type::LowMemory:
            break;
    }
}

// Goes through HandleEvent, so an injected key can be caught by a key capture and a repeated down
// without an up counts as one press.
void InputSystem::InjectKey(Key key, bool down) {
    PlatformEvent event;
    event.EventType = down ? PlatformEvent::Type::KeyDown : PlatformEvent::Type::KeyUp;
    event.KeyCode = key;
    event.Symbol = key;
    HandleEvent(event);
}

void InputSystem::InjectPadButton(PadButton button, bool down) {
    PlatformEvent event;
    event.EventType = down ? PlatformEvent::Type::PadButtonDown : PlatformEvent::Type::PadButtonUp;
    event.PadKey = button;
    HandleEvent(event);
}

void InputSystem::InjectPadRemoved() {
    PlatformEvent event;
    event.EventType = PlatformEvent::Type::PadRemoved;
    HandleEvent(event);
}

// The value uses the platform's sign: 1 on LeftY ends up as -1 in _rawLeft.y, which means
// backwards.
void InputSystem::InjectPadAxis(PadAxis axis, float value) {
    PlatformEvent event;
    event.EventType = PlatformEvent::Type::PadAxisMotion;
    event.Axis = axis;
    event.Value = std::clamp(value, -1.0f, 1.0f);
    HandleEvent(event);
}

// Touches only this frame's list. The key stays in _held, so IsKeyDown and the movement axes still
// see it.
void InputSystem::ConsumeKeyPress(Key key) {
    std::erase(_pressed, key);
}

bool InputSystem::WasPadPressed(PadButton button) const {
    return std::find(_padPressed.begin(), _padPressed.end(), button) != _padPressed.end();
}

bool InputSystem::IsPadDown(PadButton button) const {
    return std::find(_padHeld.begin(), _padHeld.end(), button) != _padHeld.end();
}

void InputSystem::ConsumePadPress(PadButton button) {
    std::erase(_padPressed, button);
}

bool InputSystem::WasKeyPressed(Key key) const {
    return std::find(_pressed.begin(), _pressed.end(), key) != _pressed.end();
}

bool InputSystem::IsKeyDown(Key key) const {
    return std::find(_held.begin(), _held.end(), key) != _held.end();
}

void InputSystem::SetPointerCaptured(bool captured) {
    // Asking again for the current state must not drop motion already summed or call the handler a
    // second time.
    if (captured == _pointerCaptured) {
        return;
    }
    _pointerCaptured = captured;
    // From here on mouse events no longer reach the touch, so its end has to be queued now or it
    // would stay down for good. Clearing _mouseDown makes the real button-up a no-op.
    if (captured && _mouseDown) {
        _mouseDown = false;
        _pending.push_back(
            {kInputMouseTouchId, TouchPhase::Ended, MouseToPixels(_lastMousePosition)});
    }
    // Motion and clicks gathered under the old mode must not show up in the first frame of the new
    // one.
    _pendingPointerMotion = {0, 0};
    _pendingCapturedClick = false;
    if (_pointerCaptureHandler) {
        _pointerCaptureHandler(captured);
    }
}

void InputSystem::InjectTouch(int fingerId, TouchPhase phase, const glm::vec2& position) {
    _pending.push_back({fingerId, phase, position});
}

void InputSystem::SetJoystickOverride(float horizontal, float vertical) {
    // Each axis is limited on its own and MovementAxes returns the pair unchanged, so an override
    // of (1, 1) keeps its length of about 1.41, unlike keys and stick.
    _joystickOverride =
        glm::vec2(std::clamp(horizontal, -1.0f, 1.0f), std::clamp(vertical, -1.0f, 1.0f));
}

void InputSystem::ClearJoystickOverride() {
    _joystickOverride.reset();
}

void InputSystem::SetScreenSize(const glm::ivec2& pixels, const glm::ivec2& windowUnits) {
    // At least 1 in each direction, because OnInput and MouseToPixels divide by the window units.
    _screenPixels = glm::max(pixels, glm::ivec2(1));
    _screenUnits = glm::max(windowUnits, glm::ivec2(1));
}

RefreshRate InputSystem::CurrentRefreshRate() const {
    if (_refreshOverride) {
        return *_refreshOverride;
    }
    return _refreshSource ? _refreshSource() : RefreshRate{0, 1};
}

Touch InputSystem::GetTouch(int index) const {
    if (index < 0 || index >= TouchCount()) {
        // The empty touch is marked Canceled so that a caller checking the phase does not take it
        // for a finger that is down.
        Touch empty;
        empty.Phase = TouchPhase::Canceled;
        return empty;
    }
    return _touches[static_cast<size_t>(index)];
}

// The pointer refers into _touches, which the next OnInput clears and refills; don't keep it
// beyond the frame.
const Touch* InputSystem::FindTouch(int fingerId) const {
    for (const Touch& touch : _touches) {
        if (touch.FingerId == fingerId) {
            return &touch;
        }
    }
    return nullptr;
}

glm::vec2 InputSystem::MovementAxes() const {
    if (_joystickOverride) {
        return *_joystickOverride;
    }
    // Keys and stick add up before the limit: the right key (1, 0) plus a stick at (0.5, 0) gives
    // 1.5, cut back to 1.
    return LimitLength(_keyAxes + _leftStick);
}

// The order matters: publish what was queued, age the touch records, apply the queued changes,
// move the look touch, and only then copy the records into _touches.
void InputSystem::OnInput() {
    const double now = Time::UnscaledTime();
    // _previousInputTime starts at -1, so the first call has a frame time of 0 and not a jump from
    // an unset time.
    const float frameSeconds =
        _previousInputTime < 0.0 ? 0.0f : static_cast<float>(now - _previousInputTime);
    _previousInputTime = now;

    if (World* world = World::Current(); world != nullptr) {
        // Delivered in order of arrival, so a loss and regain between two frames both reach the
        // world. Without a current world the queue is dropped.
        for (const bool hasFocus : _pendingFocus) {
            world->SetApplicationFocus(hasFocus);
        }
    }
    _pendingFocus.clear();

    // Replaces the previous frame's presses, which is what limits a press to one frame. The clear
    // afterwards is needed because a moved-from vector has no guaranteed content.
    _pressed = std::move(_pendingPresses);
    _pendingPresses.clear();
    _padPressed = std::move(_pendingPadPresses);
    _pendingPadPresses.clear();
    _padRemoved = std::exchange(_pendingPadRemoved, false);
    UpdateStickPush();
    // Mouse motion comes in window units. On a screen with 2 pixels per unit, a motion of (3, 4)
    // becomes (6, -8), as y is flipped to grow upwards.
    const glm::vec2 pixelsPerUnit = glm::vec2(_screenPixels) / glm::vec2(_screenUnits);
    _pointerMotion = glm::vec2(static_cast<float>(_pendingPointerMotion.x) * pixelsPerUnit.x,
                               -static_cast<float>(_pendingPointerMotion.y) * pixelsPerUnit.y);
    _pendingPointerMotion = {0, 0};
    _capturedClick = std::exchange(_pendingCapturedClick, false);

    // Touches that ended last frame leave; the rest start the frame unchanged.
    std::erase_if(_records, [](const TouchRecord& record) { return IsEnd(record.touch.Phase); });
    for (TouchRecord& record : _records) {
        record.touch.Phase = TouchPhase::Stationary;
        record.touch.DeltaPosition = {0.0f, 0.0f};
        record.changedThisFrame = false;
    }

    // A finger that landed and lifted between two frames keeps its lift for the next frame, so
    // that each phase is seen once; later changes of that finger wait with it.
    std::vector<Pending> later;
    // Ids with a change put off in this pass. Once one change waits, the later ones of that id
    // must too, or a lift could overtake the landing before it. A landing, move and lift in one
    // gap give Began in this frame, then Ended with the whole movement as its delta in the next.
    std::vector<int> waiting;
    for (const Pending& change : _pending) {
        const bool mustWait =
            std::find(waiting.begin(), waiting.end(), change.fingerId) != waiting.end();
        if (mustWait || !Apply(change, now)) {
            later.push_back(change);
            if (!mustWait) {
                waiting.push_back(change.fingerId);
            }
        }
    }
    _pending = std::move(later);

    // Has to come after the reset of the records and before the copy below, or the stick's drag
    // would be wiped or seen a frame late.
    UpdateLookStick(now, frameSeconds);

    _touches.clear();
    for (TouchRecord& record : _records) {
        if (!record.changedThisFrame) {
            // For a resting touch this keeps growing from its last change; for a changed one Apply
            // or UpdateLookStick has already settled the value.
            record.touch.DeltaTime = static_cast<float>(now - record.lastChange);
        }
        _touches.push_back(record.touch);
    }
}

// Returns false only when the change must be kept for the next frame. True means it is dealt with,
// which includes changes ignored with a warning, so those are not retried.
bool InputSystem::Apply(const Pending& change, double now) {
    auto it = std::find_if(_records.begin(), _records.end(), [&](const TouchRecord& record) {
        return record.touch.FingerId == change.fingerId;
    });
    if (change.phase == TouchPhase::Began) {
        if (it != _records.end()) {
            if (IsEnd(it->touch.Phase)) {
                return false;  // lifted this frame: lands again next frame
            }
            spdlog::warn("Input: touch {} is already down; ignoring a second press",
                         change.fingerId);
            return true;
        }
        TouchRecord record;
        record.touch.FingerId = change.fingerId;
        record.touch.Position = change.position;
        record.touch.Phase = TouchPhase::Began;
        record.lastChange = now;
        record.changedThisFrame = true;
        _records.push_back(record);
        return true;
    }
    if (it == _records.end() || IsEnd(it->touch.Phase)) {
        spdlog::warn("Input: touch {} is not down; ignoring its {}", change.fingerId,
                     change.phase == TouchPhase::Moved ? "move" : "release");
        return true;
    }
    Touch& touch = it->touch;
    if (touch.Phase == TouchPhase::Began && it->changedThisFrame) {
        return false;  // landing this frame: its move or lift is seen in the next one
    }
    if (change.phase == TouchPhase::Moved && change.position == touch.Position &&
        touch.Phase == TouchPhase::Stationary) {
        return true;  // a report without movement is no change
    }
    // Moves within one frame add up: from x = 100 to 110 and then to 125 gives a delta of 25. The
    // position is always the latest one.
    touch.DeltaPosition += change.position - touch.Position;
    touch.Position = change.position;
    touch.Phase = change.phase;
    // Time is taken at the first change of the frame only; a second one would measure from the
    // same now and overwrite DeltaTime with 0.
    if (!it->changedThisFrame) {
        touch.DeltaTime = static_cast<float>(now - it->lastChange);
        it->lastChange = now;
        it->changedThisFrame = true;
    }
    return true;
}

void InputSystem::UpdateLookStick(double now, float frameSeconds) {
    const bool deflected = _rightStick != glm::vec2(0.0f);
    const glm::vec2 screen(_screenPixels);
    const float pixelsPerSecond = _lookStickWidthsPerSecond * screen.x;
    if (deflected && !_lookTouchDown) {
        _lookTouchDown = true;
        _lookTouchPosition = {screen.x * 0.75f, screen.y * 0.5f};
        Apply({kInputLookStickTouchId, TouchPhase::Began, _lookTouchPosition}, now);
    } else if (deflected) {
        glm::vec2 next = _lookTouchPosition + _rightStick * (pixelsPerSecond * frameSeconds);
        // Stay over the right half: the drag is what counts, not where it is.
        if (next.x <= screen.x * 0.5f + 1.0f || next.x >= screen.x || next.y <= 0.0f ||
            next.y >= screen.y) {
            next = {screen.x * 0.75f, screen.y * 0.5f};
            // The start is moved back along with the jump, so the difference below is still the
            // stick's distance. At 1270 with a step of 17.92 the target would pass 1280, so the
            // touch goes to 960 and the start to 942.08: the delta stays 17.92.
            _lookTouchPosition = next - _rightStick * (pixelsPerSecond * frameSeconds);
        }
        auto it = std::find_if(_records.begin(), _records.end(), [](const TouchRecord& r) {
            return r.touch.FingerId == kInputLookStickTouchId;
        });
        if (it != _records.end()) {
            // Reported as a drag of exactly the stick's distance.
            it->touch.DeltaPosition = next - _lookTouchPosition;
            it->touch.Position = next;
            it->touch.Phase = TouchPhase::Moved;
            it->touch.DeltaTime = static_cast<float>(now - it->lastChange);
            it->lastChange = now;
            it->changedThisFrame = true;
        }
        _lookTouchPosition = next;
    } else if (_lookTouchDown) {
        _lookTouchDown = false;
        // The record already sits at this position, so the lift adds no movement.
        Apply({kInputLookStickTouchId, TouchPhase::Ended, _lookTouchPosition}, now);
    }
}

void InputSystem::UpdateStickPush() {
    // Past 0.6 of its travel the stick points somewhere; back under 0.3 it rests again, so a
    // stick trembling at the threshold is not a row of pushes.
    constexpr float kPushed = 0.6f, kRested = 0.3f;
    // Read raw, so the thresholds apply to the physical travel and not to the values rescaled by
    // ShapeStick.
    const glm::vec2 stick = _rawLeft;
    _stickPush = {0, 0};
    if (std::abs(stick.x) < kRested && std::abs(stick.y) < kRested) {
        _stickDirection = {0, 0};
        return;
    }
    // A direction is still held, so nothing new is reported until both axes are back under the
    // rest threshold, even if the stick swings to the other side.
    if (_stickDirection != glm::ivec2(0, 0)) {
        return;
    }
    // The longer axis wins and a tie goes to the horizontal: (0.7, 0.65) is a push to the right.
    // Between the two thresholds neither branch applies and the push stays (0, 0).
    if (std::abs(stick.x) >= kPushed && std::abs(stick.x) >= std::abs(stick.y)) {
        _stickDirection = {stick.x > 0.0f ? 1 : -1, 0};
    } else if (std::abs(stick.y) >= kPushed) {
        _stickDirection = {0, stick.y > 0.0f ? 1 : -1};
    }
    _stickPush = _stickDirection;
}

void InputSystem::SetMovementKeys(const MovementKeys& keys) {
    _movementKeys = keys;
    UpdateKeyAxes();
}

void InputSystem::CaptureNextKey() {
    // Also discards a key caught earlier, so CapturedKey is empty until a new one goes down.
    _keyCapture = KeyCapture::Waiting;
    _capturedKey.reset();
}

void InputSystem::StopKeyCapture() {
    _keyCapture = KeyCapture::Idle;
    _capturedKey.reset();
}

void InputSystem::UpdateKeyAxes() {
    // The bound key and its arrow count as one: holding both still gives 1, and opposite
    // directions cancel to 0.
    const auto held = [this](Key bound, Key arrow) {
        const bool down = std::find(_held.begin(), _held.end(), bound) != _held.end() ||
                          std::find(_held.begin(), _held.end(), arrow) != _held.end();
        return down ? 1.0f : 0.0f;
    };
    _keyAxes = {held(_movementKeys.Right, Key::Right) - held(_movementKeys.Left, Key::Left),
                held(_movementKeys.Forward, Key::Up) - held(_movementKeys.Back, Key::Down)};
}

void InputSystem::QueueFinger(std::int64_t platformFinger, TouchPhase phase,
                              const glm::vec2& normalized) {
    int id = -1;
    if (phase == TouchPhase::Began) {
        id = AssignFingerId(platformFinger);
    } else {
        auto it = std::find_if(_platformFingers.begin(), _platformFingers.end(),
                               [&](const auto& entry) { return entry.first == platformFinger; });
        // A move or lift of a finger whose landing was not recorded has no id to go with and is
        // dropped.
        if (it == _platformFingers.end()) {
            return;
        }
        id = it->second;
        if (IsEnd(phase)) {
            // The platform's id is released at the lift, so the same number may later stand for a
            // new finger. The local id stays in the queued change.
            _platformFingers.erase(it);
        }
    }
    // The platform's y runs downwards from the top: (0.25, 0.25) on 1280 x 720 becomes (320, 540).
    const glm::vec2 pixels(normalized.x * static_cast<float>(_screenPixels.x),
                           (1.0f - normalized.y) * static_cast<float>(_screenPixels.y));
    _pending.push_back({id, phase, pixels});
}

// Picks the smallest id free in all three places. The finger map alone is not enough: a lifted
// finger has left it while its lift may still wait in _pending or show in _records, and reusing
// its id then would merge two touches.
int InputSystem::AssignFingerId(std::int64_t platformFinger) {
    auto inUse = [&](int id) {
        for (const auto& entry : _platformFingers) {
            if (entry.second == id) {
                return true;
            }
        }
        for (const TouchRecord& record : _records) {
            if (record.touch.FingerId == id) {
                return true;
            }
        }
        for (const Pending& change : _pending) {
            if (change.fingerId == id) {
                return true;
            }
        }
        return false;
    };
    int id = 0;
    while (inUse(id)) {
        ++id;
    }
    _platformFingers.emplace_back(platformFinger, id);
    return id;
}

glm::vec2 InputSystem::MouseToPixels(const glm::ivec2& windowUnits) const {
    const glm::vec2 scale = glm::vec2(_screenPixels) / glm::vec2(_screenUnits);
    // The half unit aims at the middle of the mouse's cell. With 720 units and 720 pixels, the top
    // row 0 maps to 719.5 and the bottom row 719 to 0.5, so both stay inside the screen.
    return {(static_cast<float>(windowUnits.x) + 0.5f) * scale.x,
            (static_cast<float>(_screenUnits.y - windowUnits.y) - 0.5f) * scale.y};
}

}  // namespace Engine
