/*
 * Maps controller buttons to script names and back by searching one shared table in both
 * directions.
 */
#include "engine/input/PadButton.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace Engine {
namespace {

constexpr std::array<std::pair<PadButton, std::string_view>, 11> kNames = {{
    {PadButton::A, "a"},
    {PadButton::B, "b"},
    {PadButton::X, "x"},
    {PadButton::Y, "y"},
    {PadButton::Back, "back"},
    {PadButton::Start, "start"},
    {PadButton::DPadUp, "up"},
    {PadButton::DPadDown, "down"},
    {PadButton::DPadLeft, "left"},
    {PadButton::DPadRight, "right"},
    {PadButton::Other, "other"},
}};

}  // namespace

std::string_view PadButtonName(PadButton button) {
    for (const auto& [named, name] : kNames) {
        if (named == button) {
            return name;
        }
    }
    // A value outside the table reads as "other", the same name as PadButton::Other.
    return "other";
}

std::optional<PadButton> PadButtonFromName(std::string_view name) {
    for (const auto& [button, known] : kNames) {
        // The sizes are compared first because std::equal gets no end for `name` and would read
        // past a shorter one.
        if (known.size() == name.size() &&
            std::equal(known.begin(), known.end(), name.begin(), [](char a, char b) {
                // Only the caller's character is lowered, so a table name with a capital would
                // never match.
                return a == std::tolower(static_cast<unsigned char>(b));
            })) {
            return button;
        }
    }
    return std::nullopt;
}

}  // namespace Engine
