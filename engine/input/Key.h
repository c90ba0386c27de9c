#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Engine {

/// A key of the keyboard (or a device button that acts as one, such as a phone's Back), in the
/// engine's own terms: nothing above the window sees the platform's key codes.
enum class Key : std::uint8_t {
    Unknown,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Left,
    Right,
    Up,
    Down,
    Escape,
    Return,
    KeypadEnter,
    Backspace,
    Tab,
    Space,
    BackQuote,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    /// A phone's Back button (or a keyboard's browser-back key).
    Back,
};

/// The key's script name, lower case ("e", "escape", "f12", "back"); "unknown" for Unknown.
std::string_view KeyName(Key key);
/// The key a script name means, in any letter case; nothing for a name no key has.
std::optional<Key> KeyFromName(std::string_view name);

}  // namespace Engine
