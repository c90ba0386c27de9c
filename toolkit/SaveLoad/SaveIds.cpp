/*
 * Tests an id before it becomes part of a path and makes a refused one fit for a log line.
 */
#include "toolkit/SaveLoad/SaveIds.h"

namespace Quillmere::Toolwright::SaveLoad {

bool IsSafeSaveId(std::string_view id) {
    if (id.empty() || id == "." || id.size() > MaxSaveIdLength ||
        id.find("..") != std::string_view::npos) {
        return false;
    }
    for (const char c : id) {
        // Unsigned, because where char is signed the UTF-8 bytes from 0x80 up would be negative
        // and pass for control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || c == ':' || byte < 0x20 || byte == 0x7f) {
            return false;
        }
    }
    return true;
}

std::string PrintableSaveId(std::string_view id) {
    // Twice the limit, so an id slightly too long is still logged whole.
    constexpr size_t shown = 2 * MaxSaveIdLength;
    std::string printable(id.substr(0, shown));
    for (char& c : printable) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            c = '?';
        }
    }
    if (id.size() > shown) {
        printable += "...";
    }
    return printable;
}

}  // namespace Quillmere::Toolwright::SaveLoad
