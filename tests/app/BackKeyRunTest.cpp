// A phone's Back key on every screen: it pauses play and backs out of whatever screen shows,
// as the screen's own way back would; where that way would lose the run (the death screen's
// giving up), it does not.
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

// Back on the death screen keeps the run: a player backing out does not expect to lose it, so
// Back only shows the focus, on the rewarded continue. Back during that ad closes it early,
// which earns no reward, as a real ad's would.
TEST(BackKeyRun, OnTheDeathScreenKeepsTheRunAndDuringItsAdClosesTheAdWithoutAReward) {
    GrimhaldeTest::LoopbackHttpServer ads;  // the rewarded button is usable
    GameFolder run;
    run.SetConnectivityAddress(ads.Url());
    ASSERT_EQ(run.Play(WalkthroughUpTo("10-radio-room") + GrimhaldeTest::StandStillUntilCaught() +
                       "dump caught.json\nkey press back\nframes 2\ndump backed.json\n"
                       "key press back\nwait 1\ndump twice.json\nclick RewardedButton\nframes 3\n"
                       "dump ad.json\nkey press back\nframes 3\ndump closed.json\nquit\n"),
              0)
        << run.Output();
    const Json caught = run.Dump("caught");
    ASSERT_EQ(caught["activeScene"], "Death") << run.Output();
    ASSERT_FALSE(caught["game"]["saveFile"].is_null());
    for (const char* name : {"backed", "twice"}) {
        SCOPED_TRACE(name);
        const Json backed = run.Dump(name);
        EXPECT_EQ(backed["activeScene"], "Death");
        EXPECT_EQ(backed["game"]["focus"], "RewardedButton");
        EXPECT_EQ(backed["game"]["saveFile"], caught["game"]["saveFile"]) << "the run is kept";
    }
    EXPECT_EQ(run.Dump("ad")["game"]["ad"]["showing"], true);
    const Json closed = run.Dump("closed");
    EXPECT_EQ(closed["game"]["ad"]["showing"], false);
    EXPECT_EQ(closed["activeScene"], "Death") << "no reward for an ad closed early";
    EXPECT_EQ(closed["game"]["saveFile"], caught["game"]["saveFile"]);
}

// The final screen's way back is the menu.
TEST(BackKeyRun, LeavesTheFinalScreenForTheMenu) {
    GameFolder ended;
    ASSERT_EQ(ended.Play(WalkthroughUpTo("20-photo") +
                         "wait 6\ndump final.json\nkey press back\nwait 1\ndump left.json\nquit\n"),
              0)
        << ended.Output();
    ASSERT_EQ(ended.Dump("final")["activeScene"], "Final");
    EXPECT_EQ(ended.Dump("left")["activeScene"], "MainMenu");
}

}  // namespace
