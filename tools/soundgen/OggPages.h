#pragma once

#include <cstdint>
#include <vector>

// Ogg's page layer, as far as the generator needs it: libsndfile gives every stream it writes a
// random serial number, which would make each build's files differ.
namespace SoundGen {

/// Sets the serial number of every page of the single logical stream in `file` and recomputes
/// the page checksums. False when the bytes are not a sequence of whole Ogg pages.
bool SetOggSerial(std::vector<unsigned char>& file, std::uint32_t serial);

}  // namespace SoundGen
