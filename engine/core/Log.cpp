/*
 * Builds the default spdlog logger and lets tests record what passes through it. InitializeLogging
 * installs a new default logger, while LogCapture adds a recording sink to whichever logger is the
 * default when it is constructed. Logging must therefore be set up first: a capture made earlier
 * stays on the old logger and sees none of the new lines.
 */
#include "engine/core/Log.h"

#include <algorithm>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace Engine {
namespace {

// The base class holds `mutex_` while it calls sink_it_, so that method must not lock it again,
// whereas Lines and Clear must.
class CaptureSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    std::vector<LogCapture::Line> Lines() {
        std::lock_guard lock(mutex_);
        return _lines;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        _lines.clear();
    }

protected:
    void sink_it_(const spdlog::details::log_msg& message) override {
        const auto level = spdlog::level::to_string_view(message.level);
        // The message only views its text, so both strings are copied. The payload is the bare
        // text, without a time or level prefix.
        _lines.push_back({level == "warning" ? "warning" : std::string(level.data(), level.size()),
                          std::string(message.payload.data(), message.payload.size())});
    }
    void flush_() override {}

private:
    std::vector<LogCapture::Line> _lines;
};

}  // namespace

void InitializeLogging(const std::string& logFilePath, bool quietConsole) {
    std::vector<spdlog::sink_ptr> sinks;
    auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    if (quietConsole) {
        // This limit is on the console sink alone, so a log file still receives info lines.
        console->set_level(spdlog::level::warn);
    }
    sinks.push_back(console);
    if (!logFilePath.empty()) {
        try {
            sinks.push_back(std::make_shared<spdlog::sinks::basic_file_sink_mt>(logFilePath, true));
        } catch (const spdlog::spdlog_ex& error) {
            // The new logger is not installed yet, so this goes to the previous default one;
            // set-up then continues with the console alone.
            spdlog::error("cannot open log file '{}': {}", logFilePath, error.what());
        }
    }
    auto logger = std::make_shared<spdlog::logger>("grimhalde", sinks.begin(), sinks.end());
    logger->set_level(spdlog::level::info);
    logger->flush_on(spdlog::level::info);
    spdlog::set_default_logger(logger);
}

LogCapture::LogCapture() : _sink(std::make_shared<CaptureSink>()) {
    spdlog::default_logger()->sinks().push_back(_sink);
}

LogCapture::~LogCapture() {
    auto& sinks = spdlog::default_logger()->sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), _sink), sinks.end());
}

std::vector<LogCapture::Line> LogCapture::Lines() const {
    return static_cast<CaptureSink&>(*_sink).Lines();
}

bool LogCapture::Contains(std::string_view text) const {
    const auto lines = Lines();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const Line& line) { return line.text.find(text) != std::string::npos; });
}

// Both must match on the same line, and the level is compared whole: "warn" does not find
// "warning".
bool LogCapture::Contains(std::string_view level, std::string_view text) const {
    const auto lines = Lines();
    return std::any_of(lines.begin(), lines.end(), [&](const Line& line) {
        return line.level == level && line.text.find(text) != std::string::npos;
    });
}

size_t LogCapture::Count(std::string_view level) const {
    const auto lines = Lines();
    return static_cast<size_t>(std::count_if(
        lines.begin(), lines.end(), [&](const Line& line) { return line.level == level; }));
}

void LogCapture::Clear() {
    static_cast<CaptureSink&>(*_sink).Clear();
}

}  // namespace Engine
