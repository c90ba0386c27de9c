#include "app/ScriptRunner.h"

#include "app/QuitSignals.h"
#include "engine/core/Clock.h"

#include <spdlog/spdlog.h>

namespace Grimhalde {

void ScriptRunner::BeforeFrame() {
    while (!_executor.Busy() && !Engine::Application::QuitRequested()) {
        std::optional<ScriptCommand> command;
        if (_next < _commands.size()) {
            command = _commands[_next++];
        } else if (_stream != nullptr) {
            // In lockstep the frame waits for the writer, a signal to quit breaking the wait.
            command = _stream->Next();
            while (!command && _lockstep && !_stream->Ended() && QuitSignals::Received() == 0) {
                command = _stream->Next(0.1);
            }
        }
        if (!command) {
            if (_stream != nullptr && _stream->Ended() && !_endReported) {
                // The driver has gone: no game is left running for nobody.
                _endReported = true;
                spdlog::info("the script's standard input has closed; quitting");
                Engine::Application::Quit();
            }
            return;
        }
        if (!_executor.Begin(*command)) {
            ++_failed;
        }
    }
}

}  // namespace Grimhalde
