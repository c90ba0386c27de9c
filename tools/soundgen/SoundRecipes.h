#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/soundgen/Dsp.h"

namespace SoundGen {

/// One sound the game ships: its file name (without .wav), its seed and how it is made.
struct SoundRecipe {
    std::string Name;
    std::uint64_t Seed;
    std::function<Samples(Rng&)> Make;
};

/// Every sound, in the order they are written.
std::vector<SoundRecipe> AllRecipes();

// Impacts and mechanisms (Recipes/Impacts.cpp).
Samples FootstepWood(Rng& rng, int variant);
Samples DoorOpenCreak(Rng& rng);
Samples DoorCloseThud(Rng& rng);
Samples DoorLockedRattle(Rng& rng);
Samples KeyPickup(Rng& rng);
Samples UnlockClick(Rng& rng);
Samples FlashlightClick(Rng& rng);
Samples PuzzlePieceInsert(Rng& rng);
Samples UiClick(Rng& rng);
Samples BearVanish(Rng& rng);

// Moving furniture and small finds (Recipes/Furniture.cpp).
Samples DrawerSlide(Rng& rng);
Samples TrapdoorCreak(Rng& rng);
Samples CellarDoorOpen(Rng& rng);
Samples PuzzlePiecePickup(Rng& rng);

// Voices (Recipes/Voices.cpp).
Samples GhostVoiceLoop(Rng& rng);
Samples GhostScream(Rng& rng);
Samples Laughter(Rng& rng);
Samples GhostRoomVoices(Rng& rng);
Samples PlayerCaught(Rng& rng);

// The radio's switch (Recipes/Radio.cpp).
Samples RadioSwitch(Rng& rng);

// Music and ambience (Recipes/Music.cpp).
Samples RadioMusicLoop(Rng& rng);
Samples AmbientDroneLoop(Rng& rng);

}  // namespace SoundGen
