/*
 * Starts queued commands until one stays busy or a quit is requested; failures are counted, not
 * retried.
 */
#include "app/ScriptRunner.h"

#include "engine/core/Clock.h"

namespace Grimhalde {

void ScriptRunner::BeforeFrame() {
    while (!_executor.Busy() && _next < _commands.size() && !Engine::Application::QuitRequested()) {
        if (!_executor.Begin(_commands[_next++])) {
            ++_failed;
        }
    }
}

}  // namespace Grimhalde
