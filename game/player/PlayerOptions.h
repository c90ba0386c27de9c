#pragma once

#include <optional>
#include <string>

namespace ProjectGrimhalde {

/// The player's own options, kept apart from the progress in `Settings/options.json` under the
/// data folder, so that deleting the progress keeps them. Written whole and atomically; a file
/// that cannot be read is kept aside (as `options.json.damaged`) and the defaults are used.
struct PlayerOptions {
    static constexpr float DefaultBrightness = 1.0f;
    static constexpr float MinBrightness = 0.6f;
    static constexpr float MaxBrightness = 2.2f;

    /// The picture's gamma: above 1 lifts the darks.
    float Brightness = DefaultBrightness;
    /// The window fills the screen (the F11 choice of the last run that made one).
    bool Fullscreen = false;
    /// Looking around with the captured mouse; unset until the player switches it, when it
    /// follows the machine (on with a mouse and no touch screen).
    std::optional<bool> MouseLook;

    bool operator==(const PlayerOptions&) const = default;

    /// `Settings/options.json` under the data folder; empty while there is no data folder.
    static std::string FilePath();
    /// The options in `path`: defaults when there is no file; defaults, with the file kept aside
    /// and a warning logged, when it cannot be read or holds no options; values out of range are
    /// brought into it.
    static PlayerOptions Load(const std::string& path);
    /// Writes the options to `path`, creating its folder; false (logged) when it cannot.
    bool Save(const std::string& path) const;
    /// Reads the file at `path`, lets `change` alter what it holds and writes it back, so that
    /// each option's owner keeps the others' values; false (logged) when it cannot be written.
    template <class Change>
    static bool Update(const std::string& path, Change change) {
        PlayerOptions options = Load(path);
        change(options);
        return options.Save(path);
    }

    std::string ToJson() const;
};

}  // namespace ProjectGrimhalde
