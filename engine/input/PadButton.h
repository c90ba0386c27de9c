#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Engine {

/// A game controller's buttons, named by where they sit on the standard layout (A the lower of
/// the four face buttons, B the right one, X the left one, Y the upper one); Other stands for
/// every further one.
enum class PadButton : std::uint8_t {
    A,
    B,
    X,
    Y,
    Back,
    Start,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
    Other,
};

/// The button's script name, lower case ("a", "start", "up" for the d-pad's up); "other".
std::string_view PadButtonName(PadButton button);
/// The button a script name means, in any letter case; nothing for a name no button has.
std::optional<PadButton> PadButtonFromName(std::string_view name);

}  // namespace Engine
