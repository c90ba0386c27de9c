// Desktop controls and the ways back to the menu, played through the grimhalde executable,
// headless, by script: keys and the mouse as the window would hand them on.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "tests/app/WalkthroughRun.h"

namespace {

using GrimhaldeTest::GameFolder;
using GrimhaldeTest::Json;

constexpr const char* kToTheMansion = "wait 0.5\nclick PlayButton\nwait 4\n";
// Long enough in the mansion for the run to count as started and saved.
constexpr const char* kRunStarted = "wait 3\n";
// From play, mouse-look switched on in the pause screen and play resumed.
constexpr const char* kMouseLookOn =
    "key press escape\nframes 2\nclick MouseLookButton\nframes 1\ndump paused.json\n"
    "key press escape\nframes 2\n";

/// The turn from `from` to `to` in degrees, -180..180.
float Turned(float from, float to) {
    return std::remainder(to - from, 360.0f);
}

struct TurnCase {
    const char* Name;
    const char* FixedDt;
    int Width;
    int Height;
    float Sensitivity;  ///< the look slider, from the save file
};

class MouseLookTurn : public testing::TestWithParam<TurnCase> {};

// A tenth of the width to the right and a twentieth up turn the view alike at any frame rate and
// on any screen, as a swipe across the same share of the width does; the slider scales it.
TEST_P(MouseLookTurn, FollowsTheShareOfTheWidthAtTheLookSensitivity) {
    const TurnCase& c = GetParam();
    GameFolder run;
    run.SetFixedDt(c.FixedDt);
    std::filesystem::create_directories(run.Data());
    std::ofstream(run.SaveFile()) << R"({"ViewingSensivitySliderValue":)" << c.Sensitivity << "}";
    const std::string script = std::string(kToTheMansion) + "dump off.json\n" + kMouseLookOn +
                               "dump held.json\nmouse move " + std::to_string(c.Width / 10) +
                               " 0\nframes 1\nmouse move 0 -" + std::to_string(c.Width / 20) +
                               "\nframes 2\ndump turned.json\nfocus lost\nframes 2\n"
                               "dump unfocused.json\nquit\n";
    ASSERT_EQ(
        run.Play(script, "--window " + std::to_string(c.Width) + "x" + std::to_string(c.Height)), 0)
        << run.Output();
    EXPECT_EQ(run.Dump("off")["game"]["mouseLook"],
              Json::parse(R"({"on":false,"pointerCaptured":false})"))
        << "a run without a mouse starts without mouse-look";
    EXPECT_EQ(run.Dump("paused")["game"]["mouseLook"],
              Json::parse(R"({"on":true,"pointerCaptured":false})"))
        << "the pause screen lets the pointer go";
    const Json held = run.Dump("held")["game"];
    const Json turned = run.Dump("turned")["game"];
    EXPECT_EQ(held["mouseLook"]["pointerCaptured"], true);
    // 400 turns 180 degrees for a third of the width.
    const float perWidth = c.Sensitivity * 1.35f;
    EXPECT_NEAR(Turned(held["player"]["yaw"], turned["player"]["yaw"]), perWidth / 10.0f, 0.5f);
    EXPECT_NEAR(turned["player"]["pitch"].get<float>() - held["player"]["pitch"].get<float>(),
                -std::min(45.0f, perWidth / 20.0f), 0.5f)
        << "moved up, it looks up";
    EXPECT_EQ(run.Dump("unfocused")["game"]["mouseLook"]["pointerCaptured"], false);
    EXPECT_EQ(GrimhaldeTest::ReadJson(run.Data() + "/Settings/options.json")["MouseLook"], true);
}

INSTANTIATE_TEST_SUITE_P(FrameRatesAndScreens, MouseLookTurn,
                         testing::Values(TurnCase{"At60Fps", "0.016667", 1280, 720, 400.0f},
                                         TurnCase{"At30Fps", "0.033333", 1280, 720, 400.0f},
                                         TurnCase{"Upright", "0.02", 540, 1200, 400.0f},
                                         TurnCase{"Wide", "0.033333", 2400, 1080, 400.0f},
                                         TurnCase{"Sensitive", "0.02", 1280, 720, 800.0f}),
                         [](const testing::TestParamInfo<TurnCase>& info) {
                             return std::string(info.param.Name);
                         });

struct UseCase {
    const char* Name;
    const char* Press;
    bool MouseLook;
};

class UseByKeyOrMouse : public testing::TestWithParam<UseCase> {};

// E presses the hand whatever the mouse does; the left button does while mouse-look holds the
// pointer. Either opens the empty room's door, which shows the bear.
TEST_P(UseByKeyOrMouse, OpensTheDoorInFront) {
    const UseCase& c = GetParam();
    GameFolder run;
    const std::string script = std::string(kToTheMansion) + (c.MouseLook ? kMouseLookOn : "") +
                               "teleport -9.0 1.0 5.0\nface -9.0 1.2 6.0\nwait 0.5\n"
                               "dump before.json\n" +
                               c.Press + "\nwait 1\ndump after.json\nquit\n";
    ASSERT_EQ(run.Play(script), 0) << run.Output();
    EXPECT_EQ(run.Dump("before")["game"]["detected"], "EmptyRoom_Door");
    EXPECT_EQ(run.Dump("before")["game"]["bear"]["shown"], false);
    EXPECT_EQ(run.Dump("after")["game"]["bear"]["shown"], true) << c.Press;
    EXPECT_EQ(run.Dump("after")["game"]["mouseLook"]["pointerCaptured"], c.MouseLook);
}

INSTANTIATE_TEST_SUITE_P(
    Presses, UseByKeyOrMouse,
    testing::Values(UseCase{"EKey", "key press e", false}, UseCase{"PadA", "pad press a", false},
                    UseCase{"ClickWithMouseLook", "mouse button down\nframes 1\nmouse button up",
                            true}),
    [](const testing::TestParamInfo<UseCase>& info) { return std::string(info.param.Name); });

TEST(DesktopKeysRun, EscapePausesAndResumesAndFSwitchesTheTorch) {
    GameFolder run;
    ASSERT_EQ(run.Play(std::string(kToTheMansion) +
                       "key press f\nframes 2\ndump lit.json\nkey press escape\nframes 2\n"
                       "dump paused.json\nkey press f\nframes 2\nkey press back\nframes 2\n"
                       "dump resumed.json\nkey press f\nframes 2\ndump dark.json\nquit\n"),
              0)
        << run.Output();
    EXPECT_EQ(run.Dump("lit")["game"]["flashlight"]["on"], true);
    const Json paused = run.Dump("paused");
    EXPECT_EQ(paused["timeScale"], 0.0);
    EXPECT_EQ(paused["game"]["hud"]["pauseScreen"], true);
    const Json resumed = run.Dump("resumed");
    EXPECT_EQ(resumed["timeScale"], 1.0);
    EXPECT_EQ(resumed["game"]["hud"]["pauseScreen"], false);
    EXPECT_EQ(resumed["game"]["flashlight"]["on"], true) << "F did nothing while paused";
    EXPECT_EQ(run.Dump("dark")["game"]["flashlight"]["on"], false);
}

// A controller's Start pauses and resumes, B only backs out, X is the torch, and a pad pulled out
// during play pauses (and does not resume a paused game).
TEST(PadButtonsRun, StartPausesBBacksOutXSwitchesTheTorchUnpluggingPauses) {
    GameFolder run;
    ASSERT_EQ(run.Play(std::string(kToTheMansion) +
                       "pad press x\nframes 2\ndump lit.json\npad press b\nframes 2\n"
                       "dump stillPlaying.json\npad press start\nframes 2\ndump paused.json\n"
                       "pad press x\nframes 2\npad press b\nframes 2\ndump resumed.json\n"
                       "pad press start\nframes 2\npad press start\nframes 2\n"
                       "pad unplug\nframes 2\ndump unplugged.json\npad unplug\nframes 2\n"
                       "dump stillPaused.json\nquit\n"),
              0)
        << run.Output();
    EXPECT_EQ(run.Dump("lit")["game"]["flashlight"]["on"], true);
    EXPECT_EQ(run.Dump("stillPlaying")["game"]["hud"]["pauseScreen"], false)
        << "B does not open the pause screen";
    EXPECT_EQ(run.Dump("paused")["timeScale"], 0.0);
    EXPECT_EQ(run.Dump("paused")["game"]["hud"]["pauseScreen"], true);
    const Json resumed = run.Dump("resumed");
    EXPECT_EQ(resumed["timeScale"], 1.0);
    EXPECT_EQ(resumed["game"]["flashlight"]["on"], true) << "X did nothing while paused";
    const Json unplugged = run.Dump("unplugged");
    EXPECT_EQ(unplugged["timeScale"], 0.0);
    EXPECT_EQ(unplugged["game"]["hud"]["pauseScreen"], true);
    EXPECT_EQ(run.Dump("stillPaused")["game"]["hud"]["pauseScreen"], true);
}

// The pause screen's "Main menu" saves what the memory holds, as quitting does: here the look
// slider's new value, whose own save waits for game time that the pause holds still.
TEST(PauseScreenRun, MainMenuSavesTheProgressFirst) {
    GameFolder run;
    ASSERT_EQ(run.Play(std::string(kToTheMansion) + kRunStarted +
                           "key press escape\nframes 2\ntouch down 1 700 513\nframes 2\n"
                           "touch move 1 900 513\nframes 2\ntouch up 1 900 513\nframes 2\n"
                           "dump paused.json\nclick MainMenuButton\nwait 1\ndump menu.json\nquit\n",
                       "--window 1280x720"),
              0)
        << run.Output();
    const Json paused = run.Dump("paused");
    const Json slid = paused["save"]["ViewingSensivitySliderValue"];
    ASSERT_NE(slid, paused["game"]["saveFile"]["ViewingSensivitySliderValue"])
        << "the drag must reach the slider (is it still there?)";
    const Json menu = run.Dump("menu");
    EXPECT_EQ(menu["activeScene"], "MainMenu");
    EXPECT_EQ(menu["timeScale"], 1.0);
    EXPECT_EQ(menu["game"]["playCaption"], "Continue");
    EXPECT_EQ(menu["game"]["saveFile"]["ViewingSensivitySliderValue"], slid);
    EXPECT_EQ(menu["game"]["saveFile"], paused["save"]);
}

// With a saved run the menu offers a new game; it asks first, and yes deletes the progress as
// giving up does (the options stay) and enters a fresh mansion.
TEST(MainMenuRun, NewGameAsksThenDeletesTheProgressAndStartsAfresh) {
    GameFolder run;
    ASSERT_EQ(run.Play("wait 0.5\ndump first.json\nclick PlayButton\nwait 4\n" +
                       std::string(kRunStarted) + kMouseLookOn + "quit\n"),
              0)
        << run.Output();
    EXPECT_EQ(run.Dump("first")["game"]["newGameButton"], false) << "nothing saved yet";
    ASSERT_EQ(run.Play("wait 0.5\ndump menu.json\nclick NewGameButton\nframes 1\ndump ask.json\n"
                       "click NewGameNoButton\nframes 1\ndump back.json\nclick NewGameButton\n"
                       "frames 1\nclick NewGameYesButton\nframes 1\ndump yes.json\nwait 6\n"
                       "dump fresh.json\nquit\n"),
              0)
        << run.Output();
    const Json menu = run.Dump("menu")["game"];
    EXPECT_EQ(menu["playCaption"], "Continue");
    EXPECT_EQ(menu["newGameButton"], true);
    EXPECT_EQ(menu["newGameDialog"], false);
    const Json ask = run.Dump("ask");
    EXPECT_EQ(ask["game"]["newGameDialog"], true);
    EXPECT_EQ(ask["game"]["newGameButton"], false);
    EXPECT_EQ(ask["save"]["HasProgress"], true) << "nothing is deleted before the yes";
    const Json back = run.Dump("back")["game"];
    EXPECT_EQ(back["newGameDialog"], false);
    EXPECT_EQ(back["newGameButton"], true);
    const Json yes = run.Dump("yes");
    EXPECT_EQ(yes["game"]["saveFile"], nullptr);
    EXPECT_EQ(yes["save"]["HasProgress"], false);
    EXPECT_EQ(yes["game"]["playCaption"], "Start");
    const Json fresh = run.Dump("fresh");
    EXPECT_EQ(fresh["activeScene"], "Mansion");
    EXPECT_EQ(fresh["game"]["inventory"], Json::array());
    EXPECT_EQ(fresh["game"]["mouseLook"]["on"], true) << "the options outlive the progress";
}

}  // namespace
