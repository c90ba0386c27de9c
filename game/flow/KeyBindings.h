#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/input/Key.h"

namespace ProjectGrimhalde {

/// What a key of the keyboard can be chosen for.
enum class ControlAction : std::uint8_t { Forward, Back, Left, Right, Use, Torch, Pause };

/// The player's keys for walking, using, the torch and pausing, kept in
/// `Settings/controls.json` under the data folder beside the options (never in the progress).
/// Keys are named as the `key` script command names them and count by where they sit, so the
/// defaults W, A, S, D are the same keys on every layout. Each action has a key of its own.
///
/// Some keys are never anyone's: the arrow keys always walk, a phone's Back always pauses, F1
/// and ` open the console, F11 switches fullscreen, F12 takes a screenshot; Esc backs out of
/// every screen, so it can only be the pause key (its default).
struct KeyBindings {
    static constexpr int ActionCount = 7;
    static constexpr std::array<ControlAction, ActionCount> Actions = {
        ControlAction::Forward, ControlAction::Back,  ControlAction::Left, ControlAction::Right,
        ControlAction::Use,     ControlAction::Torch, ControlAction::Pause};

    std::array<Engine::Key, ActionCount> Keys = {Engine::Key::W,     Engine::Key::S, Engine::Key::A,
                                                 Engine::Key::D,     Engine::Key::E, Engine::Key::F,
                                                 Engine::Key::Escape};

    bool operator==(const KeyBindings&) const = default;

    Engine::Key Of(ControlAction action) const { return Keys[static_cast<int>(action)]; }
    /// The action `key` is bound to, if any.
    std::optional<ControlAction> ActionOf(Engine::Key key) const;

    /// The name the file, the dump and the `bind` command use ("Forward", "Use", ...).
    static std::string_view ActionName(ControlAction action);
    /// The action a name means, in any letter case.
    static std::optional<ControlAction> ActionFromName(std::string_view name);
    /// What the keys screen calls it ("Walk forward", "Torch").
    static std::string_view ActionTitle(ControlAction action);
    /// The key as the player reads it on the keys screen ("W", "Esc", "Space"): for a letter or
    /// digit, what the keyboard's layout prints on it, where the input knows that.
    static std::string KeyLabel(Engine::Key key);

    /// Why `key` cannot be `action`'s key, for the player to read; empty when it can.
    static std::string Refusal(ControlAction action, Engine::Key key);

    struct BindResult {
        bool Bound = false;
        /// The action that held the key before and took `action`'s old key in exchange.
        std::optional<ControlAction> Swapped;
        /// For the player: what changed, or why nothing did.
        std::string Message;
    };
    /// Gives `action` the key `key`; an action that had it takes `action`'s old key, unless that
    /// key is one it cannot have (then nothing changes).
    BindResult Bind(ControlAction action, Engine::Key key);

    /// `Settings/controls.json` under the data folder; empty while there is no data folder.
    static std::string FilePath();
    /// The bindings in `path`: defaults when there is no file; defaults, with the file kept aside
    /// (as `controls.json.damaged`) and a warning that names it and the fault, when it cannot be
    /// read, names a key no action may have, or gives two actions one key. An action the file
    /// leaves out keeps its default.
    static KeyBindings Load(const std::string& path);
    /// Writes the bindings to `path` whole and atomically, creating its folder; false (logged)
    /// when it cannot.
    bool Save(const std::string& path) const;
    /// One compact object, action name to key name.
    std::string ToJson() const;
};

}  // namespace ProjectGrimhalde
