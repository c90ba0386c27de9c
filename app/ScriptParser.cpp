/*
 * Turns script text into checked ScriptCommand values, or into a message that says why a line is
 * malformed. ParseScript cuts the text at newlines and hands each piece to ParseLine, which drops
 * the comment, splits the rest into words and lets the first word choose the branch that checks
 * the arguments and fills the command. Fixed arguments come from the split words, while names that
 * may hold spaces are taken from the line itself by Rest. Nothing is executed here and no state is
 * kept between calls, so a single line can be parsed as well as a whole script.
 */
#include "app/ScriptParser.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/input/Key.h"
#include "engine/input/PadButton.h"

namespace Grimhalde {
namespace {

// A run of whitespace counts as one separator, so no word is ever empty, and there is no quoting
// that would keep a space inside a word.
std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    std::istringstream stream{std::string(text)};
    std::string word;
    while (stream >> word) {
        words.push_back(word);
    }
    return words;
}

// Returns a view into the caller's characters, not a copy, so it must not outlive them. '\r' is
// trimmed as well, which makes lines ending in CR LF read like those ending in LF.
std::string_view Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The whole word must be a number: from_chars stops at the first character it cannot use, so
// "1.5s" leaves ptr short of the end and fails. It ignores the locale, takes no leading '+' and
// accepts "inf" and "nan", which the isfinite test turns away. `value` may have been written even
// when the result is false.
bool ReadFloat(const std::string& word, float& value) {
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, value);
    return result.ec == std::errc{} && result.ptr == end && std::isfinite(value);
}

// Follows the same whole-word rule as ReadFloat, so "2.5" and "3x" fail. A number too large for
// long long is an error too and does not wrap.
bool ReadInt(const std::string& word, long long& value) {
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, value);
    return result.ec == std::errc{} && result.ptr == end;
}

// The text after the command word, as one name (names may hold spaces).
std::string Rest(std::string_view line, const std::string& command) {
    // `command` must be the first word of the line, since only its length is cut off: "click Play
    // Button" loses 5 characters and leaves "Play Button". Spaces inside the name stay as written.
    // The min keeps remove_prefix within the view, as a longer prefix would be undefined
    // behaviour.
    std::string_view rest = Trim(line);
    rest.remove_prefix(std::min(rest.size(), command.size()));
    return std::string(Trim(rest));
}

}  // namespace

// Command is set only at the very end, once the checks of the chosen branch have passed, so an
// error never comes with a half-filled command. A result with neither Command nor Error means
// there was nothing on the line.
ScriptParser::LineResult ScriptParser::ParseLine(std::string_view rawLine, int lineNumber) {
    LineResult result;
    std::string_view line = rawLine;
    // The comment goes first, so '#' cannot be part of a name: "click Door #2" is read as "click
    // Door".
    if (const size_t hash = line.find('#'); hash != std::string_view::npos) {
        line = line.substr(0, hash);
    }
    line = Trim(line);
    const std::vector<std::string> words = Words(line);
    if (words.empty()) {
        return result;
    }
    // A fresh command has the kind Quit, so a branch that did not set Type would end up as a quit.
    ScriptCommand command;
    command.Line = lineNumber;
    command.Text = std::string(line);
    const std::string& verb = words[0];
    const size_t arguments = words.size() - 1;
    // Both helpers write into `result` by reference. `fail` also hands back a copy for the branch
    // to return, while `needs` only records the message and leaves the return to its caller.
    auto fail = [&](const std::string& message) {
        result.Error = message;
        return result;
    };
    // Call it before reading words[1] and beyond: the exact count is what keeps those indexes in
    // range.
    auto needs = [&](size_t count, const char* usage) -> bool {
        if (arguments != count) {
            result.Error = "'" + verb + "' takes " + usage;
            return false;
        }
        return true;
    };

    if (verb == "wait") {
        command.Type = ScriptCommand::Kind::Wait;
        if (!needs(1, "one number of seconds: wait SECONDS")) {
            return result;
        }
        // NaN cannot slip past the comparison with 0, because ReadFloat has already refused it.
        if (!ReadFloat(words[1], command.Seconds) || command.Seconds < 0.0f) {
            return fail("'" + words[1] + "' is not a number of seconds (0 or more)");
        }
    } else if (verb == "frames") {
        command.Type = ScriptCommand::Kind::Frames;
        if (!needs(1, "one whole number: frames N")) {
            return result;
        }
        if (!ReadInt(words[1], command.Count) || command.Count < 0) {
            return fail("'" + words[1] + "' is not a whole number of frames (0 or more)");
        }
    } else if (verb == "touch") {
        command.Type = ScriptCommand::Kind::Touch;
        if (!needs(4, "a phase, an id and a position: touch down|move|up ID X Y")) {
            return result;
        }
        if (words[1] == "down") {
            command.Phase = ScriptCommand::TouchPhase::Down;
        } else if (words[1] == "move") {
            command.Phase = ScriptCommand::TouchPhase::Move;
        } else if (words[1] == "up") {
            command.Phase = ScriptCommand::TouchPhase::Up;
        } else {
            return fail("the touch phase must be down, move or up, not '" + words[1] + "'");
        }
        // Read as long long and held to 0 to 1000 before the cast, so narrowing to int cannot
        // change the value.
        long long id = 0;
        if (!ReadInt(words[2], id) || id < 0 || id > 1000) {
            return fail("'" + words[2] + "' is not a touch id (0 to 1000)");
        }
        command.Id = static_cast<int>(id);
        // Positions have no range check, so negative ones and ones outside the window are
        // accepted.
        if (!ReadFloat(words[3], command.X) || !ReadFloat(words[4], command.Y)) {
            return fail("the touch position must be two numbers of pixels");
        }
    } else if (verb == "joystick") {
        command.Type = ScriptCommand::Kind::Joystick;
        if (!needs(3, "a deflection and a duration: joystick H V SECONDS")) {
            return result;
        }
        // The reads stand before the range tests in the chain, so abs() sees values that were
        // really parsed. Exactly -1 and 1 pass.
        if (!ReadFloat(words[1], command.X) || !ReadFloat(words[2], command.Y) ||
            std::abs(command.X) > 1.0f || std::abs(command.Y) > 1.0f) {
            return fail("the joystick deflection must be two numbers from -1 to 1");
        }
        if (!ReadFloat(words[3], command.Seconds) || command.Seconds < 0.0f) {
            return fail("'" + words[3] + "' is not a number of seconds (0 or more)");
        }
    } else if (verb == "click" || verb == "click-if-shown" || verb == "screenshot" ||
               verb == "dump" || verb == "dump-game") {
        const bool dump = verb == "dump" || verb == "dump-game";
        command.Type = verb == "click" || verb == "click-if-shown" ? ScriptCommand::Kind::Click
                       : verb == "screenshot"                      ? ScriptCommand::Kind::Screenshot
                                                                   : ScriptCommand::Kind::Dump;
        command.IfShown = verb == "click-if-shown";
        command.GameOnly = verb == "dump-game";
        // Rest cuts as many characters as this verb has, so "click-if-shown Start Game" and "click
        // Start Game" both give "Start Game". The words are not counted, because the name may hold
        // several.
        command.Name = Rest(line, verb);
        if (command.Name.empty()) {
            return fail("'" + verb + "' needs " +
                        (verb == "screenshot" || dump ? "a file name" : "an object name"));
        }
    } else if (verb == "watch") {
        command.Type = ScriptCommand::Kind::Watch;
        command.Name = Rest(line, verb);
        // The time limit is fixed, as the syntax has no place for one: "watch Door 5" looks for an
        // object named "Door 5".
        command.Seconds = 10.0f;
        if (command.Name.empty()) {
            return fail("'watch' needs an object name");
        }
    } else if (verb == "teleport" || verb == "face") {
        command.Type =
            verb == "teleport" ? ScriptCommand::Kind::Teleport : ScriptCommand::Kind::Face;
        // Exactly three finite numbers make a position and anything else is a name: "teleport 1 2
        // 3" sets Position, while "teleport 1 2" and "teleport Room 1 2" set Name. An object named
        // "1 2 3" therefore cannot be reached by name. Reading into locals leaves Position
        // untouched when only some of the words are numbers.
        float x = 0.0f, y = 0.0f, z = 0.0f;
        if (arguments == 3 && ReadFloat(words[1], x) && ReadFloat(words[2], y) &&
            ReadFloat(words[3], z)) {
            command.HasPosition = true;
            command.Position = {x, y, z};
        } else {
            command.Name = Rest(line, verb);
            if (command.Name.empty()) {
                return fail("'" + verb + "' needs an object name or a position X Y Z");
            }
        }
    } else if (verb == "timescale") {
        command.Type = ScriptCommand::Kind::TimeScale;
        if (!needs(1, "one number: timescale VALUE")) {
            return result;
        }
        if (!ReadFloat(words[1], command.Value) || command.Value < 0.0f) {
            return fail("'" + words[1] + "' is not a time scale (0 or more)");
        }
    } else if (verb == "focus") {
        command.Type = ScriptCommand::Kind::Focus;
        if (!needs(1, "lost or gained: focus lost|gained")) {
            return result;
        }
        if (words[1] != "lost" && words[1] != "gained") {
            return fail("the focus must be lost or gained, not '" + words[1] + "'");
        }
        // Only the two accepted words get this far, so one comparison settles it.
        command.HasFocus = words[1] == "gained";
    } else if (verb == "app") {
        command.Type = ScriptCommand::Kind::App;
        if (!needs(1, "one moment: app background|foreground|low-memory|terminate")) {
            return result;
        }
        if (words[1] != "background" && words[1] != "foreground" && words[1] != "low-memory" &&
            words[1] != "terminate") {
            return fail("'app' takes background, foreground, low-memory or terminate, not '" +
                        words[1] + "'");
        }
        command.Name = words[1];
    } else if (verb == "gl") {
        command.Type = ScriptCommand::Kind::Gl;
        if (!needs(1, "one word: gl reset")) {
            return result;
        }
        if (words[1] != "reset") {
            return fail("'gl' takes reset, not '" + words[1] + "'");
        }
        command.Name = words[1];
    } else if (verb == "ad") {
        command.Type = ScriptCommand::Kind::Ad;
        if (!needs(1, "one answer: ad complete|skip|close")) {
            return result;
        }
        if (words[1] != "complete" && words[1] != "skip" && words[1] != "close") {
            return fail(
                "the answer to the test advertisement must be complete, skip or close, not '" +
                words[1] + "'");
        }
        command.Name = words[1];
    } else if (verb == "fps") {
        command.Type = ScriptCommand::Kind::Fps;
        if (!needs(1, "on or off: fps on|off")) {
            return result;
        }
        if (words[1] != "on" && words[1] != "off") {
            return fail("'fps' takes on or off, not '" + words[1] + "'");
        }
        command.Value = words[1] == "on" ? 1.0f : 0.0f;
    } else if (verb == "key") {
        command.Type = ScriptCommand::Kind::Key;
        if (!needs(2, "an action and a key: key down|up|press NAME")) {
            return result;
        }
        if (words[1] == "down") {
            command.Action = ScriptCommand::KeyAction::Down;
        } else if (words[1] == "up") {
            command.Action = ScriptCommand::KeyAction::Up;
        } else if (words[1] == "press") {
            command.Action = ScriptCommand::KeyAction::Press;
        } else {
            return fail("the key action must be down, up or press, not '" + words[1] + "'");
        }
        // The lookup only proves that the name is known. Its result is dropped and the command
        // carries the text.
        if (!Engine::KeyFromName(words[2])) {
            return fail("'" + words[2] +
                        "' names no key (letters, digits, left, right, up, down, escape, return, "
                        "enter, backspace, tab, space, backquote, back, f1 to f12)");
        }
        command.Name = words[2];
    } else if (verb == "mouse") {
        // Each form tests the argument count before it looks at words[1], so a bare "mouse"
        // reaches the usage message without reading past the end. Type is set inside the forms
        // because they are different kinds.
        if (arguments == 3 && words[1] == "move") {
            command.Type = ScriptCommand::Kind::MouseMove;
            if (!ReadFloat(words[2], command.X) || !ReadFloat(words[3], command.Y) ||
                std::abs(command.X) > 100000.0f || std::abs(command.Y) > 100000.0f) {
                return fail("the mouse's movement must be two numbers of window units");
            }
        } else if (arguments == 2 && words[1] == "button" &&
                   (words[2] == "down" || words[2] == "up")) {
            command.Type = ScriptCommand::Kind::MouseButton;
            command.Action =
                words[2] == "down" ? ScriptCommand::KeyAction::Down : ScriptCommand::KeyAction::Up;
        } else {
            return fail("'mouse' takes: mouse move DX DY, or mouse button down|up");
        }
    } else if (verb == "bind") {
        command.Type = ScriptCommand::Kind::Bind;
        if (!needs(2, "an action and a key: bind ACTION KEY")) {
            return result;
        }
        // Only the word count is checked, so an unknown action or key name still makes a command
        // here, unlike with `key`.
        command.Name = words[1];
        command.Word = words[2];
    } else if (verb == "option") {
        command.Type = ScriptCommand::Kind::Option;
        if (!needs(2, "a name and a value: option NAME VALUE")) {
            return result;
        }
        // As with `bind`, neither the name nor the value is looked up.
        command.Name = words[1];
        command.Word = words[2];
    } else if (verb == "pad") {
        // The forms differ in argument count as well as in their first word: 1 for unplug, 3 for
        // stick, 2 for a button. "pad stick 1" has two arguments and a first word that is no
        // button action, so it matches none and gets the usage message.
        if (arguments == 1 && words[1] == "unplug") {
            command.Type = ScriptCommand::Kind::PadUnplug;
        } else if (arguments == 3 && words[1] == "stick") {
            command.Type = ScriptCommand::Kind::PadStick;
            if (!ReadFloat(words[2], command.X) || !ReadFloat(words[3], command.Y) ||
                std::abs(command.X) > 1.0f || std::abs(command.Y) > 1.0f) {
                return fail("the stick's deflection must be two numbers from -1 to 1");
            }
        } else if (arguments == 2 &&
                   (words[1] == "down" || words[1] == "up" || words[1] == "press")) {
            command.Type = ScriptCommand::Kind::Pad;
            command.Action = words[1] == "down" ? ScriptCommand::KeyAction::Down
                             : words[1] == "up" ? ScriptCommand::KeyAction::Up
                                                : ScriptCommand::KeyAction::Press;
            if (!Engine::PadButtonFromName(words[2])) {
                return fail("'" + words[2] +
                            "' names no controller button (a, b, x, y, back, start, up, down, "
                            "left, right)");
            }
            command.Name = words[2];
        } else {
            return fail("'pad' takes: pad down|up|press BUTTON, pad stick X Y, or pad unplug");
        }
    } else if (verb == "quit") {
        command.Type = ScriptCommand::Kind::Quit;
        // Extra words are refused, so "quit now" is an error.
        if (!needs(0, "nothing")) {
            return result;
        }
    } else {
        return fail("unknown command '" + verb +
                    "' (known: wait, frames, touch, joystick, click, click-if-shown, teleport, "
                    "face, watch, timescale, screenshot, dump, dump-game, focus, app, ad, fps, "
                    "key, mouse, bind, option, pad, quit)");
    }
    result.Command = std::move(command);
    return result;
}

// All or nothing: the commands gathered before a malformed line are cleared, so a caller never
// gets the first part of a broken script.
ScriptParser::ScriptResult ScriptParser::ParseScript(std::string_view text) {
    ScriptResult result;
    int lineNumber = 0;
    size_t start = 0;
    while (start <= text.size()) {
        // find gives npos when no newline is left, and min turns that into the end of the text.
        // For "wait 1\nquit" the pieces run from 0 to 6 and from 7 to 11, the size.
        const size_t end = std::min(text.find('\n', start), text.size());
        // Blank and comment lines are counted too, so the number matches the line's place in the
        // text.
        ++lineNumber;
        const std::string_view line = text.substr(start, end - start);
        LineResult parsed = ParseLine(line, lineNumber);
        if (!parsed.Error.empty()) {
            // `line` is the piece before ParseLine stripped it, so the message quotes the comment
            // along with the command.
            result.Error = "line " + std::to_string(lineNumber) + ": " + parsed.Error + " (in '" +
                           std::string(Trim(line)) + "')";
            result.ErrorLine = lineNumber;
            result.Commands.clear();
            return result;
        }
        if (parsed.Command) {
            result.Commands.push_back(std::move(*parsed.Command));
        }
        // A text that ends in a newline takes one more pass, over an empty piece that yields no
        // command. An empty text makes just that one pass.
        if (end == text.size()) {
            break;
        }
        start = end + 1;
    }
    return result;
}

}  // namespace Grimhalde
