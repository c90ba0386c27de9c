// The in-game console's line handling: opening and closing, typing, Enter, bad lines, drawing.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/CommandExecutor.h"
#include "app/DebugConsole.h"
#include "app/ScriptParser.h"
#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/render/NullRenderer.h"
#include "tests/render/StandInRenderer.h"

using Grimhalde::CommandExecutor;
using Grimhalde::DebugConsole;
using Key = Grimhalde::DebugConsole::Key;

namespace {

// Drives a DebugConsole through key presses, typed text and direct Submit calls, then checks its
// open state, its input line, its output and the effect of its commands. Lines pass from the
// console to the CommandExecutor, which acts on the fixture's World. The tests call BeforeFrame
// before they look for a command's effect, and several read that effect from the engine's global
// time scale. The drawing tests hand the console a renderer that records calls in place of a
// screen.
class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        _world.CreateScene("Console");
        // The time scale is global, so it is reset both before and after each test; a 0.5 left
        // behind would fail a later test that expects 1.
        Engine::Time::SetTimeScale(1.0f);
    }
    void TearDown() override { Engine::Time::SetTimeScale(1.0f); }

    void Type(const std::string& text) { _console.TypeText(text); }
    bool OutputHas(const std::string& text) const {
        for (const std::string& line : _console.OutputLines()) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // The order of these three matters: each is built from the one above it, and destruction runs
    // in reverse, so no reference outlives its target.
    Engine::World _world;
    CommandExecutor _executor{_world, nullptr, nullptr};
    DebugConsole _console{_executor};
};

TEST_F(ConsoleTest, KeysOpenCloseAndEditTheLine) {
    // Each step: a key or typed text, then the state expected after it.
    struct Step {
        std::optional<Key> key;
        const char* text;
        bool open;
        const char* input;
    };
    // All steps act on one console, so each expected state builds on the steps before it;
    // inserting a step changes what the later ones must expect.
    const Step steps[] = {
        {std::nullopt, "wait", false, ""},  // typing while closed goes nowhere
        {Key::Backspace, "", false, ""},
        {Key::Toggle, "", true, ""},
        {std::nullopt, "`wait 1", true, "wait 1"},  // the opening key's character is dropped
        {Key::Backspace, "", true, "wait "},
        {std::nullopt, "\xC3\xA9", true, "wait \xC3\xA9"},
        {Key::Backspace, "", true, "wait "},  // a whole UTF-8 character goes
        {std::nullopt, "\t2\n", true, "wait \t2"},
        {Key::Close, "", false, "wait \t2"},  // Escape keeps the line for the next opening
        {Key::Toggle, "", true, "wait \t2"},
        {Key::Toggle, "", false, "wait \t2"},
    };
    std::vector<bool> told;
    _console.SetOpenChangedCallback([&told](bool open) { told.push_back(open); });
    int index = 0;
    for (const Step& step : steps) {
        if (step.key) {
            _console.PressKey(*step.key);
        } else {
            Type(step.text);
        }
        EXPECT_EQ(_console.IsOpen(), step.open) << "step " << index;
        EXPECT_EQ(_console.Input(), step.input) << "step " << index;
        ++index;
    }
    // The callback fires on changes only: Toggle opens, Close shuts, then two Toggles open and
    // shut again. The typing and Backspace made while closed add no entry.
    EXPECT_EQ(told, (std::vector<bool>{true, false, true, false}));
}

TEST_F(ConsoleTest, EnterRunsTheLineThroughTheExecutor) {
    _console.PressKey(Key::Toggle);
    Type("timescale 0.25");
    _console.PressKey(Key::Submit);
    EXPECT_EQ(_console.Input(), "");
    EXPECT_TRUE(OutputHas("> timescale 0.25"));
    _console.BeforeFrame();
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.25f);

    // A timed command holds the next line back until it is over.
    Type("frames 2");
    _console.PressKey(Key::Submit);
    Type("timescale 0.5");
    _console.PressKey(Key::Submit);
    int frames = 0;
    // Both lines are entered before any frame runs. If the second did not wait, 0.5 would be set
    // in the first pass and the count would stop at 1. The limit of 10 ends the loop should the
    // command never run, and the exact comparison works because 0.5 has an exact float value.
    while (Engine::Time::TimeScale() != 0.5f && frames < 10) {
        _console.BeforeFrame();
        _world.Step(0.01f);
        ++frames;
    }
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.5f);
    EXPECT_GE(frames, 2);
}

TEST_F(ConsoleTest, AMalformedLineShowsTheParsersMessageAndDoesNothing) {
    const std::vector<std::string> lines = {
        "jump 3",
        "wait",
        "wait soon",
        "frames -2",
        "touch sideways 0 1 2",
        "timescale",
        "\xFF\xFE\x01",
        "click",
        std::string(4000, 'x'),
    };
    _console.PressKey(Key::Toggle);
    int number = 0;
    for (const std::string& line : lines) {
        // The expected message comes from the parser itself, with lines numbered from 1 in the
        // order submitted, so the test doesn't depend on the wording.
        const std::string expected = Grimhalde::ScriptParser::ParseLine(line, ++number).Error;
        // An empty message would let the search below match on the bare warning prefix.
        ASSERT_FALSE(expected.empty()) << line;
        EXPECT_FALSE(_console.Submit(line));
        EXPECT_TRUE(OutputHas("warning: console: " + expected)) << line;
        _console.BeforeFrame();
        EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f) << line;
    }
    // Typed and entered, a bad line answers the same way.
    Type("jump 3");
    _console.PressKey(Key::Submit);
    EXPECT_TRUE(OutputHas("> jump 3"));
    EXPECT_TRUE(OutputHas(Grimhalde::ScriptParser::ParseLine("jump 3", 1).Error));
    // Blank lines and comments are fine and print nothing.
    EXPECT_TRUE(_console.Submit("   "));
    EXPECT_TRUE(_console.Submit("# nothing"));
    EXPECT_TRUE(_console.IsOpen());
}

TEST_F(ConsoleTest, ARunTimeProblemOfACommandIsShown) {
    // The console is never opened here: Submit accepts a line and output is kept while it is
    // closed.
    _console.Submit("click NoSuchButton");
    _console.BeforeFrame();
    EXPECT_TRUE(OutputHas("error: "));
    EXPECT_TRUE(OutputHas("NoSuchButton"));
    EXPECT_LE(_console.OutputLines().size(), DebugConsole::kShownLines);
}

/// Counts the screen-space calls.
class CountingRenderer final : public Engine::Testing::StandInRenderer {
public:
    void DrawRect(const glm::vec2& position, const glm::vec2& size,
                  const glm::vec4& color) override {
        Rects.push_back({position, size, color});
    }
    void DrawText(Engine::Font&, std::string_view text, const glm::vec2&,
                  const Engine::TextStyle&) override {
        // Copies the text, since a string_view need not outlive the call.
        Texts.emplace_back(text);
    }

    struct Rect {
        glm::vec2 position, size;
        glm::vec4 color;
    };
    std::vector<Rect> Rects;
    std::vector<std::string> Texts;
};

TEST_F(ConsoleTest, DrawsATranslucentPanelAtTheTopOnlyWhileOpen) {
    CountingRenderer renderer;
    _console.Draw(renderer, nullptr);
    EXPECT_TRUE(renderer.Rects.empty());

    _console.PressKey(Key::Toggle);
    _console.Draw(renderer, nullptr);
    ASSERT_FALSE(renderer.Rects.empty());
    const CountingRenderer::Rect& panel = renderer.Rects.front();
    const float height = DebugConsole::PanelHeight(720.0f);
    // Y grows upwards, so position plus height is the top edge: a panel 300 high would start at
    // 420 and end at 720.
    EXPECT_FLOAT_EQ(panel.position.y + panel.size.y, 720.0f);
    EXPECT_FLOAT_EQ(panel.size.x, 1280.0f);
    EXPECT_FLOAT_EQ(panel.size.y, height);
    EXPECT_GT(height, 100.0f);
    EXPECT_LT(height, 720.0f * 0.6f);
    EXPECT_GT(panel.color.a, 0.3f);
    EXPECT_LT(panel.color.a, 1.0f);
}

TEST_F(ConsoleTest, DrawsTheOutputAndTheInputLineWithAFont) {
    CountingRenderer renderer;
    const auto font =
        renderer.LoadFont(std::string(GRIMHALDE_ASSETS_DIR) + "/fonts/DejaVuSans.ttf");
    if (!font.Ok()) {
        GTEST_SKIP() << "the interface font is not in the build's assets: " << font.Error();
    }
    _console.PressKey(Key::Toggle);
    _console.Submit("nonsense");
    Type("wait 1");
    _console.Draw(renderer, font.Value().get());
    // Calling back() or front() on an empty vector is undefined, so the test must stop here if
    // nothing was drawn.
    ASSERT_FALSE(renderer.Texts.empty());
    EXPECT_EQ(renderer.Texts.back(), "] wait 1_");
    // One text for each output line, oldest index first, plus the input line, which is drawn last
    // between its prompt and cursor.
    EXPECT_EQ(renderer.Texts.size(), _console.OutputLines().size() + 1);
    EXPECT_EQ(renderer.Texts.front(), _console.OutputLines().front());
}

}  // namespace
