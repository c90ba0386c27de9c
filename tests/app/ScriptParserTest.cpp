/*
 * Checks the script commands from a single line of text up to their effect on a running world. The
 * parser tests expect one of three outcomes from a line: a command, an error, or neither for a
 * line with nothing to run. The executor tests hand parsed commands to a small world and step it
 * by hand, since a command that takes time keeps the executor busy until enough frames have
 * passed. The console test puts typed lines in front of the same executor and lets them start in
 * turn before each frame.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/ScriptParser.h"

using Grimhalde::ScriptCommand;
using Grimhalde::ScriptParser;

// Each row gives a line, the kind it must parse to and its Name. Name stays empty when the
// arguments are numbers: "teleport CellarDoor" fills it, "teleport 1 0.5 -3" does not. The rows
// also cover a trailing comment, a leading tab, a trailing space and a name made of several words.
TEST(ScriptParserTest, ReadsEveryCommand) {
    struct Case {
        const char* line;
        ScriptCommand::Kind kind;
        const char* name;
    };
    const Case cases[] = {
        {"wait 0.5", ScriptCommand::Kind::Wait, ""},
        {"frames 10  # settle", ScriptCommand::Kind::Frames, ""},
        {"touch down 0 100 200", ScriptCommand::Kind::Touch, ""},
        {"touch move 1 120.5 200", ScriptCommand::Kind::Touch, ""},
        {"touch up 1 0 0", ScriptCommand::Kind::Touch, ""},
        {"joystick 0 1 2.5", ScriptCommand::Kind::Joystick, ""},
        {"click PlayButton", ScriptCommand::Kind::Click, "PlayButton"},
        {"click-if-shown InteractionButton", ScriptCommand::Kind::Click, "InteractionButton"},
        {"watch Grimhalde", ScriptCommand::Kind::Watch, "Grimhalde"},
        {"teleport CellarDoor", ScriptCommand::Kind::Teleport, "CellarDoor"},
        {"teleport 1 0.5 -3", ScriptCommand::Kind::Teleport, ""},
        {"face Grimhalde Room Door", ScriptCommand::Kind::Face, "Grimhalde Room Door"},
        {"face 8.9 1.2 6", ScriptCommand::Kind::Face, ""},
        {"timescale 0", ScriptCommand::Kind::TimeScale, ""},
        {"screenshot out/menu.png", ScriptCommand::Kind::Screenshot, "out/menu.png"},
        {"\tdump state.json ", ScriptCommand::Kind::Dump, "state.json"},
        {"focus lost", ScriptCommand::Kind::Focus, ""},
        {"app background", ScriptCommand::Kind::App, "background"},
        {"app foreground", ScriptCommand::Kind::App, "foreground"},
        {"app low-memory", ScriptCommand::Kind::App, "low-memory"},
        {"app terminate", ScriptCommand::Kind::App, "terminate"},
        {"gl reset", ScriptCommand::Kind::Gl, "reset"},
        {"quit", ScriptCommand::Kind::Quit, ""},
        {"ad complete", ScriptCommand::Kind::Ad, "complete"},
        {"ad skip", ScriptCommand::Kind::Ad, "skip"},
        {"ad close", ScriptCommand::Kind::Ad, "close"},
        {"fps on", ScriptCommand::Kind::Fps, ""},
    };
    for (const Case& c : cases) {
        const auto result = ScriptParser::ParseLine(c.line, 1);
        ASSERT_TRUE(result.Error.empty()) << c.line << ": " << result.Error;
        // Must hold before the lines below look into the command, as reading an empty optional is
        // undefined.
        ASSERT_TRUE(result.Command.has_value()) << c.line;
        EXPECT_EQ(result.Command->Type, c.kind) << c.line;
        EXPECT_EQ(result.Command->Name, c.name) << c.line;
    }
    const auto touch = ScriptParser::ParseLine("touch move 3 12.5 40", 7).Command;
    EXPECT_EQ(touch->Phase, ScriptCommand::TouchPhase::Move);
    EXPECT_EQ(touch->Id, 3);
    EXPECT_EQ(touch->X, 12.5f);
    EXPECT_EQ(touch->Y, 40.0f);
    // The line number is the caller's second argument, handed through unchanged.
    EXPECT_EQ(touch->Line, 7);
    EXPECT_FALSE(ScriptParser::ParseLine("focus lost", 1).Command->HasFocus);
    EXPECT_TRUE(ScriptParser::ParseLine("focus gained", 1).Command->HasFocus);
    const auto teleport = ScriptParser::ParseLine("teleport 1 0.5 -3", 1).Command;
    EXPECT_TRUE(teleport->HasPosition);
    EXPECT_EQ(teleport->Position.z, -3.0f);
    const auto face = ScriptParser::ParseLine("face 8.9 1.2 6", 1).Command;
    EXPECT_TRUE(face->HasPosition);
    // 1.2 has no exact float, so this holds only when the text is converted to the same nearest
    // value as the literal.
    EXPECT_EQ(face->Position.y, 1.2f);
    EXPECT_TRUE(ScriptParser::ParseLine("click-if-shown UseButton", 1).Command->IfShown);
    EXPECT_FALSE(ScriptParser::ParseLine("click UseButton", 1).Command->IfShown);
    EXPECT_FALSE(ScriptParser::ParseLine("watch", 1).Error.empty()) << "watch needs a name";
}

// Neither an error nor a command: callers have to test both, as an empty Error alone does not mean
// there is something to run. The lone "\r" is what a blank line leaves when a file with Windows
// line endings is split at "\n".
TEST(ScriptParserTest, BlankAndCommentLinesAreSkipped) {
    for (const char* line : {"", "   ", "# a comment", "   # indented comment", "\r"}) {
        const auto result = ScriptParser::ParseLine(line, 1);
        EXPECT_TRUE(result.Error.empty()) << line;
        EXPECT_FALSE(result.Command.has_value()) << line;
    }
}

// Covers missing, surplus, non-numeric and out-of-range arguments, and unknown or wrongly cased
// words. "nan" and "inf" need a refusal of their own, because the standard number conversions
// accept them. Zero is a limit for timescale: 0 parses in the table above, -1 is refused here.
TEST(ScriptParserTest, MalformedLinesAreRefusedWithAReason) {
    const char* malformed[] = {
        "wait",
        "wait soon",
        "wait -1",
        "wait 1 2",
        "frames 2.5",
        "frames -3",
        "touch press 0 1 1",
        "touch down 0 1",
        "touch down x 1 1",
        "joystick 2 0 1",
        "joystick 0 0",
        "joystick 0 0 -1",
        "click",
        "teleport",
        "face",
        "timescale",
        "timescale -1",
        "timescale fast",
        "quit now",
        "jump 3",
        "dump",
        "ad",
        "ad watch",
        "ad skip now",
        "fps",
        "fps maybe",
        "WAIT 1",
        "wait nan",
        "wait inf",
        "focus",
        "focus away",
        "focus lost now",
        "app",
        "app sleep",
        "app terminate now",
        "gl",
        "gl lose",
        "gl reset now",
    };
    for (const char* line : malformed) {
        const auto result = ScriptParser::ParseLine(line, 1);
        EXPECT_FALSE(result.Error.empty()) << line;
        EXPECT_FALSE(result.Command.has_value()) << line;
    }
}

TEST(ScriptParserTest, AScriptStopsAtItsFirstMalformedLineWithTheLineNumber) {
    const auto good = ScriptParser::ParseScript("# start\nframes 3\n\nwait 0.1\nquit\n");
    EXPECT_TRUE(good.Error.empty());
    ASSERT_EQ(good.Commands.size(), 3u);
    EXPECT_EQ(good.Commands[1].Line, 4);

    const auto bad = ScriptParser::ParseScript("frames 3\nwait 1\nwiat 2\nquit 1\n");
    EXPECT_EQ(bad.ErrorLine, 3);
    EXPECT_NE(bad.Error.find("line 3"), std::string::npos) << bad.Error;
    EXPECT_NE(bad.Error.find("wiat"), std::string::npos) << bad.Error;
    EXPECT_TRUE(bad.Commands.empty());
}

// The executor and the console against a small live world.
#include "app/CommandExecutor.h"
#include "app/DebugConsole.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/MeshRenderer.h"

namespace {

// The order of the members matters: they are built from top to bottom, so the world exists before
// the input system is added to it, and both exist before the executor receives them.
struct LiveWorld {
    Engine::World world;
    Engine::InputSystem& input = world.AddSystem<Engine::InputSystem>();
    Grimhalde::CommandExecutor executor{world, &input, nullptr};

    LiveWorld() { world.CreateScene("Test"); }
    // The assertion leaves only this helper, not the calling test. The result of Begin is dropped
    // here, so tests that expect a command to fail call Begin themselves.
    void Run(const std::string& line) {
        const auto parsed = ScriptParser::ParseLine(line, 1);
        ASSERT_TRUE(parsed.Command.has_value()) << parsed.Error;
        executor.Begin(*parsed.Command);
    }
    // Steps the world 0.05 s at a time and returns how many frames the current command took, 0 if
    // it had already finished. The cap of 1000 turns a command that never ends into a failed count
    // instead of a hanging test.
    int FramesUntilIdle() {
        int frames = 0;
        while (executor.Busy() && frames < 1000) {
            world.Step(0.05f);
            ++frames;
        }
        return frames;
    }
};

}  // namespace

TEST(CommandExecutorTest, TimedCommandsLastTheirTimeAndTheJoystickIsReleasedAfter) {
    LiveWorld live;
    live.Run("frames 3");
    EXPECT_EQ(live.FramesUntilIdle(), 3);
    live.Run("wait 0.5");
    EXPECT_EQ(live.FramesUntilIdle(), 10) << "0.5 s of unscaled time at 0.05 s a frame";
    live.Run("timescale 0");
    live.Run("wait 0.1");
    EXPECT_EQ(live.FramesUntilIdle(), 2) << "waits count unscaled time";
    // The time scale is still 0 from above, so the joystick's time is unscaled as well: 0.2 s at
    // 0.05 s a frame is 4 frames.
    live.Run("joystick 0 1 0.2");
    EXPECT_TRUE(live.input.HasJoystickOverride());
    EXPECT_EQ(live.FramesUntilIdle(), 4);
    EXPECT_FALSE(live.input.HasJoystickOverride());
}

TEST(CommandExecutorTest, TouchCoordinatesCountFromTheWindowsTopLeftAndFailuresAreReported) {
    LiveWorld live;
    live.input.SetScreenSize({1000, 500});
    live.Run("touch down 0 100 20");  // near the top edge, as in a screenshot
    live.world.Step(0.02f);
    ASSERT_EQ(live.input.TouchCount(), 1);
    // The script's y of 20 is measured from the top of a window 500 high, and 500 - 20 = 480; x
    // stays as it is.
    EXPECT_EQ(live.input.GetTouch(0).Position, glm::vec2(100, 480)) << "touches count y up";

    const auto failing = ScriptParser::ParseLine("teleport NoSuchRoom", 1).Command;
    EXPECT_FALSE(live.executor.Begin(*failing)) << "no player and no such object";
    // A command that failed does not block the executor: the next one begins normally.
    EXPECT_TRUE(live.executor.Begin(*ScriptParser::ParseLine("frames 1", 2).Command));
}

TEST(CommandExecutorTest, TeleportAndFaceMoveAndTurnThePlayer) {
    LiveWorld live;
    Engine::GameObject& player = live.world.CreateObject("Player");
    // The camera is the player's child, so turning the player turns the view sideways, while up
    // and down is the camera's own local angle.
    Engine::GameObject& camera = live.world.CreateObject("PlayerCamera", &player.GetTransform());
    camera.GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    live.world.CreateObject("CellarDoor").GetTransform().SetPosition({4.0f, 0.0f, 0.0f});
    live.world.CreateObject("Lamp").GetTransform().SetPosition({0.0f, 2.0f, 10.0f});
    live.Run("teleport CellarDoor");
    EXPECT_EQ(player.GetTransform().Position(), glm::vec3(4.0f, 0.0f, 0.0f));
    live.Run("teleport 0 0 0");
    EXPECT_EQ(player.GetTransform().Position(), glm::vec3(0.0f));
    live.Run("face CellarDoor");
    EXPECT_NEAR(player.GetTransform().EulerAngles().y, 90.0f, 0.01f) << "turned right";
    // The door is 4 away and the camera stands 1 above it: atan(1 / 4) is about 14.04 degrees, and
    // a positive angle looks down.
    EXPECT_NEAR(camera.GetTransform().LocalEulerAngles().x, 14.04f, 0.05f) << "looking down";
    live.Run("face Lamp");
    EXPECT_NEAR(player.GetTransform().EulerAngles().y, 0.0f, 0.01f);
    const glm::vec3 forward = camera.GetTransform().Forward();
    // The lamp is 1 above the camera and 10 ahead, a distance of sqrt(101), so the unit vector
    // towards it rises by 1 / sqrt(101), about 0.0995.
    EXPECT_NEAR(forward.y, 1.0f / std::sqrt(101.0f), 0.01f) << "looking up at the lamp";
}

TEST(CommandExecutorTest, WatchKeepsTheViewOnAnObjectUntilItCanNoLongerBeSeen) {
    LiveWorld live;
    Engine::GameObject& player = live.world.CreateObject("Player");
    live.world.CreateObject("PlayerCamera", &player.GetTransform());
    Engine::GameObject& ghost = live.world.CreateObject("Ghost");
    ghost.GetTransform().SetPosition({5.0f, 0.0f, 0.0f});
    auto& body = ghost.AddComponent<Engine::MeshRenderer>();
    live.Run("watch Ghost");
    EXPECT_TRUE(live.executor.Busy()) << "she is there: keep looking";
    // No step has run yet, so the first turn happens within Begin; later turns come with the
    // world's steps.
    EXPECT_NEAR(player.GetTransform().EulerAngles().y, 90.0f, 0.01f);
    ghost.GetTransform().SetPosition({0.0f, 0.0f, -5.0f});
    live.world.Step(0.05f);
    EXPECT_TRUE(live.executor.Busy());
    // Straight behind can be read as 180 or as -180, hence the absolute value.
    EXPECT_NEAR(std::abs(player.GetTransform().EulerAngles().y), 180.0f, 0.01f) << "followed";
    // The object itself stays in the world; switching off its renderer is enough to end the watch
    // at the next step.
    body.SetEnabled(false);
    live.world.Step(0.05f);
    EXPECT_FALSE(live.executor.Busy()) << "gone: the watch ends";
    live.Run("watch Ghost");
    EXPECT_FALSE(live.executor.Busy()) << "nothing to see: no wait at all";

    const auto optional = ScriptParser::ParseLine("click-if-shown NoSuchButton", 1).Command;
    EXPECT_TRUE(live.executor.Begin(*optional)) << "a button not shown is no failure";
    const auto required = ScriptParser::ParseLine("click NoSuchButton", 1).Command;
    EXPECT_FALSE(live.executor.Begin(*required));
}

// Submit answers at once whether a line is well formed, and a comment passes too, while the
// commands themselves start from BeforeFrame. A line therefore waits until the commands typed
// before it have finished.
TEST(DebugConsoleTest, TypedLinesRunInTurnAndMalformedOnesAreAnswered) {
    LiveWorld live;
    Grimhalde::DebugConsole console(live.executor);
    EXPECT_FALSE(console.IsOpen());
    console.Toggle();
    EXPECT_TRUE(console.IsOpen());
    EXPECT_FALSE(console.Submit("timescale please"));
    EXPECT_TRUE(console.Submit("frames 2"));
    EXPECT_TRUE(console.Submit("timescale 0.25"));
    EXPECT_TRUE(console.Submit("# nothing"));
    console.BeforeFrame();
    EXPECT_EQ(live.world.GetClock().timeScale, 1.0f) << "waits for the frames to pass";
    // "frames 2" needs two steps and the loop makes three, each followed by BeforeFrame so that
    // the waiting timescale gets its turn.
    for (int i = 0; i < 3; ++i) {
        live.world.Step(0.02f);
        console.BeforeFrame();
    }
    EXPECT_EQ(live.world.GetClock().timeScale, 0.25f);
}
