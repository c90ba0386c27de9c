#pragma once

#include <string>
#include <vector>

#include "app/CommandExecutor.h"
#include "app/ScriptCommand.h"

namespace Grimhalde {

/// Runs a parsed script against the live game, in order: once a frame, before the world steps,
/// it carries out commands until one takes time. When the script ends, the game goes on (until
/// it quits by itself, by --max-frames, or by a `quit` line).
class ScriptRunner {
public:
    ScriptRunner(std::vector<ScriptCommand> commands, CommandExecutor& executor)
        : _commands(std::move(commands)), _executor(executor) {}

    void BeforeFrame();
    bool Finished() const { return _next >= _commands.size(); }
    /// Commands that failed so far (each logged with its line).
    int FailedCount() const { return _failed; }

private:
    std::vector<ScriptCommand> _commands;
    CommandExecutor& _executor;
    size_t _next = 0;
    int _failed = 0;
};

}  // namespace Grimhalde
