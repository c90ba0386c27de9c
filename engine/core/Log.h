#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace spdlog::sinks {
class sink;
}

namespace Engine {

/// Sets up the game's log: the console, and a file when a path is given.
void InitializeLogging(const std::string& logFilePath = {}, bool quietConsole = false);

/// Collects every line logged while it lives, so tests can assert on what was logged.
class LogCapture {
public:
    struct Line {
        std::string level;  // "info", "warning", "error", ...
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> Lines() const;
    bool Contains(std::string_view text) const;
    bool Contains(std::string_view level, std::string_view text) const;
    size_t Count(std::string_view level) const;
    void Clear();

private:
    std::shared_ptr<spdlog::sinks::sink> _sink;
};

}  // namespace Engine
