/*
 * Holds the rules for which key may serve which action, and turns the bindings into JSON and back.
 * Refusal is the one place that decides whether a pair is allowed: Bind asks it for the new key
 * and for the key a swap would hand over, and Load asks it for each key found in the file. Both
 * also keep an action's key from being shared, Bind by swapping and Load by rejecting the file.
 * Bind changes memory only, so the caller has to call Save to keep the result.
 */
#include "game/flow/KeyBindings.h"

#include <fmt/format.h>
#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "game/flow/SettingsFile.h"

namespace ProjectGrimhalde {

namespace {

using Engine::Key;

constexpr std::size_t kMaxControlsBytes = 16 * 1024;

// Both tables are indexed by the value of ControlAction and must follow its order. A missing entry
// would still compile and leave an empty name at the end. These names are also the keys in the
// file: after a rename, Load would no longer find the old entry and that action would fall back to
// its default.
constexpr std::array<std::string_view, KeyBindings::ActionCount> kActionNames = {
    "Forward", "Back", "Left", "Right", "Use", "Torch", "Pause"};
constexpr std::array<std::string_view, KeyBindings::ActionCount> kActionTitles = {
    "Walk forward", "Walk back", "Step left", "Step right", "Use", "Torch", "Pause"};

std::string Lower(std::string_view text) {
    std::string lower(text);
    // std::tolower is undefined for negative values other than EOF, so each character goes through
    // unsigned char first.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

constexpr std::string_view kControlsWhat = "controls";

}  // namespace

std::optional<ControlAction> KeyBindings::ActionOf(Key key) const {
    for (const ControlAction action : Actions) {
        if (Of(action) == key) {
            return action;
        }
    }
    return std::nullopt;
}

std::string_view KeyBindings::ActionName(ControlAction action) {
    return kActionNames[static_cast<int>(action)];
}

std::optional<ControlAction> KeyBindings::ActionFromName(std::string_view name) {
    const std::string lower = Lower(name);
    for (const ControlAction action : Actions) {
        if (Lower(ActionName(action)) == lower) {
            return action;
        }
    }
    return std::nullopt;
}

std::string_view KeyBindings::ActionTitle(ControlAction action) {
    return kActionTitles[static_cast<int>(action)];
}

std::string KeyBindings::KeyLabel(Key key) {
    // These labels are fixed and win over what the keyboard layout prints; other keys ask the
    // layout first and fall back to the engine's name with its first letter raised.
    switch (key) {
        case Key::Escape:
            return "Esc";
        case Key::Return:
            return "Enter";
        case Key::KeypadEnter:
            return "Keypad Enter";
        case Key::BackQuote:
            return "`";
        case Key::Unknown:
            return "?";
        default:
            break;
    }
    // Keys count by where they sit: show what this keyboard prints there (Z where W sits on
    // a French one).
    if (const Engine::InputSystem* input = Engine::Input::System()) {
        if (std::string printed = input->PrintedOn(key); !printed.empty()) {
            return printed;
        }
    }
    std::string label(Engine::KeyName(key));
    if (!label.empty()) {
        label[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(label[0])));
    }
    return label;  // "W", "5", "Space", "Tab", "F5", "Left"
}

// An empty string means the key is allowed, so callers test for emptiness. Whether another action
// already holds the key is not looked at here; Bind and Load deal with that.
std::string KeyBindings::Refusal(ControlAction action, Key key) {
    switch (key) {
        case Key::Unknown:
            return "That key cannot be chosen";
        case Key::Left:
        case Key::Right:
        case Key::Up:
        case Key::Down:
            return "The arrow keys always walk";
        case Key::Back:
            return "Back always pauses";
        case Key::F1:
        case Key::BackQuote:
            return fmt::format("{} opens the console", KeyLabel(key));
        case Key::F11:
            return "F11 switches fullscreen";
        case Key::F12:
            return "F12 takes a screenshot";
        case Key::Escape:
            return action == ControlAction::Pause ? std::string() : "Esc is for pausing only";
        default:
            return {};
    }
}

KeyBindings::BindResult KeyBindings::Bind(ControlAction action, Key key) {
    BindResult result;
    if (std::string why = Refusal(action, key); !why.empty()) {
        result.Message = std::move(why);
        return result;
    }
    // Read before anything is written, as the swap and the message both need it. With the
    // defaults, binding Forward to S finds old = W and holder = Back, so Back gets W and Forward
    // gets S. Binding an action to the key it already has counts as bound and swaps nothing.
    const Key old = Of(action);
    const std::optional<ControlAction> holder = ActionOf(key);
    if (holder && *holder != action) {
        // The holder must be allowed to take the old key. With the defaults, giving Pause the key
        // E would put Use on Escape, which Refusal rejects, so both actions stay as they were.
        if (!Refusal(*holder, old).empty()) {
            result.Message =
                fmt::format("{} is already {}'s key", KeyLabel(key), ActionTitle(*holder));
            return result;
        }
        Keys[static_cast<int>(*holder)] = old;
        result.Swapped = holder;
    }
    Keys[static_cast<int>(action)] = key;
    result.Bound = true;
    result.Message = result.Swapped
                         ? fmt::format("{}: {}. {} is now on {}", ActionTitle(action),
                                       KeyLabel(key), ActionTitle(*result.Swapped), KeyLabel(old))
                         : fmt::format("{}: {}", ActionTitle(action), KeyLabel(key));
    return result;
}

std::string KeyBindings::FilePath() {
    return SettingsFile::PathOf("controls.json");
}

KeyBindings KeyBindings::Load(const std::string& path) {
    KeyBindings bindings;
    const std::optional<nlohmann::json> read =
        SettingsFile::ReadObject(path, kMaxControlsBytes, kControlsWhat);
    if (!read) {
        return bindings;
    }
    const nlohmann::json& json = *read;
    // Returns fresh defaults, so bindings already taken from the file are dropped too.
    const auto keepAside = [&path](const std::string& why) {
        SettingsFile::KeepAside(path, kControlsWhat, why);
        return KeyBindings{};
    };
    for (const ControlAction action : Actions) {
        const auto found = json.find(std::string(ActionName(action)));
        if (found == json.end()) {
            continue;
        }
        const std::optional<Key> key =
            found->is_string() ? Engine::KeyFromName(found->get<std::string>()) : std::nullopt;
        if (!key) {
            return keepAside(fmt::format("{} is not the name of a key", ActionName(action)));
        }
        if (std::string why = Refusal(action, *key); !why.empty()) {
            return keepAside(
                fmt::format("{} cannot be {}: {}", ActionName(action), Engine::KeyName(*key), why));
        }
        bindings.Keys[static_cast<int>(action)] = *key;
    }
    // Runs only after the whole file is read, because a valid file can pass through a clash: with
    // Forward on S and Back on W, Forward briefly shares S with Back's default. A file that only
    // puts Forward on E is rejected, since Use keeps its default E.
    for (const ControlAction action : Actions) {
        const std::optional<ControlAction> first = bindings.ActionOf(bindings.Of(action));
        if (first && *first != action) {
            return keepAside(fmt::format("{} and {} have the same key {}", ActionName(*first),
                                         ActionName(action), Engine::KeyName(bindings.Of(action))));
        }
    }
    return bindings;
}

bool KeyBindings::Save(const std::string& path) const {
    return SettingsFile::Write(path, ToJson(), kControlsWhat);
}

std::string KeyBindings::ToJson() const {
    // The ordered object keeps the entries in the order of Actions instead of sorting them by
    // name.
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const ControlAction action : Actions) {
        json[std::string(ActionName(action))] = std::string(Engine::KeyName(Of(action)));
    }
    return json.dump();
}

}  // namespace ProjectGrimhalde
