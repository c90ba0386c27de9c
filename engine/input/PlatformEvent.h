#pragma once

#include <cstdint>
#include <string>

#include <glm/vec2.hpp>

#include "engine/input/Key.h"
#include "engine/input/PadButton.h"

namespace Engine {

/// The mouse's buttons; Other stands for every further one.
enum class MouseButton : std::uint8_t { Left, Middle, Right, Other };

/// A game controller's sticks.
enum class PadAxis : std::uint8_t { LeftX, LeftY, RightX, RightY, Other };

/// One thing the platform reported: the window turns its library's events into these, and
/// input, the interface and the app read nothing else. Only the fields of the event's Type are
/// meaningful; the others keep their defaults.
struct PlatformEvent {
    enum class Type : std::uint8_t {
        /// The window was closed (or the system asked the app to end).
        Quit,
        /// `KeyCode` (where the key sits), `Symbol` (what the layout prints on it), `Repeat`.
        KeyDown,
        KeyUp,
        /// Typed text, UTF-8, in `Text` (while text input is on).
        Text,
        /// `Button`, `Position`, `FromTouch`.
        MouseButtonDown,
        MouseButtonUp,
        /// `Position`, `Motion` (window units moved, also while the pointer is captured),
        /// `FromTouch`.
        MouseMotion,
        /// `Finger`, `Normalized`.
        FingerDown,
        FingerMotion,
        FingerUp,
        /// The window lost or regained focus, or the app went to the background and back.
        FocusLost,
        FocusGained,
        /// The window changed size, was shown or exposed: `WindowUnits` and `Pixels`.
        WindowSize,
        /// `Axis` moved to `Value`.
        PadAxisMotion,
        /// A controller that was open went away; its sticks and buttons count as at rest.
        PadRemoved,
        /// `PadKey` went down or up.
        PadButtonDown,
        PadButtonUp,
        /// A phone's app is about to leave the screen (another app, the home screen, a call);
        /// it may be stopped at any time after. Also counts as a loss of focus.
        EnteringBackground,
        /// The app is on the screen again. Also counts as regaining focus.
        EnteredForeground,
        /// The system ends the app now: what must survive is saved at once.
        Terminating,
        /// The system runs short of memory: what can be made again is let go.
        LowMemory,
    };

    Type EventType = Type::Quit;

    Key KeyCode = Key::Unknown;
    Key Symbol = Key::Unknown;
    bool Repeat = false;

    std::string Text;

    MouseButton Button = MouseButton::Left;
    /// Window units from the window's top-left (y grows downwards).
    glm::ivec2 Position{0, 0};
    glm::ivec2 Motion{0, 0};
    /// A mouse event the platform made up from a touch (the touch comes as a finger as well).
    bool FromTouch = false;

    std::int64_t Finger = 0;
    /// 0..1 across the window, from its top-left (y grows downwards).
    glm::vec2 Normalized{0.0f, 0.0f};

    glm::ivec2 WindowUnits{0, 0};
    glm::ivec2 Pixels{0, 0};

    PadAxis Axis = PadAxis::Other;
    PadButton PadKey = PadButton::Other;
    /// -1..1; y grows downwards, as the platform reports sticks.
    float Value = 0.0f;
};

}  // namespace Engine
