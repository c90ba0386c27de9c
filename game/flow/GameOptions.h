#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/flow/PlayerOptions.h"

namespace ProjectGrimhalde {

/// The options in effect for this run: read from the options file on first use (and again
/// whenever the data folder has changed since), changed in memory by the settings screen, the
/// pause screen's brightness, the window's F11 and the `option` script command, and written
/// whole and atomically on each change that asks for it.
///
/// What the options steer reads them where it acts, and whoever keeps a setting applied (a gain,
/// a field of view, a layout) compares Revision() with the one it applied last: it grows with
/// every change. Game thread only.
class GameOptions {
public:
    static const PlayerOptions& Current();
    static std::uint64_t Revision();

    /// Puts `options` in effect; with `save`, also writes them (false, logged, when that fails;
    /// they stay in effect). A change to the same values keeps the revision.
    static bool Change(const PlayerOptions& options, bool save = true);
    /// Writes the options in effect.
    static bool Save();
    /// The `option NAME VALUE` command: sets one option and writes the file.
    static bool SetByName(std::string_view name, std::string_view value, std::string& error);

    /// Reads the file again at the next use (tests that change the file behind the game's back).
    static void Forget();
};

}  // namespace ProjectGrimhalde
