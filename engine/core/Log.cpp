/*
 * Builds the process's default spdlog logger and changes its list of sinks as the run goes on.
 * InitializeLogging installs a logger whose ring buffer holds early lines; StartRunLog writes
 * those lines to a new file, attaches that file as a sink, drops the buffer and deletes old run
 * files. That order matters, since the buffer exists only between the two calls. LogCapture hooks
 * its own sink into whichever logger is the default when it is constructed, so replacing the
 * logger afterwards cuts it off from new lines.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace Engine {
namespace {

// The base sink holds `mutex_` while it calls sink_it_, so that override must not lock it again;
// Lines and Clear are called from outside and must.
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
        // The payload is only a view that ends with the log call, so the text is copied.
        _lines.push_back({level == "warning" ? "warning" : std::string(level.data(), level.size()),
                          std::string(message.payload.data(), message.payload.size())});
    }
    void flush_() override {}

private:
    std::vector<LogCapture::Line> _lines;
};

}  // namespace

namespace {

/// The lines of the run before its log file opened, at most this many.
constexpr size_t kEarlyLines = 2000;

// Returns a reference so callers can set or reset the pointer; null before InitializeLogging and
// again after DropEarlyLines.
std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt>& EarlyLines() {
    static std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> early;
    return early;
}

void DropEarlyLines() {
    auto& early = EarlyLines();
    if (early != nullptr) {
        auto& sinks = spdlog::default_logger()->sinks();
        // Erasing compares against `early`, so the reset has to come after it.
        sinks.erase(std::remove(sinks.begin(), sinks.end(), early), sinks.end());
        early.reset();
    }
}

}  // namespace

void InitializeLogging(const std::string& logFilePath, bool quietConsole) {
    std::vector<spdlog::sink_ptr> sinks;
    auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    console->set_level(quietConsole ? spdlog::level::warn : spdlog::level::info);
    sinks.push_back(console);
    if (!logFilePath.empty()) {
        try {
            sinks.push_back(std::make_shared<spdlog::sinks::basic_file_sink_mt>(logFilePath, true));
        } catch (const spdlog::spdlog_ex& error) {
            // The new logger is not installed yet, so this goes to the previous default logger.
            spdlog::error("cannot open log file '{}': {}", logFilePath, error.what());
        }
    }
    EarlyLines() = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(kEarlyLines);
    sinks.push_back(EarlyLines());
    auto logger = std::make_shared<spdlog::logger>("grimhalde", sinks.begin(), sinks.end());
    // The logger lets debug through and each sink narrows it: the console by its own level, the
    // file and ring buffer not at all.
    logger->set_level(spdlog::level::debug);
    logger->flush_on(spdlog::level::info);
    spdlog::set_default_logger(logger);
}

Result<std::string> StartRunLog(const std::string& folder, int keep) {
    namespace fs = std::filesystem;
    std::error_code code;
    fs::create_directories(folder, code);
    // Checked separately because create_directories also returns false for a folder that already
    // exists.
    if (!fs::is_directory(folder, code)) {
        DropEarlyLines();
        return Failure{"'" + folder + "' is not a folder and cannot be created"};
    }
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const long long millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::string path = fmt::format("{}/grimhalde-{}-{:03d}.log", folder, stamp, millis);
    // Two runs in the same millisecond get different names: "-123.log", then "-123-1.log".
    for (int again = 1; fs::exists(path, code); ++again) {
        path = fmt::format("{}/grimhalde-{}-{:03d}-{}.log", folder, stamp, millis, again);
    }
    {
        // The block closes this stream before spdlog opens the same path.
        std::ofstream file(path, std::ios::binary);
        if (EarlyLines() != nullptr) {
            for (const std::string& line : EarlyLines()->last_formatted()) {
                // Formatted lines already carry their line ending.
                file << line;
            }
        }
        if (!file) {
            DropEarlyLines();
            return Failure{"'" + path + "' cannot be written"};
        }
    }
    try {
        // `false` appends; truncating would erase the early lines just written.
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, false);
        sink->set_level(spdlog::level::debug);
        spdlog::default_logger()->sinks().push_back(sink);
    } catch (const spdlog::spdlog_ex& failure) {
        DropEarlyLines();
        return Failure{failure.what()};
    }
    DropEarlyLines();
    // Only the run files are counted and removed; their names sort by time.
    std::vector<fs::path> runs;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, code)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file(code) && name.starts_with("grimhalde-") &&
            name.ends_with(".log")) {
            runs.push_back(entry.path());
        }
    }
    std::sort(runs.begin(), runs.end());
    // Adding on the left avoids unsigned wraparound when there are fewer runs than `keep`. With 5
    // runs and `keep` 3, indexes 0 and 1 go; a `keep` below 1 counts as 1.
    for (size_t i = 0; i + static_cast<size_t>(std::max(keep, 1)) < runs.size(); ++i) {
        fs::remove(runs[i], code);
    }
    return path;
}

LogCapture::LogCapture() : _sink(std::make_shared<CaptureSink>()) {
    // Debug lines are not captured.
    _sink->set_level(spdlog::level::info);
    spdlog::default_logger()->sinks().push_back(_sink);
}

LogCapture::~LogCapture() {
    auto& sinks = spdlog::default_logger()->sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), _sink), sinks.end());
}

std::vector<LogCapture::Line> LogCapture::Lines() const {
    // The cast holds because the constructor only ever stores a CaptureSink.
    return static_cast<CaptureSink&>(*_sink).Lines();
}

bool LogCapture::Contains(std::string_view text) const {
    const auto lines = Lines();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const Line& line) { return line.text.find(text) != std::string::npos; });
}

bool LogCapture::Contains(std::string_view level, std::string_view text) const {
    const auto lines = Lines();
    return std::any_of(lines.begin(), lines.end(), [&](const Line& line) {
        return line.level == level && line.text.find(text) != std::string::npos;
    });
}

// The level must match spdlog's full name exactly, such as "warning".
size_t LogCapture::Count(std::string_view level) const {
    const auto lines = Lines();
    return static_cast<size_t>(std::count_if(
        lines.begin(), lines.end(), [&](const Line& line) { return line.level == level; }));
}

void LogCapture::Clear() {
    static_cast<CaptureSink&>(*_sink).Clear();
}

}  // namespace Engine
