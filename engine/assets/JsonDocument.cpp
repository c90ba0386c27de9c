#include "engine/assets/JsonDocument.h"

#include <fstream>
#include <sstream>

#include <fmt/format.h>

namespace Engine::JsonDocument {

std::optional<nlohmann::json> Parse(std::string_view text, const std::string& file,
                                    ProblemLog& problems) {
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& error) {
        // The byte offset points just past the offending character; count lines up to it.
        const size_t end = std::min(error.byte > 0 ? error.byte - 1 : 0, text.size());
        int line = 1;
        int column = 1;
        for (size_t i = 0; i < end; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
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

std::optional<nlohmann::json> Read(const std::filesystem::path& path, const std::string& file,
                                   ProblemLog& problems) {
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        problems.Report({file, 0, 0, {}, {}, fmt::format("cannot open '{}'", path.string())});
        return std::nullopt;
    }
    std::ostringstream text;
    text << stream.rdbuf();
    return Parse(text.str(), file, problems);
}

}  // namespace Engine::JsonDocument
