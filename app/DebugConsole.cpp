#include "app/DebugConsole.h"

#include <spdlog/spdlog.h>

#include "app/ScriptParser.h"

namespace Grimhalde {

bool DebugConsole::Submit(const std::string& line) {
    ScriptParser::LineResult parsed = ScriptParser::ParseLine(line, ++_lines);
    if (!parsed.Error.empty()) {
        spdlog::warn("console: {} (in '{}')", parsed.Error, line);
        return false;
    }
    if (parsed.Command) {
        _queued.push_back(std::move(*parsed.Command));
    }
    return true;
}

void DebugConsole::BeforeFrame() {
    while (!_executor.Busy() && !_queued.empty()) {
        const ScriptCommand command = std::move(_queued.front());
        _queued.pop_front();
        _executor.Begin(command);
    }
}

}  // namespace Grimhalde
