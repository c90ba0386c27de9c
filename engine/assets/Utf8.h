#pragma once

#include <cstddef>

namespace Engine {

/// The length of the well-formed UTF-8 sequence starting at `at` (no overlong forms, no
/// surrogates, at most U+10FFFF), or 0 when the bytes before `end` do not form one. Shared by
/// the JSON readers, which must refuse what the library refuses.
inline std::ptrdiff_t Utf8SequenceLength(const char* at, const char* end) {
    const auto byte = [&](std::ptrdiff_t i) { return static_cast<unsigned char>(at[i]); };
    const auto tail = [&](std::ptrdiff_t i, unsigned char low = 0x80, unsigned char high = 0xBF) {
        return end - at > i && byte(i) >= low && byte(i) <= high;
    };
    const unsigned char lead = byte(0);
    if (lead >= 0xC2 && lead <= 0xDF) {
        return tail(1) ? 2 : 0;
    }
    if (lead == 0xE0) {
        return tail(1, 0xA0) && tail(2) ? 3 : 0;
    }
    if (lead == 0xED) {
        return tail(1, 0x80, 0x9F) && tail(2) ? 3 : 0;
    }
    if (lead >= 0xE1 && lead <= 0xEF) {
        return tail(1) && tail(2) ? 3 : 0;
    }
    if (lead == 0xF0) {
        return tail(1, 0x90) && tail(2) && tail(3) ? 4 : 0;
    }
    if (lead >= 0xF1 && lead <= 0xF3) {
        return tail(1) && tail(2) && tail(3) ? 4 : 0;
    }
    if (lead == 0xF4) {
        return tail(1, 0x80, 0x8F) && tail(2) && tail(3) ? 4 : 0;
    }
    return 0;
}

}  // namespace Engine
