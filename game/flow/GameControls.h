#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/flow/KeyBindings.h"

namespace ProjectGrimhalde {

/// The keys in effect for this run: read from the controls file on first use (and again
/// whenever the data folder has changed since), changed by the keys screen and the `bind`
/// script command, each change written at once. Whoever keeps them applied (the movement keys
/// of the input) compares Revision() with the one it applied last. Game thread only.
class GameControls {
public:
    static const KeyBindings& Current();
    static std::uint64_t Revision();

    /// Puts `bindings` in effect and writes them (false, logged, when that fails; they stay in
    /// effect).
    static bool Change(const KeyBindings& bindings);
    /// Gives `action` the key `key` as the keys screen does (a holder of the key swaps), and
    /// writes the file when it changed.
    static KeyBindings::BindResult Bind(ControlAction action, Engine::Key key);
    /// The `bind ACTION KEY` command, by the file's names; false, with `error` saying why, for
    /// an unknown action or key or a key the action cannot have.
    static bool BindByName(std::string_view action, std::string_view key, std::string& error);

    /// Reads the file again at the next use (tests that change the file behind the game's back).
    static void Forget();
};

}  // namespace ProjectGrimhalde
