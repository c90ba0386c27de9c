// The radio and the toy bear played through the grimhalde executable, headless, by script.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/flow/FlowTestWorld.h"
#include "tests/flow/LoopbackHttpServer.h"
#include "tests/support/ShellRun.h"

using GrimhaldeTest::LoopbackHttpServer;
using GrimhaldeTest::TemporaryFolder;

using GrimhaldeTest::Quote;

namespace {

// Each Play is a whole run of the executable as its own process, so the tests see the game only
// through the state it dumps along the way and the save file it leaves behind.
class ScaresRun : public ::testing::Test {
protected:
    /// Runs the script from a new game; the exit status, and the output in `_output`.
    int Play(const std::string& script) {
        const std::string path = _folder.File("script.txt");
        // The stream is a temporary: it is closed at the end of this statement, so the script is
        // complete on disk before the shell starts the game.
        std::ofstream(path) << "wait 0.5\nclick PlayButton\nwait 4\n" << script << "quit\n";
        const std::string command =
            Quote(GRIMHALDE_EXECUTABLE) + " --headless --fixed-dt 0.02 --no-pacing --data-dir " +
            Quote(_folder.File("data")) + " --script " + Quote(path) + " --set " +
            Quote("ConnectivityCheckConfig._address=" + LoopbackHttpServer::ClosedPortUrl());
        const GrimhaldeTest::GameOutput run = GrimhaldeTest::Shell(command);
        _output += run.output;
        return run.status;
    }
    std::string Dump(const std::string& name) const { return "dump " + _folder.File(name) + "\n"; }
    // With exceptions turned off, a missing or malformed file gives a discarded value here instead
    // of throwing from the parser.
    nlohmann::json Read(const std::string& file) const {
        std::ifstream in(file);
        return nlohmann::json::parse(in, nullptr, false);
    }
    nlohmann::json Game(const std::string& name) const { return Read(_folder.File(name))["game"]; }
    nlohmann::json SaveFile() const { return Read(_folder.File("data/save.json")); }

    TemporaryFolder _folder;
    std::string _output;
};

TEST_F(ScaresRun, OpeningTheEmptyRoomsDoorShowsTheBearAndTheSaveFileKeepsIt) {
    ASSERT_EQ(Play("teleport -9.0 1.0 5.0\nface -9.0 1.2 6.0\nwait 0.5\n" + Dump("before.json") +
                   "click InteractionButton\nwait 1\n" + Dump("after.json")),
              0)
        << _output;
    EXPECT_EQ(Game("before.json")["bear"]["shown"], false) << "hidden until its door opens";
    // The dump is taken just before the click, so this shows that the click goes to the door and
    // not to something else in reach.
    EXPECT_EQ(Game("before.json")["detected"], "EmptyRoom_Door");
    EXPECT_EQ(Game("after.json")["bear"]["shown"], true);
    EXPECT_EQ(SaveFile()["IsBearAppearedOnFloor"], true);
    EXPECT_EQ(SaveFile()["IsBearAppearedOnRadio"], false);
}

TEST_F(ScaresRun, TheRadioPlaysTwiceThenLaughsAndTheBearSitsByItInTheSaveFile) {
    // Used twice: the click at the radio switches it off, and the playback count stays as it was.
    const std::string atTheRadio =
        "teleport -9.6 1.0 0.8\nface -10.3 0.98 -0.4\nwait 0.5\nclick InteractionButton\nwait 1\n";
    // The first time back in on foot: out into the corridor, open the door, walk in.
    const std::string walkingIn =
        "teleport -9.0 1.0 5.2\nface -9.0 1.2 4.0\nwait 0.5\nclick InteractionButton\nwait 1.6\n"
        "joystick 0 1 2.0\nwait 0.3\n";
    // No click is needed this time, as the door was opened while walking in. The short wait at z
    // 5.0 puts him in the corridor before he lands inside at 3.4.
    const std::string throughTheDoorway =
        "teleport -9.0 1.0 5.0\nwait 0.2\nteleport -9.0 1.0 3.4\nwait 0.5\n";
    ASSERT_EQ(
        Play(Dump("start.json") + atTheRadio + Dump("off.json") + walkingIn + Dump("second.json") +
             atTheRadio + Dump("offAgain.json") + throughTheDoorway + Dump("third.json")),
        0)
        << _output;
    struct Step {
        const char* dump;
        bool enabled;
        int playbacks;
        double volume;
        bool bear;
    };
    // Coming back in is what raises the count: 1 at the start and after switching off, 2 after
    // walking in, still 2 after the second switch-off, 3 on the last return. The bear shows only
    // at that third playback.
    for (const Step& step :
         {Step{"start.json", true, 1, 0.5, false}, Step{"off.json", false, 1, 0.0, false},
          Step{"second.json", true, 2, 0.5, false}, Step{"offAgain.json", false, 2, 0.0, false},
          Step{"third.json", true, 3, 0.5, true}}) {
        SCOPED_TRACE(step.dump);
        const nlohmann::json game = Game(step.dump);
        EXPECT_EQ(game["radio"]["enabled"], step.enabled);
        EXPECT_EQ(game["radio"]["playbacks"], step.playbacks);
        EXPECT_NEAR(game["radio"]["volume"].get<double>(), step.volume, 1e-6);
        EXPECT_EQ(game["bear"]["shown"], step.bear);
    }
    // Read after the game has quit, so these are the values that reached the disk.
    EXPECT_EQ(SaveFile()["IsBearAppearedOnRadio"], true);
    EXPECT_EQ(SaveFile()["IsRadioInteractionCompleted"], true)
        << "written by the bear's save in answer to the laugh";
}

}  // namespace
