#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/CommandExecutor.h"
#include "app/ScriptCommand.h"
#include "app/ScriptStream.h"

namespace Grimhalde {

/// Runs a script against the live game, in order: once a frame, before the world steps, it
/// carries out commands until one takes time. The commands come parsed from a file, or from a
/// stream as they arrive. When a script file ends, the game goes on (until it quits by itself, by
/// --max-frames, or by a `quit` line); when the stream closes, it quits.
class ScriptRunner {
public:
    ScriptRunner(std::vector<ScriptCommand> commands, CommandExecutor& executor)
        : _commands(std::move(commands)), _executor(executor) {}
    /// Commands from `stream` as they arrive. With `lockstep` a frame never runs while the
    /// runner has nothing to do: it waits for the next line (or the stream's end), so the
    /// writer's thinking costs no game time. When the stream ends, the game quits.
    ScriptRunner(std::unique_ptr<ScriptStream> stream, bool lockstep, CommandExecutor& executor)
        : _stream(std::move(stream)), _lockstep(lockstep), _executor(executor) {}

    void BeforeFrame();
    bool Finished() const {
        return _next >= _commands.size() && (_stream == nullptr || _stream->Ended());
    }
    /// Commands that failed so far (each logged with its line), malformed streamed lines among
    /// them.
    int FailedCount() const {
        return _failed + (_stream != nullptr ? _stream->MalformedCount() : 0);
    }

private:
    std::vector<ScriptCommand> _commands;
    std::unique_ptr<ScriptStream> _stream;
    bool _lockstep = false;
    CommandExecutor& _executor;
    size_t _next = 0;
    int _failed = 0;
    bool _endReported = false;
};

}  // namespace Grimhalde
