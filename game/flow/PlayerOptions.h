#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ProjectGrimhalde {

/// The player's own options, kept apart from the progress in `Settings/options.json` under the
/// data folder, so that deleting the progress keeps them. Written whole and atomically; a file
/// that cannot be read is kept aside (as `options.json.damaged`) and the defaults are used.
/// Every default keeps the game as it plays without an options file. (The look sensitivity is
/// not here: it belongs to the progress, and giving up resets it with the rest.)
struct PlayerOptions {
    static constexpr float DefaultBrightness = 1.0f;
    static constexpr float MinBrightness = 0.6f;
    static constexpr float MaxBrightness = 2.2f;
    static constexpr float DefaultFieldOfView = 62.0f;
    static constexpr float MinFieldOfView = 55.0f;
    static constexpr float MaxFieldOfView = 90.0f;
    /// Text size steps: 0 is the authored size.
    static constexpr int TextSizeSteps = 3;
    /// The frame rate the battery saver keeps to.
    static constexpr int BatterySaverFrameRate = 30;
    /// The share of their strength the noise overlays keep with ReduceEffects.
    static constexpr float ReducedOverlayStrength = 0.35f;

    /// The picture's gamma: above 1 lifts the darks.
    float Brightness = DefaultBrightness;
    /// The window fills the screen (the F11 choice of the last run that made one).
    bool Fullscreen = false;
    /// Looking around with the captured mouse; unset until the player switches it, when it
    /// follows the machine (on with a mouse and no touch screen).
    std::optional<bool> MouseLook;
    /// Gains from 0 to 1: everything, then each group of sounds.
    float MasterVolume = 1.0f;
    float AmbienceVolume = 1.0f;  // ambience and drones
    float EffectsVolume = 1.0f;   // steps, doors, keys, the radio, the interface
    float VoiceVolume = 1.0f;     // her voice, her whispers and her scream
    /// Dragging upwards looks down.
    bool InvertLook = false;
    /// The play camera's vertical field of view, degrees.
    float FieldOfView = DefaultFieldOfView;
    /// 0, 1 or 2: every label at its authored size, or larger by a step (see TextScale).
    int TextSize = 0;
    /// No view shake at her scream, fainter noise over the picture, no turn of the view at a catch.
    bool ReduceEffects = false;
    /// At most BatterySaverFrameRate frames a second.
    bool BatterySaver = false;
    /// The joystick on the right half, looking on the left, the HUD's buttons mirrored.
    bool LeftHanded = false;
    /// A catch ends on the death screen as always, and its continue needs no advertisement.
    bool StoryMode = false;
    /// A caption line names each sound that tells the player something, with where it comes from.
    bool Captions = false;
    /// The scale the 3D picture is drawn at before it is scaled up to the window: 0 chooses it
    /// from the frame's size (about a megapixel), 0.25 to 1 fixes it. The interface is always
    /// drawn at the window's own resolution.
    float RenderQuality = 0.0f;
    /// The first start's notice (flashing pictures and loud sounds) was shown and answered.
    bool NoticeSeen = false;

    bool operator==(const PlayerOptions&) const = default;

    /// The factor labels are drawn at for `TextSize`.
    float TextScale() const;

    /// One option as the file, the dump and the `option` script command name it.
    struct Field {
        enum class Kind { Toggle, Number, Step, MaybeToggle };
        const char* Name;
        Kind Type;
        float Min;
        float Max;
        bool PlayerOptions::*Toggle = nullptr;
        float PlayerOptions::*Number = nullptr;
        int PlayerOptions::*Step = nullptr;
        std::optional<bool> PlayerOptions::*MaybeToggle = nullptr;
    };
    /// Every option, in file order.
    static std::span<const Field> Fields();
    static const Field* FindField(std::string_view name);
    /// Sets the option `name` from `value` ("on"/"off"/"true"/"false" for a switch, a number
    /// otherwise; numbers outside the option's range are brought into it). False, with `error`
    /// saying why, for an unknown name or a value of the wrong kind; nothing changes then.
    bool SetByName(std::string_view name, std::string_view value, std::string& error);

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

    /// One compact object; an unset MouseLook is left out.
    std::string ToJson() const;
};

}  // namespace ProjectGrimhalde
