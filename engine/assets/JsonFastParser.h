#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Engine {

/// A quick reader of well-formed JSON into the same document the JSON library builds (numbers
/// typed alike, the last of duplicate keys kept). It gives up on anything it does not accept,
/// a syntax error or an input it leaves to the library (a byte order mark, very deep nesting);
/// callers then parse with the library, which reports the error in its own words.
namespace JsonFastParser {

/// The document, or nothing when the text has to go the library's way.
std::optional<nlohmann::json> TryParse(std::string_view text);

}  // namespace JsonFastParser
}  // namespace Engine
