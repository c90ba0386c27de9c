#include "engine/core/JsonTextCheck.h"

#include <fmt/format.h>

namespace Engine {

std::optional<JsonTextProblem> FindJsonTextProblem(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\0') {
            return JsonTextProblem{i, fmt::format("a NUL byte at offset {}", i)};
        }
        if (inString) {
            if (c == '\\') {
                // The escaped character cannot close the string; a NUL there is still caught.
                if (i + 1 < text.size() && text[i + 1] != '\0') {
                    ++i;
                }
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                if (++depth > maxDepth) {
                    return JsonTextProblem{
                        i,
                        fmt::format("nested more than {} levels deep (at offset {})", maxDepth, i)};
                }
                break;
            case ']':
            case '}':
                // A stray closer is the parser's to report; it cannot make the text deeper.
                depth = depth > 0 ? depth - 1 : 0;
                break;
            default:
                break;
        }
    }
    return std::nullopt;
}

}  // namespace Engine
