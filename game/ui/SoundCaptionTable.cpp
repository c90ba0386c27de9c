/*
 * Holds the fixed list that pairs clip names with their captions, and looks a clip up in it.
 * FindSoundCaption searches the same table that SoundCaptionTable hands out, so a new entry here
 * is visible through both.
 */
#include "game/ui/SoundCaptionTable.h"

#include <algorithm>

namespace ProjectGrimhalde {

std::span<const SoundCaption> SoundCaptionTable() {
    // Static storage keeps the returned span and the pointers into it valid for the whole run.
    // Entries that name no priority take the default 2, as the doors do; the footsteps' 0 puts
    // them below even a loop's 1.
    static constexpr SoundCaption kCaptions[] = {
        {"ghost_voice_loop", "[a woman's voice]", 3, "[a woman's voice]"},
        {"ghost_scream", "[a scream]", 4},
        {"player_caught", "[a shriek, close by]", 4},
        {"ghost_room_voices", "[whispers behind the door]", 2, "[whispers behind the door]"},
        {"radio_music_loop", "[a radio crackles on]", 3, "[music from the radio]"},
        {"laughter", "[laughter from the radio]", 3},
        {"bear_vanish", "[a pop, then a cold shimmer]", 3},
        {"door_open_creak", "[a door creaks open]"},
        {"door_close_thud", "[a door thuds shut]"},
        {"door_locked_rattle", "[a locked door rattles]"},
        {"cellar_door_open", "[a heavy door grinds open]"},
        {"trapdoor_creak", "[a trapdoor creaks]"},
        {"drawer_slide", "[a drawer slides]"},
        {"unlock_click", "[a lock clicks open]"},
        {"key_pickup", "[keys jingle]"},
        {"puzzle_piece_pickup", "[wood knocks on wood]"},
        {"puzzle_piece_insert", "[a piece slots into place]"},
        {"footstep_wood_1", "[footsteps]", 0},
        {"footstep_wood_2", "[footsteps]", 0},
        {"footstep_wood_3", "[footsteps]", 0},
        {"footstep_wood_4", "[footsteps]", 0},
    };
    return kCaptions;
}

const SoundCaption* FindSoundCaption(std::string_view clip) {
    const std::span<const SoundCaption> table = SoundCaptionTable();
    // The match is exact, including case, and the first entry wins, so a repeated clip name
    // further down would not be reached.
    const auto found = std::find_if(table.begin(), table.end(), [&](const SoundCaption& caption) {
        return caption.Clip == clip;
    });
    return found != table.end() ? &*found : nullptr;
}

}  // namespace ProjectGrimhalde
