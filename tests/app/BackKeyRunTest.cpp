// A phone's Back key on every screen: it pauses play and backs out of whatever screen shows,
// as the screen's own way back would.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/app/WalkthroughRun.h"

using GrimhaldeTest::GameFolder;
using GrimhaldeTest::Json;
using GrimhaldeTest::WalkthroughUpTo;

namespace {

TEST(BackKeyRun, PausesPlayClosesThePauseAndAnswersTheMenusNewGameQuestionNo) {
    GameFolder run;
    ASSERT_EQ(run.Play(WalkthroughUpTo("04-progress") +
                       "key press back\nframes 2\ndump paused.json\nkey press back\nframes 2\n"
                       "dump resumed.json\nclick PauseButton\nclick MainMenuButton\nwait 1\n"
                       "click NewGameButton\nframes 2\ndump ask.json\nkey press back\nframes 2\n"
                       "dump left.json\nquit\n"),
              0)
        << run.Output();
    EXPECT_EQ(run.Dump("paused")["game"]["hud"]["pauseScreen"], true);
    EXPECT_EQ(run.Dump("resumed")["game"]["hud"]["pauseScreen"], false);
    EXPECT_EQ(run.Dump("ask")["game"]["newGameDialog"], true);
    const Json left = run.Dump("left");
    EXPECT_EQ(left["activeScene"], "MainMenu");
    EXPECT_EQ(left["game"]["newGameDialog"], false) << "Back answers no";
    EXPECT_EQ(left["save"]["HasProgress"], true) << "the run is kept";
}

// The death screen's way back is giving up (as quitting there is); the final screen's is the
// menu.
TEST(BackKeyRun, LeavesTheDeathScreenByGivingUpAndTheFinalScreenForTheMenu) {
    GameFolder caught;
    ASSERT_EQ(
        caught.Play(WalkthroughUpTo("10-radio-room") + GrimhaldeTest::StandStillUntilCaught() +
                    "dump caught.json\nkey press back\nwait 1\ndump left.json\nquit\n"),
        0)
        << caught.Output();
    ASSERT_EQ(caught.Dump("caught")["activeScene"], "Death");
    const Json menu = caught.Dump("left");
    EXPECT_EQ(menu["activeScene"], "MainMenu");
    EXPECT_EQ(menu["game"]["playCaption"], "Start") << "the run was given up";

    GameFolder ended;
    ASSERT_EQ(ended.Play(WalkthroughUpTo("20-photo") +
                         "wait 6\ndump final.json\nkey press back\nwait 1\ndump left.json\nquit\n"),
              0)
        << ended.Output();
    ASSERT_EQ(ended.Dump("final")["activeScene"], "Final");
    EXPECT_EQ(ended.Dump("left")["activeScene"], "MainMenu");
}

}  // namespace
