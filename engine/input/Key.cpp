/*
 * Converts between Key values and their lower-case script names. Letters and digits are computed
 * from their offset in the enum, while the remaining keys go through one table that both
 * directions search, so an entry added there works both ways.
 */
#include "engine/input/Key.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace Engine {
namespace {

// Unknown has no entry, so KeyName falls through to "unknown" and KeyFromName("unknown") returns
// nothing.
constexpr std::array<std::pair<Key, std::string_view>, 24> kNamedKeys = {{
    {Key::Left, "left"},
    {Key::Right, "right"},
    {Key::Up, "up"},
    {Key::Down, "down"},
    {Key::Escape, "escape"},
    {Key::Return, "return"},
    {Key::KeypadEnter, "enter"},
    {Key::Backspace, "backspace"},
    {Key::Tab, "tab"},
    {Key::Space, "space"},
    {Key::BackQuote, "backquote"},
    {Key::Back, "back"},
    {Key::F1, "f1"},
    {Key::F2, "f2"},
    {Key::F3, "f3"},
    {Key::F4, "f4"},
    {Key::F5, "f5"},
    {Key::F6, "f6"},
    {Key::F7, "f7"},
    {Key::F8, "f8"},
    {Key::F9, "f9"},
    {Key::F10, "f10"},
    {Key::F11, "f11"},
    {Key::F12, "f12"},
}};

constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kDigits = "0123456789";

}  // namespace

std::string_view KeyName(Key key) {
    const auto index = static_cast<int>(key);
    if (key >= Key::A && key <= Key::Z) {
        // Needs A to Z to stay consecutive and in order in the enum: Key::C is 2 past Key::A and
        // gives "c". The view points into a literal, so it never dangles.
        return kLetters.substr(static_cast<size_t>(index - static_cast<int>(Key::A)), 1);
    }
    if (key >= Key::Digit0 && key <= Key::Digit9) {
        return kDigits.substr(static_cast<size_t>(index - static_cast<int>(Key::Digit0)), 1);
    }
    for (const auto& [named, name] : kNamedKeys) {
        if (named == key) {
            return name;
        }
    }
    return "unknown";
}

std::optional<Key> KeyFromName(std::string_view name) {
    std::string lower(name);
    for (char& c : lower) {
        // Without the unsigned char cast, a non-ASCII byte could be negative, which std::tolower
        // does not accept.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (lower.size() == 1) {
        // The reverse of KeyName's offset: "E" is lowered to "e", found at 4, and becomes Key::A +
        // 4.
        if (const size_t letter = kLetters.find(lower[0]); letter != std::string_view::npos) {
            return static_cast<Key>(static_cast<int>(Key::A) + static_cast<int>(letter));
        }
        if (const size_t digit = kDigits.find(lower[0]); digit != std::string_view::npos) {
            return static_cast<Key>(static_cast<int>(Key::Digit0) + static_cast<int>(digit));
        }
    }
    for (const auto& [key, keyName] : kNamedKeys) {
        if (keyName == lower) {
            return key;
        }
    }
    return std::nullopt;
}

}  // namespace Engine
