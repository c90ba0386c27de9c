/*
 * Keeps the last reported insets behind a mutex, handed over by copy, and parses their text form
 * strictly.
 */
#include "engine/platform/SafeArea.h"

#include <charconv>
#include <cstring>
#include <mutex>

namespace Engine {
namespace {

std::mutex& Guard() {
    static std::mutex guard;
    return guard;
}

SafeAreaInsets& Current() {
    static SafeAreaInsets insets;
    return insets;
}

}  // namespace

namespace SafeArea {

void Report(const SafeAreaInsets& insets) {
    const std::lock_guard<std::mutex> lock(Guard());
    Current() = insets;
}

SafeAreaInsets Reported() {
    const std::lock_guard<std::mutex> lock(Guard());
    return Current();
}

}  // namespace SafeArea

bool ParseSafeAreaInsets(const char* text, SafeAreaInsets& insets) {
    // The numbers are written straight into insets, so a failed parse can leave it partly changed:
    // "5,x" sets Left to 5 and returns false.
    int* const parts[] = {&insets.Left, &insets.Top, &insets.Right, &insets.Bottom};
    const char* at = text;
    const char* const end = text + std::strlen(text);
    for (size_t i = 0; i < std::size(parts); ++i) {
        const auto read = std::from_chars(at, end, *parts[i]);
        if (read.ec != std::errc{} || *parts[i] < 0 || *parts[i] > 16384) {
            return false;
        }
        at = read.ptr;
        if (i + 1 < std::size(parts)) {
            if (at == end || *at != ',') {
                return false;
            }
            ++at;
        }
    }
    // Trailing text fails: "1,2,3,4," stops with at on the last comma.
    return at == end;
}

}  // namespace Engine
