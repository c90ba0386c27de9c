// Every screen worked without a pointer, played through the executable by script: the arrow
// keys, Tab, Enter and Space, a controller's d-pad, stick, A and B move a focus and press what
// it rests on; Esc and B back out of a screen.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/WalkthroughRun.h"

namespace {

using GrimhaldeTest::GameFolder;
using GrimhaldeTest::Json;
using GrimhaldeTest::WalkthroughUpTo;

Json Focus(const Json& dump) {
    return dump["game"]["focus"];
}

// The menu by keys into the mansion; the pause screen by pad (past Mouse look and Settings
// side by side), its slider moved by the d-pad,
// back out by B; then the pause screen's "Main menu" by pad, and the menu's new-game question
// left again by Esc.
TEST(MenuNavigationRun, MainMenuByKeysPauseScreenByPadNewGameQuestionLeftByEscape) {
    GameFolder run;
    ASSERT_EQ(
        run.Play("wait 0.5\noption NoticeSeen on\nframes 1\ndump menu.json\nkey press down\nframes "
                 "2\ndump shown.json\n"
                 "key press tab\nframes 2\ndump quit.json\nkey press up\nframes 2\n"
                 "key press return\nwait 4\ndump play.json\nwait 3\n"
                 "pad press start\nframes 2\ndump paused.json\n"
                 "pad stick 0 1\nframes 2\npad stick 0 0\nframes 2\ndump stick.json\n"
                 "pad press down\nframes 2\npad press down\nframes 2\npad press down\nframes 2\n"
                 "dump slider.json\n"
                 "pad press right\nframes 2\ndump slid.json\npad press b\nframes 2\n"
                 "dump resumed.json\npad press start\nframes 2\npad press down\nframes 2\n"
                 "pad press a\nwait 1\ndump back.json\nkey press space\nframes 2\n"
                 "dump ask.json\nkey press escape\nframes 2\ndump left.json\nquit\n"),
        0)
        << run.Output();
    EXPECT_EQ(Focus(run.Dump("menu")), nullptr) << "no focus frame before a key";
    EXPECT_EQ(Focus(run.Dump("shown")), "PlayButton") << "the first key shows the focus only";
    EXPECT_EQ(Focus(run.Dump("quit")), "QuitButton");
    const Json play = run.Dump("play");
    EXPECT_EQ(play["activeScene"], "Mansion");
    EXPECT_EQ(Focus(play), nullptr) << "play has no focus: the keys walk";

    const Json paused = run.Dump("paused");
    EXPECT_EQ(paused["timeScale"], 0.0);
    EXPECT_EQ(Focus(paused), "ContinueButton") << "the focus follows onto the screen that opened";
    EXPECT_EQ(Focus(run.Dump("stick")), "MainMenuButton") << "the stick pushed down moves it";
    const Json slider = run.Dump("slider");
    EXPECT_EQ(Focus(slider), "SensitivitySlider");
    const Json slid = run.Dump("slid");
    EXPECT_GT(slid["save"]["ViewingSensivitySliderValue"].get<float>(),
              slider["save"]["ViewingSensivitySliderValue"].get<float>());
    EXPECT_EQ(Focus(slid), "SensitivitySlider") << "left and right change a slider, not the focus";
    const Json resumed = run.Dump("resumed");
    EXPECT_EQ(resumed["timeScale"], 1.0);
    EXPECT_EQ(resumed["game"]["hud"]["pauseScreen"], false);

    const Json back = run.Dump("back");
    EXPECT_EQ(back["activeScene"], "MainMenu");
    EXPECT_EQ(back["game"]["playCaption"], "Continue");
    EXPECT_EQ(Focus(back), "NewGameButton") << "the menu's top button takes the focus";
    const Json ask = run.Dump("ask");
    EXPECT_EQ(ask["game"]["newGameDialog"], true);
    EXPECT_EQ(Focus(ask), "NewGameYesButton");
    const Json left = run.Dump("left");
    EXPECT_EQ(left["game"]["newGameDialog"], false) << "Esc answers no";
    EXPECT_EQ(left["save"]["HasProgress"], true);
    EXPECT_EQ(Focus(left), "NewGameButton");
}

// The settings screen over the pause screen takes the focus alone: the pad walks its rows, a
// switch by A, and B closes it back onto the pause screen, still paused.
TEST(MenuNavigationRun, SettingsOverThePauseScreenByPad) {
    // Reading order runs across both columns: Volume, Brightness, Ambience, Field of view, ...;
    // Invert look is the eleventh.
    std::string walk;
    for (int i = 0; i < 10; ++i) {
        walk += "pad press down\nframes 2\n";
    }
    GameFolder run;
    ASSERT_EQ(run.Play("wait 0.5\nclick PlayButton\nwait 4\npad press start\nframes 2\n"
                       "click SettingsButton\nframes 2\n"
                       "dump first.json\npad press down\nframes 2\ndump second.json\n" +
                       walk.substr(std::string("pad press down\nframes 2\n").size()) +
                       "dump switch.json\npad press a\nframes 2\ndump pressed.json\n"
                       "pad press b\nframes 2\ndump closed.json\nquit\n"),
              0)
        << run.Output();
    EXPECT_EQ(Focus(run.Dump("first")), "SettingsMasterVolumeSlider")
        << "the focus moved up onto the panel's first row, off the pause screen beneath";
    EXPECT_EQ(Focus(run.Dump("second")), "SettingsBrightnessSlider");
    EXPECT_EQ(Focus(run.Dump("switch")), "SettingsInvertLookSwitch");
    EXPECT_EQ(run.Dump("pressed")["game"]["options"]["InvertLook"], true);
    const Json closed = run.Dump("closed");
    EXPECT_EQ(closed["timeScale"], 0.0) << "B closed the settings only";
    EXPECT_EQ(closed["game"]["hud"]["pauseScreen"], true);
    EXPECT_EQ(Focus(closed), "ContinueButton");
}

// Caught: the death screen's buttons by pad, the d-pad onto giving up and A on it.
TEST(MenuNavigationRun, DeathScreenByPad) {
    GrimhaldeTest::LoopbackHttpServer ads;  // the rewarded button is usable
    GameFolder run;
    run.SetConnectivityAddress(ads.Url());
    ASSERT_EQ(run.Play("wait 0.5\noption NoticeSeen on\nframes 1\nclick PlayButton\nwait 4\n"
                       "click FlashlightButton\n"
                       "teleport 0 1 5\nface 0 1.6 9\nwait 45\ndump caught.json\n"
                       "pad press down\nframes 2\ndump shown.json\npad press right\nframes 2\n"
                       "dump moved.json\npad press a\nwait 1\ndump menu.json\nquit\n"),
              0)
        << run.Output();
    ASSERT_EQ(run.Dump("caught")["activeScene"], "Death");
    const Json shown = Focus(run.Dump("shown"));
    const Json moved = Focus(run.Dump("moved"));
    EXPECT_TRUE(shown == "RewardedButton" || shown == "ExitButton") << shown;
    EXPECT_NE(moved, shown);
    // The test presses whichever of the two the focus rests on; giving up leads to the menu.
    const Json menu = run.Dump("menu");
    if (moved == "ExitButton") {
        EXPECT_EQ(menu["activeScene"], "MainMenu");
        EXPECT_EQ(menu["game"]["playCaption"], "Start");
    } else {
        EXPECT_EQ(menu["game"]["ad"]["showing"], true)
            << "A on the rewarded button asks for the ad";
    }
}

// The framed photo: the final screen by keyboard, Tab onto its button and Enter.
TEST(MenuNavigationRun, FinalScreenByKeys) {
    GameFolder run;
    ASSERT_EQ(run.Play(WalkthroughUpTo("20-photo") +
                       "wait 6\ndump final.json\nkey press tab\nframes 2\ndump shown.json\n"
                       "key press enter\nwait 1\ndump menu.json\nquit\n"),
              0)
        << run.Output();
    ASSERT_EQ(run.Dump("final")["activeScene"], "Final");
    EXPECT_EQ(Focus(run.Dump("shown")), "FinalQuitButton");
    const Json menu = run.Dump("menu");
    EXPECT_EQ(menu["activeScene"], "MainMenu");
    EXPECT_EQ(menu["game"]["playCaption"], "Start");
}

// The first start's notice holds the focus over the menu; its switches set the options, Continue
// closes it for good, and the next start goes straight to the menu.
TEST(MenuNavigationRun, TheFirstStartNoticeByKeysShowsOnce) {
    GameFolder run;
    ASSERT_EQ(run.Play("wait 0.5\nkey press down\nframes 2\ndump notice.json\nkey press return\n"
                       "frames 2\nkey press tab\nframes 2\nkey press space\nframes 2\n"
                       "dump switched.json\nkey press escape\nframes 2\ndump menu.json\nquit\n"),
              0)
        << run.Output();
    const Json notice = run.Dump("notice");
    EXPECT_EQ(Focus(notice), "NoticeReduceEffectsSwitch") << "the menu under it takes no focus";
    EXPECT_EQ(notice["game"]["options"]["NoticeSeen"], false);
    const Json switched = run.Dump("switched")["game"]["options"];
    EXPECT_EQ(switched["ReduceEffects"], true);
    EXPECT_EQ(switched["Captions"], true);
    const Json menu = run.Dump("menu");
    EXPECT_EQ(menu["game"]["options"]["NoticeSeen"], true) << "Esc answers it as Continue does";
    EXPECT_EQ(Focus(menu), "PlayButton");
    const Json saved = GrimhaldeTest::ReadJson(run.Data() + "/Settings/options.json");
    EXPECT_EQ(saved["NoticeSeen"], true);
    EXPECT_EQ(saved["ReduceEffects"], true);

    ASSERT_EQ(run.Play("wait 0.5\nkey press down\nframes 2\ndump again.json\nquit\n"), 0)
        << run.Output();
    EXPECT_EQ(Focus(run.Dump("again")), "PlayButton") << "shown once";
}

}  // namespace
