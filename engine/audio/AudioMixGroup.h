#pragma once

#include "engine/core/EnumTraits.h"

namespace Engine {

/// The group of sounds a source belongs to; each group has its own gain in the AudioSystem
/// (the player's volume sliders). Scene files name them as written here.
enum class AudioMixGroup { Effects, Ambience, Voice };

inline constexpr int AudioMixGroupCount = 3;

}  // namespace Engine

template <>
struct Engine::EnumTraits<Engine::AudioMixGroup> {
    static constexpr EnumEntry<AudioMixGroup> entries[] = {{AudioMixGroup::Effects, "Effects"},
                                                           {AudioMixGroup::Ambience, "Ambience"},
                                                           {AudioMixGroup::Voice, "Voice"}};
};
