// `--script -` and `dump -`: a driver outside the game sends commands as it goes and reads the
// game's answers, one line each.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "tests/app/DrivenGame.h"
#include "tests/flow/FlowTestWorld.h"
#include "tests/flow/LoopbackHttpServer.h"

using GrimhaldeTest::DrivenGame;
using GrimhaldeTest::LoopbackHttpServer;
using GrimhaldeTest::TemporaryFolder;

namespace {

// Builds the command line shared by these tests. Each frame advances 0.02 s without pacing, and
// the data folder lies inside the caller's temporary folder, so saves never mix between tests.
// Extra arguments go at the end.
std::vector<std::string> HeadlessArguments(const TemporaryFolder& folder,
                                           std::vector<std::string> extra = {}) {
    std::vector<std::string> arguments{
        "--headless", "--fixed-dt",
        "0.02",       "--no-pacing",
        "--data-dir", folder.File("data"),
        "--set",      "ConnectivityCheckConfig._address=" + LoopbackHttpServer::ClosedPortUrl()};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return arguments;
}

std::string ReadLog(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ScriptFromStandardInput, EachCommandRunsAsItArrivesAndNoFrameRunsWhileTheDriverThinks) {
    TemporaryFolder folder;
    DrivenGame game(HeadlessArguments(folder), folder.File("log.txt"));
    ASSERT_TRUE(game.Send("frames 10\ndump -\n"));
    // With exceptions switched off, text that is not JSON yields a discarded value instead of a
    // throw, so the next assertion reports it.
    const nlohmann::json first = nlohmann::json::parse(game.ReadLine(), nullptr, false);
    ASSERT_TRUE(first.is_object()) << "the dump is one line of JSON";
    EXPECT_EQ(first["frame"], 10);
    EXPECT_TRUE(first.contains("activeScene"));
    EXPECT_TRUE(first["game"].is_object());

    // Real time passes, game time does not: the unpaced game waits for its next line.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const nlohmann::json second = game.Dump();
    EXPECT_EQ(second["frame"], 10);
    EXPECT_EQ(second["gameTime"], first["gameTime"]);

    ASSERT_TRUE(game.Send("frames 5\n"));
    // 10 + 5 = 15: the dumps in between used no frames of their own.
    EXPECT_EQ(game.Dump()["frame"], 15);
    const nlohmann::json glance = game.Dump(true);
    EXPECT_EQ(glance["frame"], 15);
    EXPECT_TRUE(glance["game"].is_object());
    EXPECT_FALSE(glance.contains("scenes")) << "dump-game leaves out the scenes and the save";
    EXPECT_FALSE(glance.contains("save"));
    ASSERT_TRUE(game.Send("quit\n"));
    EXPECT_EQ(game.Wait(), 0);
}

// The frame count 2 + 2 = 4 shows that the bad line used no frame and did not stop the script. It
// still shows in the exit status, which is 3 here and 0 in the tests whose lines are all well
// formed.
TEST(ScriptFromStandardInput, AMalformedLineIsSkippedAndCountsAsAFailedCommand) {
    TemporaryFolder folder;
    const std::string log = folder.File("log.txt");
    DrivenGame game(HeadlessArguments(folder), log);
    ASSERT_TRUE(game.Send("frames 2\njump 3\nframes 2\n"));
    EXPECT_EQ(game.Dump()["frame"], 4) << "the lines around the bad one still ran";
    ASSERT_TRUE(game.Send("quit\n"));
    EXPECT_EQ(game.Wait(), 3);
    // Read only after Wait, when the game has ended and its log is complete.
    const std::string text = ReadLog(log);
    EXPECT_NE(text.find("script line 2: unknown command 'jump'"), std::string::npos) << text;
}

TEST(ScriptFromStandardInput, WhenTheDriverClosesItsEndTheGameQuitsTheNormalWay) {
    TemporaryFolder folder;
    DrivenGame game(HeadlessArguments(folder), folder.File("log.txt"));
    ASSERT_TRUE(game.Send("frames 3\n"));
    // No quit is sent, so the end of input alone has to end the game, and only after the 3 frames
    // already asked for have run.
    game.CloseInput();
    EXPECT_EQ(game.Wait(), 0) << "no game is left running for a driver that has gone";
    const std::string log = ReadLog(folder.File("log.txt"));
    EXPECT_NE(log.find("standard input has closed"), std::string::npos) << log;
    EXPECT_NE(log.find("quit after 3 frames"), std::string::npos) << log;
}

}  // namespace

namespace {

// Where a new game's pieces and jewellery box were drawn to lie.
std::vector<int> DrawnPlaces(const std::vector<std::string>& seed) {
    // A fresh folder for each call keeps the save of one run from deciding the places of the next.
    TemporaryFolder folder;
    DrivenGame game(HeadlessArguments(folder, seed), folder.File("log.txt"));
    game.Send("wait 0.5\nclick PlayButton\nwait 4\n");
    const nlohmann::json dump = game.Dump();
    game.Send("quit\n");
    // EXPECT rather than ASSERT, because ASSERT returns without a value and so cannot be used in a
    // function that returns one.
    EXPECT_EQ(game.Wait(), 0);
    std::vector<int> places;
    for (const char* field :
         {"PuzzlePiece4PosIndex", "PuzzlePiece5PosIndex", "PuzzlePiece6PosIndex",
          "PuzzlePiece7PosIndex", "PuzzlePiece8PosIndex", "JewerlyBoxPositionIndex"}) {
        // A field absent from the save becomes -1, so the list keeps six entries in a fixed order
        // and two runs can be compared place by place.
        places.push_back(dump["save"].value(field, -1));
    }
    return places;
}

TEST(Seed, TheSameSeedDrawsTheSamePlacesAndAnotherSeedOthers) {
    const std::vector<int> first = DrawnPlaces({"--seed", "7"});
    EXPECT_EQ(first, DrawnPlaces({"--seed", "7"}));
    EXPECT_NE(first, DrawnPlaces({"--seed", "8"}));
    // Entry 0 is PuzzlePiece4PosIndex, the first field in the list of DrawnPlaces.
    EXPECT_NE(first[0], 99) << "a new game has drawn its pieces";
}

}  // namespace
