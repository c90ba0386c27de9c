#pragma once

#include <string>

#include <glm/vec3.hpp>

namespace Grimhalde {

/// One command of a script or of the console, already checked.
struct ScriptCommand {
    enum class Kind {
        Wait,         // Seconds (unscaled)
        Frames,       // Count
        Touch,        // Phase, Id, X, Y (pixels from the window's top-left, y down)
        Joystick,     // X = horizontal, Y = vertical, Seconds
        Click,        // Name; IfShown: only when the button is shown, else nothing
        Teleport,     // Name, or Position when HasPosition
        Face,         // Name, or Position when HasPosition
        Watch,        // Name: keeps the view on the object while it can be seen, Seconds at most
        TimeScale,    // Value
        Screenshot,   // Name = file
        Dump,         // Name = file; "-": one line to standard output; GameOnly: dump-game
        Focus,        // HasFocus: the application lost or regained focus
        App,          // Name = "background", "foreground", "low-memory" or "terminate"
        Gl,           // Name = "reset": the GL context is destroyed and made anew
        Ad,           // Name = "complete", "skip" or "close": answers the local test advertisement
        Fps,          // Value = 1 (on) or 0 (off): the frame-rate read-out
        Key,          // Action, Name = the key's name
        MouseMove,    // X, Y: window units moved, y down
        MouseButton,  // Action Down or Up: the left button
        Option,       // Name = the option, Word = its value as written
        Bind,         // Name = the action, Word = the key's name
        Pad,          // Action, Name = the controller button's name
        PadStick,     // X, Y: the left stick, -1..1, y down
        PadUnplug,    // the controller goes away
        Quit,
    };
    enum class TouchPhase { Down, Move, Up };
    enum class KeyAction { Down, Up, Press };

    Kind Type = Kind::Quit;
    int Line = 0;
    std::string Text;  // the line as written, for messages
    float Seconds = 0.0f;
    long long Count = 0;
    TouchPhase Phase = TouchPhase::Down;
    KeyAction Action = KeyAction::Press;
    int Id = 0;
    float X = 0.0f;
    float Y = 0.0f;
    float Value = 0.0f;
    std::string Name;
    std::string Word;
    bool HasPosition = false;
    bool HasFocus = true;
    bool IfShown = false;
    bool GameOnly = false;
    glm::vec3 Position{0.0f};
};

}  // namespace Grimhalde
