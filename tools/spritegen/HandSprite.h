#pragma once

#include <cstdint>
#include <vector>

namespace SpriteGen {

/// An RGBA picture, 8 bits per channel, rows from the top.
struct Picture {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Rgba;
};

/// The tutorial's pointing hand: a light glove with a dark outline, index finger up, its tip at
/// the top centre-left of the picture (where a touch lands). Tinted by the image that shows it.
Picture TutorialHand(int size);

}  // namespace SpriteGen
