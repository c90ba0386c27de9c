#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandExecutor.h"

namespace Engine {
class Font;
class IRenderer;
}  // namespace Engine

namespace spdlog::sinks {
class sink;
}  // namespace spdlog::sinks

namespace Grimhalde {

/// The in-game console: the script commands typed one line at a time. While open it takes the
/// typed text; Enter runs the line through the script parser and the same CommandExecutor as
/// scripts (a malformed line prints the parser's message and nothing happens; lines entered
/// while a timed command runs wait their turn). It shows the last lines of the game's log,
/// which is where commands report their problems. The window's event handler turns keys and
/// text into PressKey / TypeText; Draw puts it on screen, a translucent panel at the top.
class DebugConsole {
public:
    /// The keys the console acts on; every other key it swallows while open.
    enum class Key { Toggle, Submit, Backspace, Close };
    /// Output lines shown under the input line.
    static constexpr size_t kShownLines = 8;
    /// Longest input line kept, in bytes.
    static constexpr size_t kMaxInput = 512;

    explicit DebugConsole(CommandExecutor& executor);
    ~DebugConsole();
    DebugConsole(const DebugConsole&) = delete;
    DebugConsole& operator=(const DebugConsole&) = delete;

    bool IsOpen() const { return _open; }
    void Open() { SetOpen(true); }
    void Close() { SetOpen(false); }
    void Toggle() { SetOpen(!_open); }
    /// Told true when the console opens and false when it closes (the window starts and stops
    /// text input with it).
    void SetOpenChangedCallback(std::function<void(bool open)> callback) {
        _openChanged = std::move(callback);
    }

    /// A key pressed; Submit, Backspace and Close do nothing while the console is closed.
    void PressKey(Key key);
    /// Text typed while open (UTF-8, from the window's text input); dropped while closed. The
    /// back-quote that opens the console is not part of the language and is dropped too.
    void TypeText(std::string_view text);
    /// The line being typed.
    const std::string& Input() const { return _input; }

    /// Runs one line as if typed and entered; false (with the parser's message logged and
    /// shown) when it is malformed.
    bool Submit(const std::string& line);
    /// Once a frame, before the world steps: starts the queued commands the executor is free
    /// for.
    void BeforeFrame();

    /// The last output lines, oldest first: echoed input ("> wait 1") and log lines.
    std::vector<std::string> OutputLines() const;

    /// The panel's height in screen pixels on a screen `screenHeight` pixels high.
    static float PanelHeight(float screenHeight);
    /// Draws the panel over the top of the screen when open (screen-space calls only, so call
    /// it last in the frame). Without a font only the panel is drawn.
    void Draw(Engine::IRenderer& renderer, Engine::Font* font) const;

    struct OutputBuffer;

private:
    void SetOpen(bool open);

    CommandExecutor& _executor;
    bool _open = false;
    std::function<void(bool)> _openChanged;
    std::string _input;
    std::deque<ScriptCommand> _queued;
    int _lines = 0;
    std::shared_ptr<OutputBuffer> _output;
    std::shared_ptr<spdlog::sinks::sink> _sink;  // the log sink feeding _output
};

}  // namespace Grimhalde
