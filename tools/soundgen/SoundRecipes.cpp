/*
 * Builds the table that ties each sound's name and fixed seed to the function that synthesises it;
 * no audio is rendered here, since an entry only stores a callable that runs once Make is given an
 * Rng.
 */
#include "tools/soundgen/SoundRecipes.h"

namespace SoundGen {

std::vector<SoundRecipe> AllRecipes() {
    std::vector<SoundRecipe> recipes;
    for (int variant = 1; variant <= 4; ++variant) {
        // The lambda copies variant because it outlives the loop; a reference would dangle by the
        // time Make runs. Variant 3 gives "footstep_wood_3" with seed 103.
        recipes.push_back({"footstep_wood_" + std::to_string(variant),
                           static_cast<std::uint64_t>(100 + variant),
                           [variant](Rng& rng) { return FootstepWood(rng, variant); }});
    }
    // No two entries share a seed: 2xx covers mechanisms and furniture, 3xx voices, 4xx radio and
    // ambience.
    recipes.push_back({"door_open_creak", 201, DoorOpenCreak});
    recipes.push_back({"door_close_thud", 202, DoorCloseThud});
    recipes.push_back({"door_locked_rattle", 203, DoorLockedRattle});
    recipes.push_back({"key_pickup", 204, KeyPickup});
    recipes.push_back({"unlock_click", 205, UnlockClick});
    recipes.push_back({"flashlight_click", 206, FlashlightClick});
    recipes.push_back({"ghost_voice_loop", 301, GhostVoiceLoop});
    recipes.push_back({"ghost_scream", 302, GhostScream});
    recipes.push_back({"player_caught", 303, PlayerCaught});
    recipes.push_back({"radio_music_loop", 401, RadioMusicLoop});
    // Seeds follow the group, not the list position, hence 304 between 401 and 403.
    recipes.push_back({"laughter", 304, Laughter});
    recipes.push_back({"radio_switch", 403, RadioSwitch});
    recipes.push_back({"bear_vanish", 207, BearVanish});
    recipes.push_back({"puzzle_piece_insert", 208, PuzzlePieceInsert});
    recipes.push_back({"ui_click", 209, UiClick});
    recipes.push_back({"ghost_room_voices", 305, GhostRoomVoices});
    recipes.push_back({"ambient_drone_loop", 402, AmbientDroneLoop});
    recipes.push_back({"drawer_slide", 210, DrawerSlide});
    recipes.push_back({"trapdoor_creak", 211, TrapdoorCreak});
    recipes.push_back({"cellar_door_open", 212, CellarDoorOpen});
    recipes.push_back({"puzzle_piece_pickup", 213, PuzzlePiecePickup});
    return recipes;
}

}  // namespace SoundGen
