#include "engine/assets/JsonDocument.h"

#include <cstdio>
#include <memory>

#include <fmt/format.h>

#include "engine/core/JsonTextCheck.h"

namespace Engine::JsonDocument {

namespace {

// Lines and columns count from 1; `end` is the offset of the character meant.
void LineAndColumn(std::string_view text, size_t end, int& line, int& column) {
    line = 1;
    column = 1;
    for (size_t i = 0; i < std::min(end, text.size()); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
}

}  // namespace

std::optional<nlohmann::json> Parse(std::string_view text, const std::string& file,
                                    ProblemLog& problems) {
    int line = 1;
    int column = 1;
    // Before the library sees it: a NUL byte would end its reading silently, and a tree nested
    // too deep could not be walked without running out of stack.
    if (const std::optional<JsonTextProblem> problem = FindJsonTextProblem(text)) {
        LineAndColumn(text, problem->offset, line, column);
        problems.Report({file, line, column, {}, {}, "bad JSON: " + problem->message});
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& error) {
        // The byte offset points just past the offending character.
        LineAndColumn(text, error.byte > 0 ? error.byte - 1 : 0, line, column);
        // Drop the library's "[json.exception...] parse error at line x, column y: " prefix.
        std::string message = error.what();
        if (const size_t colon = message.find(": "); colon != std::string::npos) {
            message = message.substr(colon + 2);
        }
        problems.Report({file, line, column, {}, {}, "bad JSON: " + message});
    } catch (const std::exception& error) {
        problems.Report({file, 0, 0, {}, {}, std::string("bad JSON: ") + error.what()});
    }
    return std::nullopt;
}

std::optional<std::string> ReadText(AssetStream& stream, const std::string& file,
                                    ProblemLog& problems) {
    Result<std::string> text = stream.ReadAll();
    if (!text.Ok()) {
        problems.Report({file, 0, 0, {}, {}, text.Error()});
        return std::nullopt;
    }
    return std::move(text).Value();
}

std::optional<nlohmann::json> Read(AssetStream& stream, const std::string& file,
                                   ProblemLog& problems) {
    const std::optional<std::string> text = ReadText(stream, file, problems);
    if (!text) {
        return std::nullopt;
    }
    return Parse(*text, file, problems);
}

}  // namespace Engine::JsonDocument
