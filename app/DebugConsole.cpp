/*
 * Turns typed lines into script commands and shows what became of them. Submitted text is echoed,
 * parsed and queued; BeforeFrame hands the queue to the executor as it falls free, so entering a
 * line does not run it yet. Replies come back through the log: a sink added to spdlog's default
 * logger copies messages into a buffer that Draw reads. Console and sink share ownership of that
 * buffer, and its mutex covers nothing else: the typed text and the queue have no lock and belong
 * to one thread.
 */
#include "app/DebugConsole.h"

#include <algorithm>
#include <mutex>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include "app/ScriptParser.h"
#include "engine/render/IRenderer.h"

namespace Grimhalde {

/// Lines for the console, written from any thread that logs and read on the main one.
struct DebugConsole::OutputBuffer {
    static constexpr size_t kKept = 64;

    // The oldest lines go first: the 65th pushes out the 1st. Nothing in here may log, since the
    // sink would come back for this mutex while it is held.
    void Add(std::string line) {
        const std::lock_guard lock(mutex);
        lines.push_back(std::move(line));
        while (lines.size() > kKept) {
            lines.pop_front();
        }
    }

    mutable std::mutex mutex;
    std::deque<std::string> lines;
};

namespace {

// The log as the console shows it: one line per message, warnings and errors marked.
class ConsoleSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    explicit ConsoleSink(std::shared_ptr<DebugConsole::OutputBuffer> output)
        : _output(std::move(output)) {
        set_level(spdlog::level::info);
    }

protected:
    // base_sink calls this with its own mutex held, so it must not log to the same logger. The
    // payload is the bare message without time or level, hence the prefix, which LineColor looks
    // for later.
    void sink_it_(const spdlog::details::log_msg& message) override {
        std::string text(message.payload.begin(), message.payload.end());
        if (message.level >= spdlog::level::err) {
            text = "error: " + text;
        } else if (message.level == spdlog::level::warn) {
            text = "warning: " + text;
        }
        _output->Add(std::move(text));
    }
    void flush_() override {}

private:
    std::shared_ptr<DebugConsole::OutputBuffer> _output;
};

// Drops the last UTF-8 character (its lead byte and continuation bytes).
void PopCharacter(std::string& text) {
    // Continuation bytes have the form 10xxxxxx. For "é" (C3 A9) the loop removes A9, goes on,
    // removes C3 and stops; an ASCII letter takes one pass.
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((byte & 0xC0) != 0x80) {
            break;
        }
    }
}

glm::vec4 LineColor(const std::string& line) {
    if (line.rfind("error: ", 0) == 0) {
        return {1.0f, 0.32f, 0.28f, 1.0f};
    }
    if (line.rfind("warning: ", 0) == 0) {
        return {1.0f, 0.78f, 0.25f, 1.0f};
    }
    if (line.rfind("> ", 0) == 0) {
        return {0.55f, 0.85f, 1.0f, 1.0f};
    }
    return {0.78f, 0.78f, 0.78f, 1.0f};
}

// Follows the screen from 500 to about 1154 pixels high: 1080 gives 28.08, while 400 is held at
// 13.
float TextSize(float screenHeight) {
    return std::clamp(screenHeight * 0.026f, 13.0f, 30.0f);
}

}  // namespace

DebugConsole::DebugConsole(CommandExecutor& executor)
    : _executor(executor), _output(std::make_shared<OutputBuffer>()) {
    _sink = std::make_shared<ConsoleSink>(_output);
    spdlog::default_logger()->sinks().push_back(_sink);
}

DebugConsole::~DebugConsole() {
    // The console goes with the game's world, once worker threads have stopped logging.
    auto& sinks = spdlog::default_logger()->sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), _sink), sinks.end());
}

void DebugConsole::SetOpen(bool open) {
    if (open == _open) {
        return;
    }
    // Set before the callback, so that IsOpen() already gives the new state inside it. Queued
    // commands and half-typed text survive closing.
    _open = open;
    if (_openChanged) {
        _openChanged(open);
    }
}

void DebugConsole::PressKey(Key key) {
    // Handled ahead of the open check, as this key must also work while the console is closed.
    if (key == Key::Toggle) {
        Toggle();
        return;
    }
    if (!_open) {
        return;
    }
    switch (key) {
        case Key::Submit: {
            const std::string line = std::move(_input);
            // A moved-from string has no promised content, so it is emptied explicitly.
            _input.clear();
            Submit(line);
            break;
        }
        case Key::Backspace:
            PopCharacter(_input);
            break;
        case Key::Close:
            Close();
            break;
        case Key::Toggle:
            break;
    }
}

void DebugConsole::TypeText(std::string_view text) {
    if (!_open) {
        return;
    }
    // The cast to unsigned matters: where char is signed, UTF-8 bytes from 0x80 up would be
    // negative and be dropped as control characters.
    for (const char c : text) {
        // Control characters never belong in a line; the back-quote is the console's own key.
        if (c == '`' || (static_cast<unsigned char>(c) < 0x20 && c != '\t')) {
            continue;
        }
        if (_input.size() >= kMaxInput) {
            break;
        }
        _input += c;
    }
}

// Blank lines are neither echoed nor counted. A malformed one is both, and its warning reaches the
// panel through the sink. True means accepted, not carried out: the command may still fail later.
bool DebugConsole::Submit(const std::string& line) {
    if (line.find_first_not_of(" \t") == std::string::npos) {
        return true;
    }
    _output->Add("> " + line);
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
    // Instant commands run one after another in the same frame; the first timed one makes Busy()
    // true and leaves the rest queued. Script commands share this executor, so a script's wait
    // holds typed lines back too.
    while (!_executor.Busy() && !_queued.empty()) {
        const ScriptCommand command = std::move(_queued.front());
        _queued.pop_front();
        _executor.Begin(command);
    }
}

std::vector<std::string> DebugConsole::OutputLines() const {
    const std::lock_guard lock(_output->mutex);
    // With 64 lines kept and 8 shown this is 56; the test avoids unsigned wrap-around when there
    // are fewer. The lines are copied under the lock, so drawing needs none.
    const size_t first =
        _output->lines.size() > kShownLines ? _output->lines.size() - kShownLines : 0;
    return {_output->lines.begin() + static_cast<std::ptrdiff_t>(first), _output->lines.end()};
}

// Normally 12.25 text sizes: at 1080 pixels, 28.08 * 12.25, about 344.
float DebugConsole::PanelHeight(float screenHeight) {
    const float size = TextSize(screenHeight);
    // The input line, the shown output lines and a margin above and below.
    return std::min(screenHeight, size * 1.25f * static_cast<float>(kShownLines + 1) + size);
}

void DebugConsole::Draw(Engine::IRenderer& renderer, Engine::Font* font) const {
    if (!_open) {
        return;
    }
    const glm::vec2 screen(renderer.GetTargetSize());
    const float height = PanelHeight(screen.y);
    renderer.DrawRect({0.0f, screen.y - height}, {screen.x, height}, {0.0f, 0.0f, 0.0f, 0.78f});
    renderer.DrawRect({0.0f, screen.y - height - 2.0f}, {screen.x, 2.0f},
                      {0.3f, 0.45f, 0.6f, 0.9f});
    if (font == nullptr) {
        return;
    }
    Engine::TextStyle style;
    style.SizePixels = TextSize(screen.y);
    const float step = style.SizePixels * 1.25f;
    const float left = style.SizePixels * 0.6f;
    float top = screen.y - style.SizePixels * 0.5f;
    // Screen y grows upwards here, so each line is drawn a step lower by subtracting.
    for (const std::string& line : OutputLines()) {
        style.Color = LineColor(line);
        renderer.DrawText(*font, line, {left, top}, style);
        top -= step;
    }
    // The input line sits at the panel's bottom, whatever the number of output lines.
    style.Color = {1.0f, 1.0f, 1.0f, 1.0f};
    renderer.DrawText(*font, "] " + _input + "_",
                      {left, screen.y - height + style.SizePixels * 0.5f + step * 0.8f}, style);
}

}  // namespace Grimhalde
