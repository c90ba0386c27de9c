#pragma once

#include <deque>
#include <string>

#include "app/CommandExecutor.h"

namespace Grimhalde {

/// The in-game console: the script commands typed one line at a time. A malformed line is
/// answered in the log and nothing happens; lines typed while a timed command runs wait their
/// turn. The window's key handler opens it and feeds Submit.
class DebugConsole {
public:
    explicit DebugConsole(CommandExecutor& executor) : _executor(executor) {}

    bool IsOpen() const { return _open; }
    void Toggle() { _open = !_open; }
    /// One typed line; false (with the reason logged) when it is malformed.
    bool Submit(const std::string& line);
    /// Once a frame, before the world steps.
    void BeforeFrame();

private:
    CommandExecutor& _executor;
    bool _open = false;
    std::deque<ScriptCommand> _queued;
    int _lines = 0;
};

}  // namespace Grimhalde
