#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

/// How deep any JSON file of the game may nest. Every reader of the library walks a tree by
/// recursion somewhere (writing it out, comparing, reading fields), so a file nested tens of
/// thousands deep must be refused before it becomes a tree at all. Real files nest under 20.
constexpr int JsonMaxDepth = 512;

/// What makes a text unfit to be read as JSON before any parsing: a NUL byte (the library stops
/// reading there, so what follows it would go unseen) or nesting deeper than `maxDepth`.
struct JsonTextProblem {
    size_t offset = 0;  // of the NUL byte, or of the bracket one level too deep
    std::string message;
};

/// One linear pass over `text`, skipping string contents; nothing when the text may be parsed.
std::optional<JsonTextProblem> FindJsonTextProblem(std::string_view text,
                                                   int maxDepth = JsonMaxDepth);

}  // namespace Engine
