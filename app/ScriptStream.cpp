/*
 * Turns bytes from a file descriptor into script commands, one whole line at a time. Next first
 * hands out what is already buffered and calls Fill to read more only when TakeLine finds no
 * command. The two share _pending: Fill appends raw bytes, TakeLine cuts lines off its front.
 */
#include "app/ScriptStream.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>

#include <spdlog/spdlog.h>

#include "app/ScriptParser.h"

namespace Grimhalde {

std::optional<ScriptCommand> ScriptStream::Next(double waitSeconds) {
    if (std::optional<ScriptCommand> command = TakeLine()) {
        return command;
    }
    // A zero wait still polls once, so input that has already arrived is picked up even when the
    // caller won't wait.
    Fill(0.0);
    while (true) {
        if (std::optional<ScriptCommand> command = TakeLine()) {
            return command;
        }
        // Tested only after TakeLine, so lines still buffered when the stream closes are handed
        // out first.
        if (_closed || waitSeconds <= 0.0) {
            return std::nullopt;
        }
        // Waits in short slices, so that the caller's deadline holds however the bytes come.
        const double slice = std::min(waitSeconds, 0.1);
        // The whole slice is charged even if bytes came sooner: 0.25 allows at most three waits,
        // of 0.1, 0.1 and 0.05.
        waitSeconds -= slice;
        Fill(slice);
    }
}

void ScriptStream::Fill(double waitSeconds) {
    if (_closed) {
        return;
    }
    pollfd watched{_fd, POLLIN, 0};
    // Rounded up, so 0.0004 s polls for 1 ms instead of not waiting.
    int timeout = static_cast<int>(std::ceil(waitSeconds * 1000.0));
    while (true) {
        const int ready = poll(&watched, 1, timeout);
        if (ready < 0 && errno == EINTR) {
            return;  // a signal (a request to quit) is the frame loop's to answer
        }
        if (ready <= 0) {
            return;
        }
        char buffer[4096];
        const ssize_t count = read(_fd, buffer, sizeof buffer);
        if (count < 0 && (errno == EINTR || errno == EAGAIN)) {
            return;
        }
        if (count <= 0) {
            if (count < 0) {
                spdlog::error("script from standard input: reading failed ({}); no more commands",
                              errno);
            }
            _closed = true;
            // A last line without its newline still counts.
            if (!_pending.empty() && _pending.back() != '\n') {
                // TakeLine needs the newline to empty _pending; otherwise Ended would stay false.
                _pending.push_back('\n');
            }
            return;
        }
        _pending.append(buffer, static_cast<size_t>(count));
        // Takes whatever else has already arrived, without waiting again.
        timeout = 0;
    }
}

std::optional<ScriptCommand> ScriptStream::TakeLine() {
    while (true) {
        const size_t end = _pending.find('\n');
        if (end == std::string::npos) {
            return std::nullopt;
        }
        const std::string line = _pending.substr(0, end);
        _pending.erase(0, end + 1);
        // Blank and malformed lines count too, keeping logged numbers in step with the input.
        ++_lines;
        ScriptParser::LineResult parsed = ScriptParser::ParseLine(line, _lines);
        if (!parsed.Error.empty()) {
            ++_malformed;
            spdlog::error("script line {}: {} (in '{}'); the line is skipped", _lines, parsed.Error,
                          line);
            continue;
        }
        // A line with neither error nor command is passed over.
        if (parsed.Command) {
            return std::move(parsed.Command);
        }
    }
}

}  // namespace Grimhalde
