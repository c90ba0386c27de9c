#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetStream.h"
#include "engine/assets/ProblemLog.h"

namespace Engine {

/// Reading JSON files at the loading boundary: syntax errors become a problem with the line and
/// column instead of an exception.
namespace JsonDocument {

/// Parses `text`; on a syntax error, a NUL byte or nesting deeper than `JsonMaxDepth` reports
/// it under `file` and returns nothing.
std::optional<nlohmann::json> Parse(std::string_view text, const std::string& file,
                                    ProblemLog& problems);

/// The rest of `stream`'s text; nothing (reported under `file`) when it cannot be read.
std::optional<std::string> ReadText(AssetStream& stream, const std::string& file,
                                    ProblemLog& problems);

/// Reads and parses the rest of `stream`; `file` is the name used in problems.
std::optional<nlohmann::json> Read(AssetStream& stream, const std::string& file,
                                   ProblemLog& problems);

}  // namespace JsonDocument
}  // namespace Engine
