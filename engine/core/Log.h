#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace spdlog::sinks {
class sink;
}

namespace Engine {

/// Sets up the game's log: the console, and a file when a path is given. The console shows
/// information and above (warnings and above when quiet); files get debug lines too. Until
/// StartRunLog is called, the lines are also kept in memory for the run's log file.
void InitializeLogging(const std::string& logFilePath = {}, bool quietConsole = false);

/// Starts this run's log file in `folder` (created when missing), named by the time of the run
/// ("grimhalde-20270103-141502-123.log"), beginning with every line logged so far; of the
/// run files there, only the `keep` newest stay. Returns the file's path, or why it cannot be
/// written; the game goes on logging to the console either way.
Result<std::string> StartRunLog(const std::string& folder, int keep);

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
