// Every way a run ends or goes back, played through the executable from the middle of the
// walkthrough, the ghost at her authored timings: caught in the mansion and in the cellar, the
// death screen's rewarded ad watched or skipped, giving up, and quitting on the death screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "tests/app/WalkthroughRun.h"

using GrimhaldeTest::FindDumped;
using GrimhaldeTest::GameFolder;
using GrimhaldeTest::Json;
using GrimhaldeTest::LoopbackHttpServer;
using GrimhaldeTest::StandStillUntilCaught;
using GrimhaldeTest::WalkthroughUpTo;

namespace {

// True only when the object is in the dump, is active and carries a Button component whose
// "interactable" field is true. A missing object, a hidden one, one without a Button and a Button
// without that field all give false, so a failed check does not tell which of them it was.
bool ButtonInteractable(const Json& dump, const std::string& name) {
    const Json* object = FindDumped(dump, name);
    if (object == nullptr || !(*object)["active"].get<bool>()) {
        return false;
    }
    for (const Json& component : (*object)["components"]) {
        if (component["type"] == "Button") {
            return component["fields"].value("interactable", false);
        }
    }
    return false;
}

std::string ParentName(const Json& dump, const std::string& name) {
    const Json* parent = nullptr;
    const Json* object = FindDumped(dump, name, &parent);
    return object == nullptr ? "<none>" : parent == nullptr ? "<root>" : (*parent)["name"];
}

// A multiset makes the comparison blind to the order of the inventory but not to the counts: an
// item carried twice must be there twice in the other dump too.
std::multiset<std::string> Carried(const Json& dump) {
    const Json& inventory = dump["game"]["inventory"];
    return {inventory.begin(), inventory.end()};
}

TEST(Endings, CaughtInTheMansionAWatchedAdContinuesThereAndGivingUpLaterStartsAfresh) {
    LoopbackHttpServer ads;
    GameFolder run;
    run.SetConnectivityAddress(ads.Url());
    // The whole script plays before anything is checked; the dumps it leaves are then read back by
    // name. A failed run therefore stops the test here, before missing dumps are read.
    ASSERT_EQ(
        run.Play(WalkthroughUpTo("10-radio-room") + StandStillUntilCaught("0 1 5", "0 1.6 9") +
                 "dump caught.json\nclick RewardedButton\nframes 3\ndump ad.json\n"
                 "ad complete\nframes 5\nwait 0.5\ndump back.json\n" +
                 StandStillUntilCaught("0 1 5", "0 1.6 9") +
                 "dump caughtAgain.json\nclick ExitButton\nframes 5\ndump menu.json\nquit\n"),
        0)
        << run.Output();
    const Json before = run.Dump("10-radio-room");
    const Json caught = run.Dump("caught");
    ASSERT_EQ(caught["activeScene"], "Death") << run.Output();
    // "saveFile" is the progress on disk and "save" the progress in memory, so this holds the file
    // at the death screen against what the game knew at the walkthrough's last step.
    EXPECT_EQ(caught["game"]["saveFile"], before["save"]) << "the death screen saved the run";
    EXPECT_TRUE(ButtonInteractable(caught, "RewardedButton"));

    const Json ad = run.Dump("ad");
    EXPECT_EQ(ad["game"]["ad"]["showing"], true);
    EXPECT_EQ(ad["game"]["ad"]["unit"], "Rewarded_Android");

    const Json back = run.Dump("back");
    ASSERT_EQ(back["activeScene"], "Mansion") << "where she caught him";
    EXPECT_EQ(back["save"], caught["save"]) << "progress as the death screen saved it";
    EXPECT_EQ(Carried(back), Carried(before));
    // Where a puzzle piece hangs in the scene shows its state: pieces 4 to 8 must each have the
    // same parent after the return as before the catch.
    for (int n = 4; n <= 8; ++n) {
        const std::string piece = "PuzzlePiece_" + std::to_string(n);
        EXPECT_EQ(ParentName(back, piece), ParentName(before, piece)) << piece;
    }
    EXPECT_EQ(back["game"]["radio"]["playbacks"], 0) << "the radio that laughed stays silent";

    ASSERT_EQ(run.Dump("caughtAgain")["activeScene"], "Death");
    const Json menu = run.Dump("menu");
    EXPECT_EQ(menu["activeScene"], "MainMenu");
    EXPECT_EQ(menu["game"]["playCaption"], "Start");
    EXPECT_TRUE(menu["game"]["saveFile"].is_null()) << "giving up deleted the progress";
}

TEST(Endings, CaughtInTheCellarASkippedAdChangesNothingAWatchedOneContinuesQuittingThereGivesUp) {
    LoopbackHttpServer ads;
    GameFolder run;
    run.SetConnectivityAddress(ads.Url());
    ASSERT_EQ(
        run.Play(WalkthroughUpTo("17-room-key") + StandStillUntilCaught("0.4 1 5.5", "0.4 1.6 7") +
                 "dump caught.json\nclick RewardedButton\nframes 3\nad skip\nframes 3\n"
                 "dump skipped.json\nwait 3.1\ndump again.json\nclick RewardedButton\n"
                 "frames 3\nad complete\nframes 5\nwait 0.5\ndump back.json\n" +
                 StandStillUntilCaught("0.4 1 5.5", "0.4 1.6 7") + "dump caughtAgain.json\nquit\n"),
        0)
        << run.Output();
    const Json caught = run.Dump("caught");
    ASSERT_EQ(caught["activeScene"], "Death") << run.Output();
    EXPECT_EQ(caught["game"]["saveFile"], run.Dump("17-room-key")["save"]);
    // The active scene is already Death here, while the save still names the cellar, the scene the
    // watched ad leads back to below.
    EXPECT_EQ(caught["save"]["CurrentPlayerScene"], "Cellar");

    const Json skipped = run.Dump("skipped");
    EXPECT_EQ(skipped["activeScene"], "Death") << "no reward for a skipped ad";
    EXPECT_EQ(skipped["game"]["ad"]["showing"], false);
    EXPECT_EQ(skipped["save"], caught["save"]);
    // The script waits 3.1 seconds after the skipped ad, just past the 3 seconds the button needs,
    // and only then takes this dump and clicks again.
    const Json again = run.Dump("again");
    EXPECT_EQ(again["activeScene"], "Death");
    EXPECT_TRUE(ButtonInteractable(again, "RewardedButton")) << "usable again after 3 seconds";

    const Json back = run.Dump("back");
    ASSERT_EQ(back["activeScene"], "Cellar") << "where she caught him";
    EXPECT_EQ(back["save"], caught["save"]);
    EXPECT_EQ(Carried(back), Carried(run.Dump("17-room-key")));
    EXPECT_FALSE(back["game"]["bear"]["shown"].get<bool>()) << "the cellar's scare is not repeated";
    ASSERT_EQ(run.Dump("caughtAgain")["activeScene"], "Death");

    // The script quits straight from the second death screen without clicking ExitButton, so the
    // game has ended by now and the disk itself is asked.
    EXPECT_FALSE(std::filesystem::exists(run.SaveFile())) << "quitting here gave up";
    // A second start on the same folder confirms it from the player's side: with no progress to
    // load, the menu offers "Start".
    ASSERT_EQ(run.Play("wait 0.5\ndump menu.json\nquit\n"), 0) << run.Output();
    EXPECT_EQ(run.Dump("menu")["game"]["playCaption"], "Start");
}

}  // namespace
