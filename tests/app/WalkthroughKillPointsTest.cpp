// The steps of the walkthrough whose outcome takes a while to come about (a clip, a scheduled
// call, a scene load), cut short at set moments: right after the press, in the middle, just
// before the next save. The game is frozen at that moment (time scale 0) and killed; started
// again, it must play on to the final screen. Then the same kind of step with the ghost
// catching the player right after the press: the death screen saves, a watched ad brings him
// back, and the game plays on to the end. The ghost keeps away except where she catches him:
// these runs are about the chain of play. Last, the presses that save twice in one frame, with
// the save file as it stood between the two.
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "tests/app/WalkthroughRun.h"

using GrimhaldeTest::GameFolder;
using GrimhaldeTest::Json;
using GrimhaldeTest::LoopbackHttpServer;
using GrimhaldeTest::ReadFile;
using GrimhaldeTest::WalkthroughScript;

namespace {

const std::vector<std::string> kGhostAway = {"--set", "GrimhaldeConfig._minAppearanceTime=600",
                                             "--set", "GrimhaldeConfig._maxAppearanceTime=600"};

/// She comes 8 s after the scene has loaded (its 7 s quiet start and a 1 s wait), and stays 5 s.
const std::vector<std::string> kGhostSoon = {"--set", "GrimhaldeConfig._minAppearanceTime=1",
                                             "--set", "GrimhaldeConfig._maxAppearanceTime=1",
                                             "--set", "GrimhaldeConfig._timeToDisappear=5"};

std::string CommandLine(const std::vector<std::string>& flags) {
    std::string line;
    for (const std::string& flag : flags) {
        line += flag + " ";
    }
    return line;
}

std::vector<std::string> WalkthroughLines() {
    std::istringstream text(ReadFile(GRIMHALDE_WALKTHROUGH));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) {
        lines.push_back(line);
    }
    return lines;
}

/// Where the walkthrough's step `step` ends (the line that dumps it).
size_t StepEnd(const std::vector<std::string>& lines, const std::string& step) {
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == "dump " + step + ".json") {
            return i;
        }
    }
    ADD_FAILURE() << "no step " << step << " in the walkthrough";
    return lines.size();
}

/// The first line equal to `line` after step `step` (the step's own dump when `line` is empty).
size_t LineAfter(const std::vector<std::string>& lines, const std::string& step,
                 const std::string& line) {
    const size_t end = StepEnd(lines, step);
    if (line.empty()) {
        return end;
    }
    for (size_t i = end + 1; i < lines.size(); ++i) {
        if (lines[i] == line) {
            return i;
        }
    }
    ADD_FAILURE() << "no line '" << line << "' after step " << step;
    return lines.size();
}

std::string Join(const std::vector<std::string>& lines, size_t from, size_t to,
                 bool watching = true) {
    std::string script;
    for (size_t i = from; i < to && i < lines.size(); ++i) {
        if (watching || lines[i].rfind("watch ", 0) != 0) {
            script += lines[i] + "\n";
        }
    }
    return script;
}

/// From the main menu of a saved run into its scene, then the walkthrough after step `step` to
/// the final screen and back to the menu.
std::string PlayOnFrom(const std::string& step) {
    const std::vector<std::string> lines = WalkthroughLines();
    return "wait 0.5\nclick PlayButton\nwait 4.5\ndump resumed.json\n" +
           Join(lines, StepEnd(lines, step) + 1, lines.size());
}

/// Checks the run that played on: it reached the photo through every gate of the chain (the
/// script's teleports would pass a shut door), then the final screen, and its button the menu.
void ExpectPlayedToTheEnd(const GameFolder& run, int status) {
    EXPECT_EQ(status, 0) << run.Output();
    EXPECT_EQ(run.Output().find("script line"), std::string::npos) << run.Output();
    ASSERT_TRUE(run.HasDump("20-photo")) << run.Output();
    const Json atThePhoto = run.Dump("20-photo")["save"];
    for (const char* gate : {"IsPuzzleDoorOpened", "IsCellarTrapdoorOpened", "IsCellarVisited",
                             "IsGrimhaldeRoomDoorOpened"}) {
        EXPECT_TRUE(atThePhoto[gate].get<bool>()) << gate;
    }
    ASSERT_TRUE(run.HasDump("21-final")) << run.Output();
    EXPECT_EQ(run.Dump("21-final")["activeScene"], "Final");
    EXPECT_EQ(run.Dump("22-menu")["game"]["playCaption"], "Start");
}

struct KillPoint {
    const char* Name;
    const char* After;    // the walkthrough step it comes after
    const char* Line;     // the line after that step that the moment counts from ("" the dump)
    float Seconds;        // how long after that line the game is killed
    const char* Resume;   // the step the restarted game plays on from
    const char* Outcome;  // a progress flag that the restarted game holds ("" none)
};

void PrintTo(const KillPoint& point, std::ostream* out) {
    *out << point.Name;
}

class WalkthroughKilled : public testing::TestWithParam<KillPoint> {};

TEST_P(WalkthroughKilled, StartedAgainItPlaysOnToTheFinalScreen) {
    const KillPoint& point = GetParam();
    const std::vector<std::string> lines = WalkthroughLines();
    const size_t at = LineAfter(lines, point.After, point.Line);
    GameFolder run;
    ASSERT_TRUE(run.PlayAndKillAtDump(
        Join(lines, 0, at + 1) + fmt::format("wait {}\ntimescale 0\ndump killed.json\n"
                                             "wait 1000\nquit\n",
                                             point.Seconds),
        "killed", kGhostAway))
        << "the game ended before the kill\n"
        << run.Output();
    const Json file = GrimhaldeTest::ReadJson(run.SaveFile());
    ASSERT_TRUE(file.is_object()) << ReadFile(run.SaveFile());
    ASSERT_EQ(file.size(), 30u) << "a whole record";

    const int status = run.Play(PlayOnFrom(point.Resume), CommandLine(kGhostAway));
    if (*point.Outcome != '\0') {
        EXPECT_TRUE(run.Dump("resumed")["save"][point.Outcome].get<bool>())
            << point.Outcome << " is back at the start";
    }
    ExpectPlayedToTheEnd(run, status);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, WalkthroughKilled,
    testing::Values(
        // The trapdoor's lock: the key's clip runs 1.6 s, then the hatch lifts for 2.3 s; the
        // next save is the cellar's load.
        KillPoint{"TrapdoorRightAfterThePress", "14-puzzle-door", "click InteractionButton", 0.02f,
                  "15-trapdoor-open", "IsCellarTrapdoorOpened"},
        KillPoint{"TrapdoorKeyClipHalfway", "14-puzzle-door", "click InteractionButton", 0.8f,
                  "15-trapdoor-open", "IsCellarTrapdoorOpened"},
        KillPoint{"TrapdoorHatchHalfOpen", "14-puzzle-door", "click InteractionButton", 2.8f,
                  "15-trapdoor-open", "IsCellarTrapdoorOpened"},
        KillPoint{"TrapdoorBeforeTheCellarLoads", "15-trapdoor-open", "click InteractionButton",
                  0.2f, "15-trapdoor-open", "IsCellarTrapdoorOpened"},
        // The fifth piece opens the puzzle door (a 2.4 s clip); the next save is the trapdoor's.
        KillPoint{"PuzzleDoorRightAfterThePress", "13-five-pieces", "click InteractionButton",
                  0.02f, "14-puzzle-door", "IsPuzzleDoorOpened"},
        KillPoint{"PuzzleDoorHalfOpen", "13-five-pieces", "click InteractionButton", 1.2f,
                  "14-puzzle-door", "IsPuzzleDoorOpened"},
        KillPoint{"PuzzleDoorBeforeTheNextSave", "14-puzzle-door", "face TrapdoorLock", 0.3f,
                  "14-puzzle-door", "IsPuzzleDoorOpened"},
        // The jewellery box takes its place as the cellar loads and holds the ghost's room key;
        // the next save after the key is the mansion's load (the inventory takes the key back).
        KillPoint{"JewelleryBoxCellarJustLoaded", "15-trapdoor-open", "click InteractionButton",
                  0.4f, "16-cellar", "IsCellarVisited"},
        KillPoint{"JewelleryBoxKeyJustTaken", "17-room-key", "", 0.02f, "17-room-key",
                  "HasGrimhaldeRoomKey"},
        KillPoint{"JewelleryBoxBeforeTheMansionLoads", "17-room-key", "click InteractionButton",
                  0.2f, "17-room-key", "HasGrimhaldeRoomKey"},
        // The ghost's room door (a 1.4 s clip); nothing saves after it before the end.
        KillPoint{"RoomDoorRightAfterThePress", "18-mansion-again", "click InteractionButton",
                  0.02f, "19-room-open", "IsGrimhaldeRoomDoorOpened"},
        KillPoint{"RoomDoorHalfOpen", "18-mansion-again", "click InteractionButton", 0.7f,
                  "19-room-open", "IsGrimhaldeRoomDoorOpened"},
        KillPoint{"RoomDoorBeforeThePhoto", "19-room-open", "face FramedPhoto", 0.3f,
                  "19-room-open", "IsGrimhaldeRoomDoorOpened"},
        // The photo: the final scene comes 6 s after the press, and nothing is saved on the way.
        KillPoint{"PhotoRightAfterThePress", "19-room-open", "click InteractionButton", 0.02f,
                  "19-room-open", ""},
        KillPoint{"PhotoHalfway", "19-room-open", "click InteractionButton", 3.0f, "19-room-open",
                  ""},
        KillPoint{"PhotoBeforeTheFinalScene", "19-room-open", "click InteractionButton", 5.9f,
                  "19-room-open", ""}),
    [](const testing::TestParamInfo<KillPoint>& info) { return std::string(info.param.Name); });

struct CatchPoint {
    const char* Name;
    const char* After;     // the step played and saved first
    const char* Resume;    // the step whose press she interrupts, played on after it from
    const char* Outcome;   // the progress flag the press comes to
    bool SavedByThePress;  // whether the press itself saves it, or only the end of its clip
};

void PrintTo(const CatchPoint& point, std::ostream* out) {
    *out << point.Name;
}

class WalkthroughCaught : public testing::TestWithParam<CatchPoint> {};

// Caught 0.1 s after the press, the death scene comes 1.3 s later, before the press's clip
// has ended; it saves, and a watched ad brings the player back to the mansion.
TEST_P(WalkthroughCaught, RightAfterAPressAWatchedAdBringsHimBackAndTheGamePlaysOn) {
    const CatchPoint& point = GetParam();
    GameFolder run;
    ASSERT_EQ(run.Play(WalkthroughScript(point.After), CommandLine(kGhostAway)), 0) << run.Output();

    // The press as the walkthrough makes it, without looking round for her; she has just come
    // when he walks to it, and is far behind. The teleport onto her only brings the catch to
    // this moment.
    const std::vector<std::string> lines = WalkthroughLines();
    const std::string press =
        Join(lines, StepEnd(lines, point.After) + 1,
             LineAfter(lines, point.After, "click InteractionButton") + 1, false);
    LoopbackHttpServer ads;
    run.SetConnectivityAddress(ads.Url());
    ASSERT_EQ(run.Play("wait 0.5\nclick PlayButton\nwait 4.5\nclick FlashlightButton\nwait 7.5\n"
                       "dump present.json\n" +
                           press +
                           "wait 0.1\nteleport Grimhalde\nwait 0.1\ndump caught.json\nwait 4\n"
                           "dump death.json\nclick RewardedButton\nframes 3\nad complete\n"
                           "frames 5\nwait 0.5\ndump back.json\nquit\n",
                       CommandLine(kGhostSoon)),
              0)
        << run.Output();
    EXPECT_EQ(run.Dump("present")["game"]["ghost"]["state"], "Present");
    EXPECT_EQ(run.Dump("caught")["game"]["ghost"]["state"], "Caught");
    const Json death = run.Dump("death");
    ASSERT_EQ(death["activeScene"], "Death") << run.Output();
    ASSERT_TRUE(death["game"]["saveFile"].is_object()) << "the death screen saved";
    EXPECT_EQ(death["game"]["saveFile"][point.Outcome].get<bool>(), point.SavedByThePress)
        << point.Outcome << " as the death screen found it";
    const Json back = run.Dump("back");
    ASSERT_EQ(back["activeScene"], "Mansion") << run.Output();
    EXPECT_TRUE(back["save"][point.Outcome].get<bool>()) << point.Outcome;

    run.SetConnectivityAddress(LoopbackHttpServer::ClosedPortUrl());
    ExpectPlayedToTheEnd(run, run.Play(PlayOnFrom(point.Resume), CommandLine(kGhostAway)));
}

INSTANTIATE_TEST_SUITE_P(
    Steps, WalkthroughCaught,
    testing::Values(CatchPoint{"AtTheTrapdoor", "14-puzzle-door", "15-trapdoor-open",
                               "IsCellarTrapdoorOpened", false},
                    CatchPoint{"AtThePuzzleDoor", "13-five-pieces", "14-puzzle-door",
                               "IsPuzzleDoorOpened", true},
                    CatchPoint{"AtTheGhostsRoomDoor", "18-mansion-again", "19-room-open",
                               "IsGrimhaldeRoomDoorOpened", true}),
    [](const testing::TestParamInfo<CatchPoint>& info) { return std::string(info.param.Name); });

struct HalfSavedPress {
    const char* Name;
    const char* After;   // the step whose save is taken
    const char* Undone;  // the fields of that save as they stood one save earlier (JSON)
    const char* Resume;  // the step the restarted game plays on from
};

void PrintTo(const HalfSavedPress& press, std::ostream* out) {
    *out << press.Name;
}

class WalkthroughHalfSaved : public testing::TestWithParam<HalfSavedPress> {};

// Some presses save twice within one frame (the pickup, then the inventory); no kill from
// outside lands between the two, so the save file is put back by hand to how it stood between
// them.
TEST_P(WalkthroughHalfSaved, EndedBetweenThePressesTwoSavesTheGamePlaysOnToTheFinalScreen) {
    const HalfSavedPress& press = GetParam();
    GameFolder run;
    ASSERT_EQ(run.Play(WalkthroughScript(press.After), CommandLine(kGhostAway)), 0) << run.Output();
    Json file = GrimhaldeTest::ReadJson(run.SaveFile());
    ASSERT_TRUE(file.is_object());
    file.update(Json::parse(press.Undone));
    std::ofstream(run.SaveFile()) << file.dump();
    ExpectPlayedToTheEnd(run, run.Play(PlayOnFrom(press.Resume), CommandLine(kGhostAway)));
}

INSTANTIATE_TEST_SUITE_P(
    Steps, WalkthroughHalfSaved,
    testing::Values(
        // The trapdoor key's pickup saved, not the inventory's; or the inventory's giving it up
        // at the lock, not the key's use.
        HalfSavedPress{"TrapdoorKeyNeitherCarriedNorUsed", "14-puzzle-door",
                       R"({"HasTrapdoorKey": false})", "15-trapdoor-open"},
        // The fifth piece opened the door and saved; the piece's own state did not follow.
        HalfSavedPress{"PuzzleDoorOpenWithItsLastPieceStillCarried", "14-puzzle-door",
                       R"({"PuzzlePiece8State": "InInventory"})", "14-puzzle-door"},
        // Her room's key: the pickup saved, not the inventory's.
        HalfSavedPress{"RoomKeyPickedUpButNotCarried", "17-room-key",
                       R"({"HasGrimhaldeRoomKey": false})", "17-room-key"},
        // Her door opened and saved; the inventory's giving up the key did not follow.
        HalfSavedPress{"RoomDoorOpenWithTheKeyStillCarried", "19-room-open",
                       R"({"HasGrimhaldeRoomKey": true})", "19-room-open"}),
    [](const testing::TestParamInfo<HalfSavedPress>& info) {
        return std::string(info.param.Name);
    });

}  // namespace
