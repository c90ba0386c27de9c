#include "engine/assets/JsonDocument.h"

#include <cstdio>
#include <memory>

#include <fmt/format.h>

#include "engine/assets/JsonFastParser.h"

namespace Engine::JsonDocument {

std::optional<nlohmann::json> Parse(std::string_view text, const std::string& file,
                                    ProblemLog& problems) {
    // Well-formed files take the quick way; the rest are parsed again by the library so that
    // errors read exactly as it words them.
    if (std::optional<nlohmann::json> document = JsonFastParser::TryParse(text)) {
        return document;
    }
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

std::optional<std::string> ReadText(const std::filesystem::path& path, const std::string& file,
                                    ProblemLog& problems) {
    // Read in one go: streaming through iostreams costs more than the parse of a large scene.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream(std::fopen(path.c_str(), "rb"),
                                                                 &std::fclose);
    if (stream == nullptr) {
        problems.Report({file, 0, 0, {}, {}, fmt::format("cannot open '{}'", path.string())});
        return std::nullopt;
    }
    std::string text;
    char chunk[65536];
    if (std::fseek(stream.get(), 0, SEEK_END) == 0) {
        if (const long size = std::ftell(stream.get()); size > 0) {
            text.reserve(static_cast<size_t>(size));
        }
        std::rewind(stream.get());
    }
    while (const size_t got = std::fread(chunk, 1, sizeof chunk, stream.get())) {
        text.append(chunk, got);
    }
    return text;
}

std::optional<nlohmann::json> Read(const std::filesystem::path& path, const std::string& file,
                                   ProblemLog& problems) {
    const std::optional<std::string> text = ReadText(path, file, problems);
    if (!text) {
        return std::nullopt;
    }
    return Parse(*text, file, problems);
}

}  // namespace Engine::JsonDocument
