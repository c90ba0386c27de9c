#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ScriptCommand.h"

namespace Grimhalde {

/// Reads the script language, one command a line; `#` starts a comment, blank lines are
/// skipped:
///     wait SECONDS | frames N | touch down|move|up ID X Y | joystick H V SECONDS | click NAME
///     teleport NAME | teleport X Y Z | face NAME | timescale VALUE | screenshot FILE
///     dump FILE (or - for standard output) | dump-game FILE | quit
class ScriptParser {
public:
    struct LineResult {
        std::optional<ScriptCommand> Command;  // empty for a blank or comment line
        std::string Error;                     // set when the line is malformed
    };
    struct ScriptResult {
        std::vector<ScriptCommand> Commands;
        /// "line 3: ..." for the first malformed line; empty when all are sound.
        std::string Error;
        int ErrorLine = 0;
    };

    static LineResult ParseLine(std::string_view line, int lineNumber);
    /// Stops at the first malformed line.
    static ScriptResult ParseScript(std::string_view text);
};

}  // namespace Grimhalde
