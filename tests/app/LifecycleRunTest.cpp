// The moments of a phone app's life, raised on the desktop with the script's `app` command:
// leaving the screen and coming back, the system ending the game, and running short of memory.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/app/WalkthroughRun.h"

using GrimhaldeTest::GameFolder;
using GrimhaldeTest::Json;
using GrimhaldeTest::WalkthroughUpTo;

namespace {

// One run is dumped at four moments, and each dump is compared with an earlier one: before
// leaving, one frame after leaving, two frames after coming back, and after Continue is clicked.
TEST(AppLifecycle, LeavingTheScreenPausesSavesAndSilencesTheGameAndComingBackGivesTheSoundBack) {
    GameFolder run;
    ASSERT_EQ(run.Play(WalkthroughUpTo("04-progress") +
                       "app background\nframes 1\ndump away.json\napp foreground\nframes 2\n"
                       "dump back.json\nclick ContinueButton\nframes 2\ndump playing.json\nquit\n"),
              0)
        << run.Output();
    const Json before = run.Dump("04-progress");
    ASSERT_EQ(before["activeScene"], "Mansion");
    EXPECT_EQ(before["game"]["soundPaused"], false);

    const Json away = run.Dump("away");
    // Exactly one more, which holds because no frame runs between the 04-progress dump and the app
    // command.
    EXPECT_EQ(away["frame"].get<long long>(), before["frame"].get<long long>() + 1)
        << "the frame it leaves in runs";
    EXPECT_EQ(away["game"]["framesDrawn"], before["game"]["framesDrawn"])
        << "but draws nothing: a phone has taken the surface away";
    EXPECT_EQ(away["game"]["soundPaused"], true);
    EXPECT_EQ(away["game"]["applicationFocus"], false);
    EXPECT_EQ(away["timeScale"], 0.0);
    EXPECT_EQ(away["game"]["hud"]["pauseScreen"], true);
    // Compares the file on disk with the live save inside the same dump, so both sides belong to
    // the same frame.
    EXPECT_EQ(away["game"]["saveFile"], away["save"]) << "the run is saved as the game leaves";

    const Json back = run.Dump("back");
    EXPECT_GT(back["frame"].get<long long>(), away["frame"].get<long long>());
    // Both counters are compared by how far they moved since the away dump, since framesDrawn
    // already lags behind by the frame that was not drawn.
    EXPECT_EQ(
        back["game"]["framesDrawn"].get<long long>() - away["game"]["framesDrawn"].get<long long>(),
        back["frame"].get<long long>() - away["frame"].get<long long>())
        << "every frame since it came back is drawn";
    EXPECT_EQ(back["game"]["soundPaused"], false);
    EXPECT_EQ(back["game"]["applicationFocus"], true);
    EXPECT_EQ(back["game"]["hud"]["pauseScreen"], true) << "the player comes back to the pause";
    // Coming back restores sound and focus but not time, which runs again only after the click on
    // ContinueButton.
    EXPECT_EQ(run.Dump("playing")["timeScale"], 1.0);
    EXPECT_TRUE(run.Output().find("Audio: output paused") != std::string::npos) << run.Output();
}

TEST(AppLifecycle, TheSystemEndingTheGameTakesTheQuitPathAtOnce) {
    GameFolder run;
    ASSERT_EQ(
        run.Play(WalkthroughUpTo("04-progress") + "app terminate\ndump after.json\nwait 1\nquit\n"),
        0)
        << run.Output();
    const Json before = run.Dump("04-progress");
    EXPECT_FALSE(run.HasDump("after")) << "no command and no frame after the end";
    // The last dump before the end holds the state that the save on disk has to match.
    EXPECT_EQ(GrimhaldeTest::ReadJson(run.SaveFile()), before["save"]) << "the quit save";
    // The log must name the frame of that last dump, which shows that the end came without another
    // frame.
    EXPECT_TRUE(
        run.Output().find("quit after " + std::to_string(before["frame"].get<long long>())) !=
        std::string::npos)
        << run.Output();
}

TEST(AppLifecycle, TheSystemEndingTheGameOnTheDeathScreenGivesTheRunUpAsQuittingThereDoes) {
    GameFolder run;
    ASSERT_EQ(run.Play(WalkthroughUpTo("10-radio-room") + GrimhaldeTest::StandStillUntilCaught() +
                       "dump caught.json\napp terminate\nquit\n"),
              0)
        << run.Output();
    // Must hold first, or the missing save below would say nothing about the death screen.
    ASSERT_EQ(run.Dump("caught")["activeScene"], "Death") << run.Output();
    // The opposite of ending in the mansion, where a save is left: here no file may remain.
    EXPECT_FALSE(std::filesystem::exists(run.SaveFile()));
}

TEST(AppLifecycle, RunningShortOfMemoryLetsGoOfWhatCanBeLoadedAgainAndPlayGoesOn) {
    GameFolder run;
    // Once on the menu (what the start-up scene left), once in the mansion; then on through
    // the scenes' own loads to the next steps.
    std::string script = WalkthroughUpTo("03-tutorial");
    // Placed before the first click on PlayButton, so that it runs while the menu is still open.
    // If that text were absent, find would give npos and insert would throw.
    script.insert(script.find("click PlayButton"), "app low-memory\n");
    script += "app low-memory\n";
    // The longer walkthrough starts with the whole text of the shorter one, so cutting off that
    // length leaves just the steps in between. The length is taken from a fresh copy, because
    // script has grown by the inserted lines.
    const std::string rest =
        WalkthroughUpTo("04-progress").substr(WalkthroughUpTo("03-tutorial").size());
    ASSERT_EQ(run.Play(script + rest + "quit\n"), 0) << run.Output();
    EXPECT_EQ(run.Dump("02-mansion")["activeScene"], "Mansion");
    EXPECT_EQ(run.Dump("04-progress")["activeScene"], "Mansion");
    EXPECT_TRUE(run.Output().find("low memory: let go of") != std::string::npos) << run.Output();
    // Searched over the output of the whole run, so a failed reload after either release would
    // show here if it is logged as an error.
    EXPECT_TRUE(run.Output().find("[error]") == std::string::npos) << run.Output();
}

}  // namespace
