// The console and the test advertisement drawn for real over the main menu, in a window (Xvfb
// in CI). The frames are saved as console.png, test_ad.png and test_ad_ended.png in
// GRIMHALDE_SHOTS_DIR (else the working folder) for a person to look at; the test itself checks
// what it can read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "app/CommandExecutor.h"
#include "app/DebugConsole.h"
#include "app/GameTypes.h"
#include "app/Presentation.h"
#include "app/TestAdvertisementScreen.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneList.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/services/Advertising.h"
#include "engine/services/LocalAdvertisingService.h"
#include "engine/services/ServicesFrameSystem.h"
#include "engine/ui/UiSystem.h"
#include "tests/flow/FlowTestWorld.h"

namespace {

// With the variable unset, getenv gives null and the path becomes "./console.png"; the null check
// has to come first, because a path cannot be built from a null pointer.
std::string ShotPath(const std::string& name) {
    const char* folder = std::getenv("GRIMHALDE_SHOTS_DIR");
    return (std::filesystem::path(folder != nullptr ? folder : ".") / name).string();
}

TEST(ConsoleScreenshot, ConsoleOverTheMenuAndTheTestAdvertisement) {
    GrimhaldeTest::TemporaryFolder folder;
    GrimhaldeTest::ResetRun(folder.Path());
    Grimhalde::RegisterGameTypes();
    Engine::AssetDatabase assets(std::vector<std::filesystem::path>{
        std::string(GRIMHALDE_SOURCE_DIR) + "/assets", GRIMHALDE_ASSETS_DIR});
    Grimhalde::Presentation presentation;
    // The checks run left to right: without DISPLAY no window is tried, and drawing is asked about
    // only once a window has opened. A machine that cannot draw skips the test instead of failing
    // it.
    if (std::getenv("DISPLAY") == nullptr || !presentation.OpenWindow(false) ||
        !presentation.IsDrawing()) {
        GTEST_SKIP() << "no display to draw in";
    }
    {
        // The inner block destroys the world while the presentation and the assets it was attached
        // to are still alive.
        Engine::World world;
        auto& input = world.AddSystem<Engine::InputSystem>();
        auto& ui = world.AddSystem<Engine::UiSystem>(world, &input);
        world.AddSystem<Engine::ServicesFrameSystem>();
        auto& adScreen = world.AddSystem<Grimhalde::TestAdvertisementScreen>(world);
        presentation.AttachTo(world, assets, input, ui);
        Grimhalde::CommandExecutor executor(world, &input, &ui);
        Grimhalde::DebugConsole console(executor);
        presentation.SetConsole(&console);
        world.SetSceneList(Engine::MakeSceneList(assets, {"scenes/MainMenu.json"}));
        world.LoadScene(0);
        // Runs whole frames in a fixed order: queued console lines first, then window events, then
        // one step of 1/30 s, then the picture. A line submitted between two calls therefore takes
        // effect before the next step and shows in that frame.
        auto frames = [&](int count) {
            for (int i = 0; i < count; ++i) {
                console.BeforeFrame();
                presentation.PollEvents();
                world.Step(1.0f / 30.0f);
                presentation.Present();
            }
        };
        frames(5);

        console.Open();
        console.Submit("timescale 1");
        // This line fails in the parser, the next one parses and fails when it runs, so the
        // picture holds both kinds of message.
        console.Submit("jump 3");
        console.Submit("click NoSuchButton");
        // Typed but not submitted, so the text stays on the input line for the picture.
        console.TypeText("teleport 1.5 0 -2");
        frames(2);
        // An empty string means the picture was saved; any other text is the reason, which the
        // assertion prints.
        ASSERT_EQ(presentation.SaveScreenshot(ShotPath("console.png")), "");
        console.Close();

        Engine::LocalAdvertisingService& ads = *Engine::Advertising::Local();
        Engine::LocalAdvertisingService::Behaviour behaviour;
        // Nothing in this test initialises the service, so the behaviour declares it ready before
        // Load. Keeping the advertisement up after its countdown is what leaves something to draw
        // for the last picture.
        behaviour.AlreadyInitialized = true;
        behaviour.CloseWhenCountdownEnds = false;
        ads.SetBehaviour(behaviour);
        ads.Load("Rewarded_Android", nullptr);
        frames(2);
        // No listener is passed to Load or Show; the test watches the screen system instead, after
        // frames in which it can react.
        ads.Show("Rewarded_Android", nullptr);
        frames(3);
        ASSERT_TRUE(adScreen.IsShown());
        ASSERT_EQ(presentation.SaveScreenshot(ShotPath("test_ad.png")), "");
        // Passes the whole countdown in one call instead of stepping through it frame by frame;
        // the length is the default, since the test does not set AdSeconds.
        ads.Tick(behaviour.AdSeconds);  // the countdown over: the close button shows
        frames(2);
        ASSERT_EQ(presentation.SaveScreenshot(ShotPath("test_ad_ended.png")), "");
        // The console is local to this block and dies before the presentation, which must not keep
        // a pointer to it.
        presentation.SetConsole(nullptr);
        // The service is reached through a static call and not owned here, so its behaviour and
        // advertisement are cleared for whatever runs next in the process.
        ads.Reset();
    }
    // A missing file makes file_size throw, which also fails the test; the size floor catches an
    // empty or cut-off picture.
    EXPECT_TRUE(std::filesystem::file_size(ShotPath("console.png")) > 1000);
    EXPECT_TRUE(std::filesystem::file_size(ShotPath("test_ad.png")) > 1000);
}

// F12 in a real window: the picture lands in the player's pictures folder, never in the
// working folder.
TEST(ConsoleScreenshot, TheScreenshotKeySavesIntoThePicturesFolder) {
    GrimhaldeTest::TemporaryFolder folder;
    GrimhaldeTest::ResetRun(folder.Path());
    Grimhalde::RegisterGameTypes();
    Engine::AssetDatabase assets(std::vector<std::filesystem::path>{
        std::string(GRIMHALDE_SOURCE_DIR) + "/assets", GRIMHALDE_ASSETS_DIR});
    Grimhalde::Presentation presentation;
    if (std::getenv("DISPLAY") == nullptr || !presentation.OpenWindow(false) ||
        !presentation.IsDrawing()) {
        GTEST_SKIP() << "no display to draw in";
    }
    const char* home = std::getenv("HOME");
    // Copied into a string because the pointer from getenv may stop being valid once setenv
    // changes the variable.
    const std::string savedHome = home != nullptr ? home : "";
    const std::filesystem::path pictures = folder.File("home/Pictures");
    std::filesystem::create_directories(pictures);
    ::setenv("HOME", folder.File("home").c_str(), 1);
    {
        Engine::World world;
        auto& input = world.AddSystem<Engine::InputSystem>();
        auto& ui = world.AddSystem<Engine::UiSystem>(world, &input);
        presentation.AttachTo(world, assets, input, ui);
        world.SetSceneList(Engine::MakeSceneList(assets, {"scenes/MainMenu.json"}));
        world.LoadScene(0);
        for (int i = 0; i < 3; ++i) {
            presentation.PollEvents();
            world.Step(1.0f / 30.0f);
            presentation.Present();
        }
        // Zeroed first, so the event carries no modifier keys and is not marked as a repeat of a
        // held key.
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = SDLK_F12;
        // SDL copies the event into its queue, so the same struct can be pushed twice.
        SDL_PushEvent(&key);
        SDL_PushEvent(&key);  // a second press: a second file
        presentation.PollEvents();
    }
    ::setenv("HOME", savedHome.c_str(), 1);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(pictures)) {
        names.push_back(entry.path().filename().string());
    }
    // Both presses are handled in one poll, moments apart, so names that differed only by the
    // second could collide and leave one file.
    ASSERT_EQ(names.size(), 2u);
    for (const std::string& name : names) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // check.
        EXPECT_EQ(name.rfind("grimhalde-", 0), 0u) << name;
        EXPECT_GT(std::filesystem::file_size(pictures / name), 1000u) << name;
    }
}

}  // namespace
