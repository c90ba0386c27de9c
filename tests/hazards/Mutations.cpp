// g++ 12 reports a false -Wrestrict inside std::string concatenation at -O3 (its bug 105329).
#pragma GCC diagnostic ignored "-Wrestrict"

#include "tests/hazards/Mutations.h"

#include <algorithm>
#include <array>

namespace Hazards {
namespace {

// Gives 0 to count - 1, but also 0 for an empty range, so callers that index must rule out empty
// text themselves.
size_t Pick(std::mt19937_64& random, size_t count) {
    return count == 0 ? 0 : static_cast<size_t>(random() % count);
}

// Where a number starts and ends, when `at` is inside one.
bool NumberAround(const std::string& text, size_t at, size_t& begin, size_t& end) {
    const auto isNumber = [](char c) {
        return (c >= '0' && c <= '9') || c == '-' || c == '.' || c == 'e' || c == 'E' || c == '+';
    };
    // Only a digit counts as a hit; signs, points and exponents are taken in by the widening
    // below. In "-1.5e3," a hit on the 5 gives the whole of -1.5e3.
    if (at >= text.size() || !(text[at] >= '0' && text[at] <= '9')) {
        return false;
    }
    begin = at;
    end = at;
    while (begin > 0 && isNumber(text[begin - 1])) {
        --begin;
    }
    while (end < text.size() && isNumber(text[end])) {
        ++end;
    }
    return true;
}

}  // namespace

std::string HostileNumber(std::mt19937_64& random) {
    // Several sit just past a type's range: 2147483648 is INT_MAX + 1, 4294967297 is 2^32 + 1 and
    // becomes 1 when cut to 32 bits, 1e39 exceeds float and 1e400 exceeds double. "00", "-", "1."
    // and ".5" are not valid JSON at all.
    static const std::array<const char*, 22> numbers = {
        "18446744073709551615",
        "18446744071562067968",
        "9223372036854775808",
        "-9223372036854775809",
        "2147483648",
        "-2147483649",
        "4294967297",
        "1e39",
        "-1e39",
        "1e400",
        "-1e400",
        "1e-400",
        "-0",
        "0.0",
        "1.9",
        "3e9",
        "99999999999999999999999999999",
        "1E+2",
        "00",
        "-",
        "1.",
        ".5",
    };
    return numbers[Pick(random, numbers.size())];
}

std::string MutateBytes(std::string text, std::mt19937_64& random, size_t maxBytes) {
    // The steps build on each other: each picks its place in the text the earlier ones left.
    const int steps = 1 + static_cast<int>(random() % 4);
    for (int step = 0; step < steps; ++step) {
        // The + 1 makes the end of the text a possible place. That suits insert, while the erase
        // and the slice have to test for it.
        const size_t at = Pick(random, text.size() + 1);
        switch (random() % 12) {
            case 0:  // flip a bit
                if (!text.empty()) {
                    text[Pick(random, text.size())] ^= static_cast<char>(1u << (random() % 8));
                }
                break;
            case 1:  // insert a byte of any value
                text.insert(at, 1, static_cast<char>(random() % 256));
                break;
            case 2:  // delete a run
                if (at < text.size()) {
                    text.erase(at, 1 + Pick(random, std::min<size_t>(64, text.size() - at)));
                }
                break;
            case 3:  // cut the file short
                text.resize(Pick(random, text.size() + 1));
                break;
            case 4:  // repeat a slice
                if (at < text.size()) {
                    const std::string slice = text.substr(at, 1 + Pick(random, 200));
                    const int times = 1 + static_cast<int>(random() % 200);
                    // Stops before the text reaches maxBytes; 200 slices of 200 bytes could
                    // otherwise add 40,000 bytes in one step.
                    for (int i = 0; i < times && text.size() + slice.size() < maxBytes; ++i) {
                        text.insert(at, slice);
                    }
                }
                break;
            case 5:  // a NUL byte
                text.insert(at, 1, '\0');
                break;
            case 6:
            case 7: {  // a hostile number in place of a number
                size_t begin = 0;
                size_t end = 0;
                // Blind tries, 50 at most, so a text without digits passes through this step
                // unchanged. For an empty text Pick gives 0 and NumberAround refuses it.
                for (int tries = 0; tries < 50; ++tries) {
                    if (NumberAround(text, Pick(random, text.size()), begin, end)) {
                        text.replace(begin, end - begin, HostileNumber(random));
                        break;
                    }
                }
                break;
            }
            case 8:  // deep nesting
                text.insert(at, std::string(1 + Pick(random, 5000), random() % 2 ? '[' : '{'));
                break;
            case 9:  // trailing bytes
                text += random() % 2 ? std::string("garbage") : std::string(1, '\0') + "x";
                break;
            case 10:  // a value of another kind
                text.insert(at, random() % 2 ? "true" : "\"text\"");
                break;
            default: {  // random bytes
                std::string noise(Pick(random, 512), '\0');
                for (char& c : noise) {
                    c = static_cast<char>(random() % 256);
                }
                // Overwrites no more than the bytes left after at; longer noise makes the text
                // grow. With 10 bytes left and 30 of noise, 10 go and 30 come in.
                text.replace(at, std::min(noise.size(), text.size() - at), noise);
                break;
            }
        }
    }
    // Insertions such as the nesting run have no limit of their own, so the size is enforced here.
    if (text.size() > maxBytes) {
        text.resize(maxBytes);
    }
    return text;
}

}  // namespace Hazards
