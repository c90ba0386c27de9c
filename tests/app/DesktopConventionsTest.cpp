// What a desktop program does without being asked: a log file of each run in the data folder's
// Logs/ (the five newest kept), a start that warns of nothing when all is well, and the F11
// choice of fullscreen remembered for the next run.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>

#include "app/GameTypes.h"
#include "app/Presentation.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/PlayerOptions.h"
#include "tests/flow/FlowTestWorld.h"
#include "tests/flow/LoopbackHttpServer.h"
#include "tests/support/ShellRun.h"
#include "tests/support/TextFile.h"

using GrimhaldeTest::GameOutput;
using GrimhaldeTest::TemporaryFolder;

namespace fs = std::filesystem;

using GrimhaldeTest::ReadFile;

namespace {

GameOutput Play(const std::string& arguments) {
    return GrimhaldeTest::Shell(
        GrimhaldeTest::Quote(GRIMHALDE_EXECUTABLE) +
        " --headless --fixed-dt 0.02 --no-pacing --set " +
        GrimhaldeTest::Quote("ConnectivityCheckConfig._address=" +
                             GrimhaldeTest::LoopbackHttpServer::ClosedPortUrl()) +
        " " + arguments);
}

std::vector<fs::path> RunLogs(const fs::path& folder) {
    std::vector<fs::path> logs;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        if (entry.path().filename().string().starts_with("grimhalde-")) {
            logs.push_back(entry.path());
        }
    }
    std::sort(logs.begin(), logs.end());
    return logs;
}

TEST(RunLogs, EachRunLeavesItsWholeLogAndOnlyTheFiveNewestStay) {
    TemporaryFolder folder;
    const fs::path data = folder.File("data");
    const fs::path logs = data / "Logs";
    // A folder holding nothing but the game's logs is the game's own.
    fs::create_directories(logs);
    std::ofstream(logs / "notes.txt") << "the player's own";
    std::ofstream(logs / "grimhalde-20000101-000000-000.log") << "a run long ago";

    std::vector<fs::path> seen;
    for (int run = 0; run < 6; ++run) {
        const GameOutput played = Play("--max-frames 2 --data-dir '" + data.string() + "'");
        ASSERT_EQ(played.status, 0) << played.output;
        EXPECT_EQ(played.output.find("[warning]"), std::string::npos)
            << "a start as it should be warns of nothing:\n"
            << played.output;
        for (const fs::path& log : RunLogs(logs)) {
            if (std::find(seen.begin(), seen.end(), log) == seen.end()) {
                seen.push_back(log);
            }
        }
    }
    const std::vector<fs::path> kept = RunLogs(logs);
    ASSERT_EQ(kept.size(), 5u);
    EXPECT_EQ(seen.size(), 7u) << "six runs and the old one, each in a file of its own";
    EXPECT_FALSE(fs::exists(logs / "grimhalde-20000101-000000-000.log"));
    EXPECT_TRUE(fs::exists(logs / "notes.txt")) << "only run logs are pruned";
    const std::string newest = ReadFile(kept.back());
    // From the first line of the run (logged before the data folder was known) to the last.
    EXPECT_NE(newest.find("game data from the build tree"), std::string::npos) << newest;
    EXPECT_NE(newest.find("data folder '" + data.string() + "'"), std::string::npos) << newest;
    EXPECT_NE(newest.find("quit after 2 frames"), std::string::npos) << newest;

    // A log file named on the command line takes the place of the run's own.
    const GameOutput named = Play("--max-frames 1 --data-dir '" + data.string() + "' --log-file '" +
                                  folder.File("named.log") + "'");
    ASSERT_EQ(named.status, 0) << named.output;
    EXPECT_EQ(RunLogs(logs), kept);
    EXPECT_NE(ReadFile(folder.File("named.log")).find("quit after 1 frames"), std::string::npos);
}

TEST(QuietStart, AWindowedStartAsItShouldBeShowsNoWarningAndNoLibraryChatter) {
    if (std::getenv("DISPLAY") == nullptr) {
        GTEST_SKIP() << "no display to open a window on";
    }
    TemporaryFolder folder;
    const GameOutput played = GrimhaldeTest::Shell(
        GrimhaldeTest::Quote(GRIMHALDE_EXECUTABLE) + " --max-frames 40 --data-dir " +
        GrimhaldeTest::Quote(folder.File("data")) + " --set " +
        GrimhaldeTest::Quote("ConnectivityCheckConfig._address=" +
                             GrimhaldeTest::LoopbackHttpServer::ClosedPortUrl()));
    ASSERT_EQ(played.status, 0) << played.output;
    ASSERT_TRUE(played.Has("main menu's first frame")) << played.output;
    EXPECT_FALSE(played.Has("[warning]")) << played.output;
    EXPECT_FALSE(played.Has("[error]")) << played.output;
    // What the sound library and the system's sound layers print while probing (on a machine
    // without a sound card: every device they try) belongs in the log file only.
    for (const char* chatter : {"ALSA lib", "AL lib", "[ALSOFT]"}) {
        EXPECT_FALSE(played.Has(chatter)) << played.output;
    }
    const std::vector<fs::path> logs = RunLogs(folder.File("data/Logs"));
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(ReadFile(logs.front()).find("Audio: "), std::string::npos);
}

// A window as the game opens it, keys reaching it. Without a display the test is skipped, as
// the other window tests are.
struct OpenWindow {
    explicit OpenWindow(bool fullscreen = false) {
        // A loaded X server now and then refuses a connection made right after the last one
        // closed; a player's single start never meets that, so a few tries are allowed here.
        for (int attempt = 0; attempt < 5 && !Opened && std::getenv("DISPLAY") != nullptr;
             ++attempt) {
            if (attempt > 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            }
            Opened = presentation.OpenWindow(false, {0, 0}, fullscreen) && presentation.IsDrawing();
        }
        if (Opened) {
            auto& input = world.AddSystem<Engine::InputSystem>();
            auto& ui = world.AddSystem<Engine::UiSystem>(world, &input);
            presentation.AttachTo(world, assets, input, ui);
        }
    }
    ~OpenWindow() { world.Shutdown(); }

    void PressF11() {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = SDLK_F11;
        event.key.keysym.scancode = SDL_SCANCODE_F11;
        event.key.state = SDL_PRESSED;
        SDL_PushEvent(&event);
        presentation.PollEvents();
    }

    Engine::AssetDatabase assets{
        std::vector<fs::path>{std::string(GRIMHALDE_SOURCE_DIR) + "/assets", GRIMHALDE_ASSETS_DIR}};
    Grimhalde::Presentation presentation;
    Engine::World world;
    bool Opened = false;
};

TEST(FullscreenChoice, F11IsRememberedInTheOptionsAndRestoredNextRun) {
    TemporaryFolder folder;
    GrimhaldeTest::ResetRun(folder.Path());
    const std::string options = ProjectGrimhalde::PlayerOptions::FilePath();
    {
        OpenWindow game;
        if (!game.Opened) {
            GTEST_SKIP() << "no display to open a window on";
        }
        game.presentation.RestoreFullscreen();
        EXPECT_FALSE(game.presentation.IsFullscreen()) << "no options yet: a window";
        game.PressF11();
        ASSERT_TRUE(game.presentation.IsFullscreen());
        EXPECT_TRUE(ProjectGrimhalde::PlayerOptions::Load(options).Fullscreen);
    }
    {
        OpenWindow game;
        ASSERT_TRUE(game.Opened);
        game.presentation.RestoreFullscreen();
        EXPECT_TRUE(game.presentation.IsFullscreen());
        game.PressF11();
        EXPECT_FALSE(game.presentation.IsFullscreen());
        EXPECT_FALSE(ProjectGrimhalde::PlayerOptions::Load(options).Fullscreen);
    }
    {
        // The flag fills the screen without changing the choice kept.
        OpenWindow game(true);
        ASSERT_TRUE(game.Opened);
        game.presentation.RestoreFullscreen();
        EXPECT_TRUE(game.presentation.IsFullscreen());
        EXPECT_FALSE(ProjectGrimhalde::PlayerOptions::Load(options).Fullscreen);
    }
    Engine::Application::SetPersistentDataPath("");
}

}  // namespace
