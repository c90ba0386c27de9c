/*
 * Walks an in-memory Ogg file page by page, using the lengths each header declares, and rewrites
 * serial and checksum in place.
 */
#include "tools/soundgen/OggPages.h"

#include <ogg/ogg.h>

#include <cstring>

namespace SoundGen {

namespace {

constexpr std::size_t HeaderBytes = 27;  // up to and including the segment count
constexpr std::size_t SerialOffset = 14;

}  // namespace

// Pages are patched as the walk reaches them, so a false return can leave earlier pages already
// changed.
bool SetOggSerial(std::vector<unsigned char>& file, std::uint32_t serial) {
    std::size_t at = 0;
    while (at < file.size()) {
        if (file.size() - at < HeaderBytes || std::memcmp(&file[at], "OggS", 4) != 0) {
            return false;
        }
        // The count is the header's byte 26; with 3 segments the header is 30 bytes long.
        const std::size_t segments = file[at + HeaderBytes - 1];
        const std::size_t headerLength = HeaderBytes + segments;
        if (file.size() - at < headerLength) {
            return false;
        }
        std::size_t bodyLength = 0;
        // Segment sizes add up to the body: 255, 255 and 10 give 520 bytes.
        for (std::size_t s = 0; s < segments; ++s) {
            bodyLength += file[at + HeaderBytes + s];
        }
        // Cannot wrap below zero, because the header was just checked to fit.
        if (file.size() - at - headerLength < bodyLength) {
            return false;
        }
        for (int b = 0; b < 4; ++b) {  // little-endian, as every Ogg field
            file[at + SerialOffset + b] = static_cast<unsigned char>(serial >> (8 * b));
        }
        ogg_page page{&file[at], static_cast<long>(headerLength), &file[at + headerLength],
                      static_cast<long>(bodyLength)};
        // Must follow the serial write, since the checksum covers the header too.
        ogg_page_checksum_set(&page);
        at += headerLength + bodyLength;
    }
    // An empty buffer skips the loop and counts as failure.
    return !file.empty();
}

}  // namespace SoundGen
