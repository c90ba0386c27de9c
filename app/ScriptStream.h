#pragma once

#include <optional>
#include <string>

#include "app/ScriptCommand.h"

namespace Grimhalde {

/// Script commands read from a stream as they arrive (`--script -`: standard input), so that a
/// driver outside the game can look at what a command told it (a `dump -` line) before it sends
/// the next. Lines are read without ever blocking the frame unless asked to wait; a malformed
/// line is logged with its number and counted, and reading goes on.
class ScriptStream {
public:
    /// Reads from the open file descriptor `fd` (not closed here).
    explicit ScriptStream(int fd) : _fd(fd) {}

    /// The next command, if a whole line has arrived. With `waitSeconds` > 0 it waits up to that
    /// long for one; never when the stream has ended.
    std::optional<ScriptCommand> Next(double waitSeconds = 0.0);
    /// The writer closed its end and every line has been handed out.
    bool Ended() const { return _closed && _pending.empty(); }
    int MalformedCount() const { return _malformed; }

private:
    /// Reads what has arrived, waiting up to `waitSeconds` for the first bytes.
    void Fill(double waitSeconds);
    std::optional<ScriptCommand> TakeLine();

    int _fd;
    std::string _pending;  // bytes read, not yet a whole line
    bool _closed = false;
    int _lines = 0;
    int _malformed = 0;
};

}  // namespace Grimhalde
