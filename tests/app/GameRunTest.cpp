// End-to-end runs of the grimhalde executable, headless, each with its own data folder.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include <stb/stb_image.h>
#include <nlohmann/json.hpp>

#include "tests/flow/FlowTestWorld.h"
#include "tests/flow/LoopbackHttpServer.h"
#include "tests/support/ShellRun.h"
#include "tests/support/TextFile.h"

using GrimhaldeTest::GameOutput;
using GrimhaldeTest::LoopbackHttpServer;
using GrimhaldeTest::Quote;
using GrimhaldeTest::Shell;
using GrimhaldeTest::TemporaryFolder;

namespace fs = std::filesystem;

using GrimhaldeTest::ReadFile;

namespace {

// Starts the built game as a separate process and judges it from outside: by exit status, printed
// output, the files it leaves and the state it dumps as JSON. Many cases give Play a script that
// clicks, waits and dumps; Play writes it to the test's folder and aims the connectivity check at
// a local address, and the dumps are read once the process has ended. Status 0 is a normal quit, 2
// a refused start, 3 a run with something that failed. The constant is a fresh save's exact text,
// so comparisons with it depend on key order and number format.
const std::string kDefaultFile =
    R"({"HasProgress":false,"ControlsTutrialCompleted":false,"ViewingSensivitySliderValue":400.0,"CurrentPlayerScene":"Mansion","IsCellarVisited":false,"IsCellarTrapdoorOpened":false,"IsPuzzleDoorOpened":false,"IsRadioInteractionCompleted":false,"IsTrapdoorKeyPickuped":false,"IsTrapdoorKeyUsed":false,"HasTrapdoorKey":false,"HasGrimhaldeRoomKey":false,"IsGrimhaldeRoomKeyPickuped":false,"IsGrimhaldeRoomKeyUsed":false,"IsGrimhaldeRoomDoorOpened":false,"IsBearAppearedOnFloor":false,"IsBearAppearedOnRadio":false,"IsBearAppearedOnBed":false,"IsBearAppearedInCellar":false,"PuzzlePiece4State":"","PuzzlePiece5State":"","PuzzlePiece6State":"","PuzzlePiece7State":"","PuzzlePiece8State":"","JewerlyBoxPositionIndex":99,"PuzzlePiece4PosIndex":99,"PuzzlePiece5PosIndex":99,"PuzzlePiece6PosIndex":99,"PuzzlePiece7PosIndex":99,"PuzzlePiece8PosIndex":99})";

// Only the executable's path is quoted here; the arguments reach the shell as written, so callers
// quote each path or value that could hold a space.
GameOutput Grimhalde(const std::string& arguments) {
    return Shell(Quote(GRIMHALDE_EXECUTABLE) + " " + arguments);
}

// Width and height from a PNG's header; {0, 0} when it is not one.
std::pair<int, int> PngSize(const std::string& bytes) {
    // A PNG opens with an 8-byte signature, then the header chunk's 4-byte length and 4-byte name,
    // then width and height of 4 bytes each: 24 bytes in all. The comparison skips byte 0, which
    // is not a letter.
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) {
        return {0, 0};
    }
    const auto read = [&](size_t at) {
        int value = 0;
        for (size_t i = 0; i < 4; ++i) {
            // The bytes come with the highest first: 320 is stored as 0, 0, 1, 64, which gives 1 *
            // 256 + 64. Without the cast a byte of 128 or more could be read as negative where
            // char is signed.
            value = value * 256 + static_cast<unsigned char>(bytes[at + i]);
        }
        return value;
    };
    return {read(16), read(20)};
}

// GoogleTest builds a new fixture object for each test, so the folder and the script counter start
// afresh every time. Runs within one test share the data folder and see what the earlier ones left
// there.
class GameRun : public ::testing::Test {
protected:
    std::string Script(const std::string& text) {
        // The counter rises before it is used, so a test that plays several scripts gets
        // script-1.txt, script-2.txt and so on, and none overwrites another.
        const std::string path = _folder.File("script-" + std::to_string(++_scripts) + ".txt");
        // The stream is a temporary that closes at the end of this statement, so the whole text is
        // in the file before the game is started with it.
        std::ofstream(path) << text;
        return path;
    }
    // A headless run from the data folder with `script`, the connectivity check aimed at `url`.
    GameOutput Play(const std::string& script, const std::string& url,
                    const std::string& extra = "") {
        // The script path and the address setting are quoted as one argument each, while extra is
        // added unquoted so that it can carry several flags, a further --set among them.
        return Grimhalde("--headless --data-dir " + Quote(Data()) + " --script " +
                         Quote(Script(script)) + " --set " +
                         Quote("ConnectivityCheckConfig._address=" + url) + " " + extra);
    }
    std::string Data() const { return _folder.File("data"); }
    nlohmann::ordered_json Dump(const std::string& name) const {
        // With exceptions off, a dump that is absent or cut short gives a discarded value instead
        // of a parse error. The ordered type keeps the keys as the game wrote them, which the
        // checks on key order and on dump() text rely on.
        return nlohmann::ordered_json::parse(ReadFile(_folder.File(name)), nullptr, false);
    }

    TemporaryFolder _folder;
    int _scripts = 0;
};

}  // namespace

TEST_F(GameRun, FromAnEmptyFolderTheGameReachesTheMenuAndLeavesTheDefaultSave) {
    // The "#" part of the first line is there on purpose: a trailing remark has to be accepted by
    // the script reader.
    const GameOutput run = Play("frames 30  # a few frames\nquit\n",
                                LoopbackHttpServer::ClosedPortUrl(), "--fixed-dt 0.02 --no-pacing");
    ASSERT_EQ(run.status, 0) << run.output;
    const size_t initialization = run.Find("SceneLoaded Initialization");
    const size_t menu = run.Find("SceneLoaded MainMenu");
    ASSERT_NE(initialization, std::string::npos) << run.output;
    ASSERT_NE(menu, std::string::npos) << run.output;
    // Find gives positions in the output, so a smaller one means an earlier line: the start-up
    // scene must load before the menu.
    EXPECT_LT(initialization, menu);
    EXPECT_EQ(ReadFile(Data() + "/save.json"), kDefaultFile) << "the quit save";
    // A default-made directory_iterator is the end, so being equal to it would mean an empty
    // folder.
    EXPECT_EQ(fs::directory_iterator(Data()) == fs::directory_iterator(), false);
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(Data())) {
        // A bool adds 0 or 1, so only regular files are counted; a subfolder would not change the
        // number.
        files += entry.is_regular_file();
    }
    EXPECT_EQ(files, 1u) << "the data folder holds only the game's files";
}

TEST_F(GameRun, WithALocalServerTheAdsComeUp) {
    // Lives until the end of the test, so it can answer during the run and still be asked for its
    // request count afterwards.
    LoopbackHttpServer server;
    const GameOutput run =
        Play("wait 0.5\ndump " + _folder.File("state.json") + "\nquit\n", server.Url());
    ASSERT_EQ(run.status, 0) << run.output;
    const size_t has = run.Find("Has internet connection.");
    const size_t complete = run.Find("Vendra Ads initialization complete.");
    ASSERT_NE(has, std::string::npos) << run.output;
    ASSERT_NE(complete, std::string::npos) << run.output;
    EXPECT_LT(has, complete);
    const nlohmann::ordered_json state = Dump("state.json");
    EXPECT_EQ(state["adsStatus"], "Successful");
    EXPECT_EQ(state["activeScene"], "MainMenu");
    // One start of the game makes one connectivity request, with no repeat after a good answer.
    EXPECT_EQ(server.Requests(), 1);
}

TEST_F(GameRun, WithoutTheInternetTheAdsFailAndTheMenuStillOpens) {
    const GameOutput run = Play("wait 0.3\ndump " + _folder.File("state.json") + "\nquit\n",
                                LoopbackHttpServer::ClosedPortUrl());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(run.Has("No internet connection.")) << run.output;
    const nlohmann::ordered_json state = Dump("state.json");
    EXPECT_EQ(state["adsStatus"], "Failed");
    EXPECT_EQ(state["activeScene"], "MainMenu");
}

TEST_F(GameRun, AServerThatNeverAnswersOnlyDelaysTheMenuByTheTimeOut) {
    LoopbackHttpServer silent(LoopbackHttpServer::Mode::NeverAnswer);
    // The check gives up after 0.5 s and the dump comes at 1.2 s, which leaves 0.7 s for the
    // failure to be handled and the menu to load. The time-out goes in through a second --set
    // beside the one Play writes.
    const GameOutput run = Play("wait 1.2\ndump " + _folder.File("state.json") + "\nquit\n",
                                silent.Url(), "--set ConnectivityCheckConfig._timeoutSeconds=0.5");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(run.Has("No internet connection.")) << run.output;
    EXPECT_EQ(Dump("state.json")["activeScene"], "MainMenu");
}

// While the connectivity check waits (a server that accepts and never answers), the start-up
// screen is not blank: the first frame drawn shows the title over the black, with the activity
// dots under it, at every screen shape.
TEST_F(GameRun, TheStartUpScreenShowsTheTitleAndTheActivityFromItsFirstFrame) {
    if (std::getenv("DISPLAY") == nullptr) {
        GTEST_SKIP() << "no display to draw in";
    }
    LoopbackHttpServer silent(LoopbackHttpServer::Mode::NeverAnswer);
    for (const char* size : {"540x1200", "1280x720"}) {
        SCOPED_TRACE(size);
        const std::string shot = _folder.File(std::string("start-") + size + ".png");
        // Built by hand because Play passes --headless, and a run without a window has no picture
        // to save.
        const GameOutput run = Grimhalde(
            "--window " + std::string(size) + " --data-dir " + Quote(Data()) + " --script " +
            Quote(Script("frames 1\nscreenshot " + shot + "\ndump " + _folder.File("start.json") +
                         "\nquit\n")) +
            " --set " + Quote("ConnectivityCheckConfig._address=" + silent.Url()));
        ASSERT_EQ(run.status, 0) << run.output;
        // The silent server holds the game in its first scene, so the picture shows the waiting
        // screen and not the menu.
        EXPECT_EQ(Dump("start.json")["activeScene"], "Initialization");
        int width = 0;
        int height = 0;
        int channels = 0;
        // The last argument asks for three channels whatever the file holds, which is why the
        // pixel offsets below step by 3.
        unsigned char* pixels = stbi_load(shot.c_str(), &width, &height, &channels, 3);
        ASSERT_NE(pixels, nullptr) << run.output;
        // The brightest pixel of a band of rows (fractions of the height).
        const auto brightest = [&](double from, double to) {
            int best = 0;
            // The upper bound is left out: for a height of 1200 the band from 0.0 to 0.25 covers
            // rows 0 to 299. Fractions let the same bands serve both window shapes.
            for (int y = static_cast<int>(from * height); y < static_cast<int>(to * height); ++y) {
                for (int x = 0; x < width; ++x) {
                    const unsigned char* p = pixels + 3 * (y * width + x);
                    // The braces widen each byte to int, so that all values in the list have the
                    // one type std::max needs.
                    best = std::max({best, int{p[0]}, int{p[1]}, int{p[2]}});
                }
            }
            return best;
        };
        EXPECT_GT(brightest(0.38, 0.52), 120) << "the title";
        EXPECT_GT(brightest(0.52, 0.62), 40) << "the activity dots";
        EXPECT_LT(brightest(0.0, 0.25), 20) << "the rest stays dark";
        // The pixels belong to this test and must be freed in each pass. The checks above are
        // EXPECTs, which do not leave the function, so this line is reached even when one of them
        // fails.
        stbi_image_free(pixels);
    }
}

TEST_F(GameRun, TheStateDumpHasExactlyItsKeys) {
    const GameOutput run =
        Play("frames 20\ntimescale 0.5\nframes 1\ndump " + _folder.File("s.json") + "\nquit\n",
             LoopbackHttpServer::ClosedPortUrl(), "--fixed-dt 0.02 --no-pacing");
    ASSERT_EQ(run.status, 0) << run.output;
    const nlohmann::ordered_json state = Dump("s.json");
    std::vector<std::string> keys;
    for (const auto& item : state.items()) {
        keys.push_back(item.key());
    }
    // Comparing whole vectors catches an added, a dropped and a reordered key alike, so a new
    // entry in the dump has to be added here in its place.
    EXPECT_EQ(keys, (std::vector<std::string>{"activeScene", "timeScale", "gameTime", "frame",
                                              "adsStatus", "save", "game", "scenes"}));
    EXPECT_EQ(state["timeScale"], 0.5);
    EXPECT_EQ(state["frame"], 21);
    // Twenty frames at full speed give 20 * 0.02 = 0.4 s and the one at half speed adds 0.01 s, so
    // 0.41 s. The frame number above still rises by one for the slowed frame.
    EXPECT_NEAR(state["gameTime"].get<double>(), 20 * 0.02 + 0.01, 1e-4) << "scaled time";
    EXPECT_EQ(state["save"].dump(), kDefaultFile);
    ASSERT_TRUE(state["scenes"].is_array());
    const std::string scenes = state["scenes"].dump();
    EXPECT_NE(scenes.find("\"UndestroyableParent\""), std::string::npos);
    EXPECT_NE(scenes.find("\"PlayButton\""), std::string::npos);
    EXPECT_NE(scenes.find("\"QuitButton\""), std::string::npos);
}

TEST_F(GameRun, UnpacedRunsReachTheMenuAndScriptedFocusChangesReachTheGame) {
    // 3,000 frames of 0.02 s: a minute of game time, paced it would take a minute.
    const GameOutput run = Play("frames 20\nfocus lost\nframes 1\ndump " +
                                    _folder.File("lost.json") + "\nfocus gained\nframes 1\ndump " +
                                    _folder.File("gained.json") + "\nframes 2978\nquit\n",
                                LoopbackHttpServer::ClosedPortUrl(), "--fixed-dt 0.02 --no-pacing");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(run.Has("quit after 3000 frames")) << run.output;
    const nlohmann::ordered_json lost = Dump("lost.json");
    EXPECT_EQ(lost["activeScene"], "MainMenu") << "the connectivity check is waited for";
    EXPECT_EQ(lost["game"]["applicationFocus"], false);
    EXPECT_EQ(Dump("gained.json")["game"]["applicationFocus"], true);
}

TEST_F(GameRun, AFailedScriptCommandIsReportedAndEndsTheRunWithStatusThree) {
    struct Case {
        const char* flags;
        int status;
    };
    for (const Case c : {Case{"", 3}, Case{"--keep-going", 0}}) {
        // The flag becomes part of the file name, giving after.json and after--keep-going.json, so
        // the second pass cannot be satisfied by the first one's dump.
        const std::string after = _folder.File(std::string("after") + c.flags + ".json");
        const GameOutput run =
            Play("frames 20\nclick PlayButton\nclick NoSuchButton\ndump " + after + "\nquit\n",
                 LoopbackHttpServer::ClosedPortUrl(),
                 std::string("--fixed-dt 0.02 --no-pacing ") + c.flags);
        EXPECT_EQ(run.status, c.status) << c.flags << "\n" << run.output;
        EXPECT_FALSE(run.Has("named 'PlayButton'")) << run.output;
        EXPECT_TRUE(
            run.Has("script line 3: no shown, interactable button on an object named "
                    "'NoSuchButton'"))
            << run.output;
        EXPECT_TRUE(fs::exists(after)) << "the script goes on to its end";
        EXPECT_TRUE(fs::exists(Data() + "/save.json")) << "the quit save still runs";
    }
}

TEST_F(GameRun, AScreenshotFlagThatCannotBeTakenEndsTheRunWithStatusThree) {
    struct Case {
        const char* flags;
        int status;
    };
    // Headless there is no picture to save.
    for (const Case c : {Case{"", 3}, Case{"--keep-going", 0}}) {
        const std::string shot = _folder.File(std::string("shot") + c.flags + ".png");
        const GameOutput run =
            Play("frames 5\nquit\n", LoopbackHttpServer::ClosedPortUrl(),
                 "--fixed-dt 0.02 --no-pacing --screenshot " + Quote(shot) + " " + c.flags);
        EXPECT_EQ(run.status, c.status) << c.flags << "\n" << run.output;
        // The failure is reported under the flag's own name and path, and like a failed script
        // command it leads to status 3 unless --keep-going is given.
        EXPECT_TRUE(run.Has("--screenshot " + shot + ": not taken")) << run.output;
        EXPECT_FALSE(fs::exists(shot));
        EXPECT_TRUE(fs::exists(Data() + "/save.json")) << "the quit save still runs";
    }
}

TEST_F(GameRun, MaxFramesQuitsNormallyWithTheQuitSave) {
    // Play always adds a script, so the command is put together here to let the frame limit alone
    // end the run. Only the address is quoted; the shell joins it to the text before it as one
    // argument.
    const GameOutput run = Grimhalde(
        "--headless --fixed-dt 0.02 --no-pacing --max-frames 5 --data-dir " + Quote(Data()) +
        " --set ConnectivityCheckConfig._address=" + Quote(LoopbackHttpServer::ClosedPortUrl()));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(run.Has("quit after 5 frames")) << run.output;
    EXPECT_EQ(ReadFile(Data() + "/save.json"), kDefaultFile);
}

TEST_F(GameRun, ADamagedSaveIsKeptAsideAndTheGameStarts) {
    fs::create_directories(Data());
    // The object is cut off after its first entry, so it is not valid JSON. The same text is
    // looked for below, which means the game has to keep the damaged file byte for byte.
    std::ofstream(Data() + "/save.json") << "{\"HasProgress\":true,";
    const GameOutput run = Play("frames 20\nquit\n", LoopbackHttpServer::ClosedPortUrl(),
                                "--fixed-dt 0.02 --no-pacing");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(run.Has("SceneLoaded MainMenu")) << run.output;
    EXPECT_TRUE(run.Has("[warning]")) << run.output;
    // After the run the save is the default one: the HasProgress of the damaged file must not have
    // been carried over.
    EXPECT_EQ(ReadFile(Data() + "/save.json"), kDefaultFile);
    size_t kept = 0;
    // The kept file's name is left open; exactly one entry of the folder has to hold the damaged
    // text.
    for (const auto& entry : fs::directory_iterator(Data() + "/Damaged")) {
        kept += ReadFile(entry.path().string()) == "{\"HasProgress\":true,";
    }
    EXPECT_EQ(kept, 1u);
}

TEST_F(GameRun, AFolderOfThePlayersOwnIsRefusedWithStatusTwoAndLeftUntouched) {
    fs::create_directories(Data());
    std::ofstream(Data() + "/letter.txt") << "dear diary";
    const GameOutput run = Grimhalde("--headless --max-frames 5 --data-dir " + Quote(Data()));
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_TRUE(run.Has("'" + Data() + "' is not the game's own folder")) << run.output;
    EXPECT_TRUE(run.Has("letter.txt")) << run.output;
    std::vector<std::string> entries;
    // The walk goes into subfolders too, so a save, a settings folder or anything else the refused
    // run had created would show up as an additional entry.
    for (const auto& entry : fs::recursive_directory_iterator(Data())) {
        entries.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(entries, std::vector<std::string>{"letter.txt"});
    EXPECT_EQ(ReadFile(Data() + "/letter.txt"), "dear diary");
}

// A home the game cannot write to: the game plays on, and the first save that fails puts one
// short line on the HUD (and none later for the same cause).
TEST_F(GameRun, WithAHomeThatCannotBeWrittenTheGamePlaysOnAndTheHudSaysSo) {
    // A plain file where a folder is expected makes creating anything below it fail for every
    // user, root included, which taking away write permission would not do.
    const std::string blocked = _folder.File("a-file");
    std::ofstream(blocked) << "not a folder";
    // There is no --data-dir here: the home and the data home both point below the plain file, so
    // the place the game chooses by itself cannot be created.
    const GameOutput run = Shell(
        "HOME=" + Quote(blocked + "/home") + " XDG_DATA_HOME=" + Quote(blocked + "/data") + " " +
        Quote(GRIMHALDE_EXECUTABLE) + " --headless --fixed-dt 0.02 --no-pacing --script " +
        Quote(Script("frames 10\nclick PlayButton\nwait 6.5\ndump " + _folder.File("line.json") +
                     "\nwait 7\ndump " + _folder.File("gone.json") + "\nquit\n")) +
        " --set " +
        Quote("ConnectivityCheckConfig._address=" + LoopbackHttpServer::ClosedPortUrl()));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(run.Has("playing on without saving")) << run.output;
    const nlohmann::ordered_json line = Dump("line.json");
    EXPECT_EQ(line["activeScene"], "Mansion");
    // The first dump comes 6.5 s after the click on Play and must find the line on the HUD; the
    // second comes 7 s later, at 13.5 s, and must find it gone.
    EXPECT_EQ(line["game"]["hud"]["saveProblem"], "Game folder read-only: progress not saved");
    EXPECT_TRUE(Dump("gone.json")["game"]["hud"]["saveProblem"].is_null())
        << "a few seconds, then out of the way";
    EXPECT_FALSE(fs::exists(blocked + "/home"));
}

TEST_F(GameRun, WrongFlagsAndMalformedScriptsEndWithStatusTwo) {
    struct Case {
        std::string arguments;
        std::string message;
    };
    const Case cases[] = {
        {"--headless --no-such-flag", "no-such-flag"},
        {"--max-frames many", "max-frames"},
        {"--fixed-dt -1", "fixed-dt"},
        {"--headless --no-pacing", "--fixed-dt"},
        {"--headless --window 12x5000", "WIDTHxHEIGHT"},
        {"--headless --window wide", "WIDTHxHEIGHT"},
        {"--headless --safe-area 100,0,0", "L,T,R,B"},
        {"--headless --safe-area 100,0,0,-4", "L,T,R,B"},
        {"--headless --safe-area 1,2,3,4,5", "L,T,R,B"},
        {"--set NoDotHere", "ASSET.FIELD=VALUE"},
        {"--headless --set ConectivityCheckConfig._address=http://127.0.0.1:9/",
         "'ConectivityCheckConfig' is neither a configuration asset type"},
        {"--headless --set ConnectivityCheckConfig._adress=http://127.0.0.1:9/",
         "ConnectivityCheckConfig has no field '_adress'"},
        {"--headless --data-dir " + Quote(Data()) + " --script " +
             Quote(Script("frames 2\n# fine\ntouch sideways 0 1 1\nquit\n")),
         "line 3"},
    };
    for (const Case& c : cases) {
        const GameOutput run = Grimhalde(c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments << "\n" << run.output;
        EXPECT_TRUE(run.Has(c.message)) << c.arguments << "\n" << run.output;
    }
    // Only the script row names this data folder. Its first and last lines are valid, so the
    // absence of a save shows that the script is read to the end before any of it is played.
    EXPECT_FALSE(fs::exists(Data() + "/save.json")) << "a refused script does not start the game";
}

TEST_F(GameRun, HelpListsTheFlagsAndTheAssetsValidate) {
    const GameOutput help = Grimhalde("--help");
    EXPECT_EQ(help.status, 0);
    for (const char* flag :
         {"--headless", "--data-dir", "--script", "--fixed-dt", "--no-pacing", "--max-frames",
          "--log-file", "--screenshot", "--set", "--validate-assets"}) {
        EXPECT_TRUE(help.Has(flag)) << flag;
    }
    // Other areas' scene content needs their types registered by the integrated game; the
    // start-up scene and the flow's settings must be sound on their own.
    const GameOutput validate = Grimhalde("--validate-assets");
    // Status 1 is accepted as well, because other files may still be reported; what counts is that
    // none of the three below is mentioned.
    EXPECT_TRUE(validate.status == 0 || validate.status == 1) << validate.output;
    for (const char* file : {"scenes/Initialization.json", "config/ConnectivityCheckConfig.json",
                             "config/RequestToReward.json"}) {
        EXPECT_FALSE(validate.Has(file)) << validate.output;
    }
}

TEST_F(GameRun, TheLogFileLivesOutsideTheDataFolder) {
    // A neighbour of the data folder, not a child of it. The test creates the logs folder itself
    // before the run.
    const std::string log = _folder.File("logs/game.log");
    fs::create_directories(_folder.File("logs"));
    const GameOutput run = Play("frames 5\nquit\n", LoopbackHttpServer::ClosedPortUrl(),
                                "--fixed-dt 0.02 --no-pacing --log-file " + Quote(log));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(ReadFile(log).find("SceneLoaded Initialization"), std::string::npos);
}

TEST_F(GameRun, TheFrameRateReadOutComesOnByItsFlagAndGoesOffByTheScript) {
    const GameOutput run =
        Play("frames 10\nclick PlayButton\nwait 3.3\ndump " + _folder.File("on.json") +
                 "\nfps off\nframes 1\ndump " + _folder.File("off.json") + "\nquit\n",
             LoopbackHttpServer::ClosedPortUrl(), "--fixed-dt 0.02 --no-pacing --fps");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(Dump("on.json")["game"]["hud"]["fpsCounter"], true);
    EXPECT_EQ(Dump("off.json")["game"]["hud"]["fpsCounter"], false);
}

TEST_F(GameRun, TheOptionCommandSetsAnOptionWritesTheFileAndTheDumpShowsEveryOption) {
    const GameOutput run =
        Play("frames 5\ndump " + _folder.File("before.json") +
                 "\noption FieldOfView 80\noption StoryMode on\noption TextSize 9\n"
                 "option Loudness 1\noption InvertLook maybe\nframes 1\ndump " +
                 _folder.File("after.json") + "\nquit\n",
             LoopbackHttpServer::ClosedPortUrl(), "--fixed-dt 0.02 --no-pacing");
    EXPECT_EQ(run.status, 3) << "two of the commands name no option or no value:\n" << run.output;
    EXPECT_TRUE(run.Has("no option 'Loudness'")) << run.output;
    EXPECT_TRUE(run.Has("InvertLook takes on or off")) << run.output;
    const nlohmann::ordered_json before = Dump("before.json")["game"]["options"];
    // The adjoining raw strings form one text, compared with order and number format included. A
    // new option or a changed default has to be entered here. A null MouseLook means that the
    // player has not chosen yet.
    EXPECT_EQ(before.dump(),
              R"({"Brightness":1.0,"Fullscreen":false,"MouseLook":null,"MasterVolume":1.0,)"
              R"("AmbienceVolume":1.0,)"
              R"("EffectsVolume":1.0,"VoiceVolume":1.0,"InvertLook":false,"FieldOfView":62.0,)"
              R"("TextSize":0,"ReduceEffects":false,"BatterySaver":false,"LeftHanded":false,)"
              R"("StoryMode":false,"Captions":false,"RenderQuality":0.0,"NoticeSeen":false})");
    const nlohmann::ordered_json after = Dump("after.json")["game"]["options"];
    EXPECT_EQ(after["FieldOfView"], 80.0);
    EXPECT_EQ(after["StoryMode"], true);
    // The script asked for 9: a number beyond the range is limited to its upper end and is not
    // refused, unlike the word given for InvertLook.
    EXPECT_EQ(after["TextSize"], 2) << "brought into its range";
    EXPECT_EQ(after["InvertLook"], false);
    nlohmann::json file =
        nlohmann::json::parse(ReadFile(_folder.File("data/Settings/options.json")), nullptr, false);
    file["MouseLook"] = nullptr;  // not chosen yet: the file leaves it out
    // Parsing the ordered dump again as plain json gives both sides the same type, for which the
    // order of keys does not matter. Only names and values have to agree between the file and the
    // dump.
    EXPECT_EQ(file, nlohmann::json::parse(after.dump()));
    EXPECT_FALSE(Dump("after.json")["save"].contains("FieldOfView")) << "the save keeps its 30";
}

TEST_F(GameRun, TheAimMarkIsReadOutAndLightsWhenTheViewRestsOnADoor) {
    const GameOutput run =
        Play("frames 10\nclick PlayButton\nwait 3.3\ndump " + _folder.File("hall.json") +
                 "\nteleport 0 1 16.9\nface 0 1.3 17.95\nwait 0.5\ndump " +
                 _folder.File("door.json") + "\nquit\n",
             LoopbackHttpServer::ClosedPortUrl(), "--fixed-dt 0.02 --no-pacing");
    ASSERT_EQ(run.status, 0) << run.output;
    const nlohmann::json hall = Dump("hall.json")["game"]["hud"]["aimMark"];
    EXPECT_EQ(hall["shown"], true);
    EXPECT_EQ(hall["lit"], false);
    const nlohmann::json door = Dump("door.json")["game"]["hud"]["aimMark"];
    EXPECT_EQ(door["shown"], true);
    EXPECT_EQ(door["lit"], true) << "the carved door can be used";
}

TEST_F(GameRun, PlayWalksIntoTheMansionAndLosingFocusThereSavesAndPauses) {
    // The dumps trace the way in: 1 s after the click the menu is still the active scene, and at
    // 3.3 s the mansion is. Shortening the second wait could take the play dump before the scene
    // has changed.
    const GameOutput run = Play(
        "frames 10\ndump " + _folder.File("menu.json") + "\nclick PlayButton\nwait 1\ndump " +
            _folder.File("entering.json") + "\nwait 2.3\ndump " + _folder.File("play.json") +
            "\nfocus lost\nframes 2\ndump " + _folder.File("lost.json") +
            "\nfocus gained\nframes 5\ndump " + _folder.File("back.json") +
            "\nclick ContinueButton\nframes 2\ndump " + _folder.File("continued.json") + "\nquit\n",
        LoopbackHttpServer::ClosedPortUrl(), "--fixed-dt 0.02 --no-pacing");
    ASSERT_EQ(run.status, 0) << run.output;
    // Failed commands are reported with these words, so this shows that both clicks found their
    // button, ContinueButton on the pause screen among them.
    EXPECT_FALSE(run.Has("script line")) << run.output;
    const nlohmann::ordered_json menu = Dump("menu.json");
    EXPECT_EQ(menu["game"]["playCaption"], "Start");
    EXPECT_TRUE(menu["game"]["hud"].is_null());
    EXPECT_EQ(menu["game"]["ad"]["showing"], false);
    EXPECT_EQ(Dump("entering.json")["activeScene"], "MainMenu");
    const nlohmann::ordered_json play = Dump("play.json");
    ASSERT_EQ(play["activeScene"], "Mansion");
    EXPECT_EQ(play["game"]["hud"]["pauseScreen"], false);
    EXPECT_EQ(play["game"]["hud"]["playerUI"], true);
    // The same state is expected while focus is away and five frames after it has returned:
    // regaining focus does not resume the game, only the click on ContinueButton does.
    for (const char* name : {"lost.json", "back.json"}) {
        const nlohmann::ordered_json paused = Dump(name);
        EXPECT_EQ(paused["timeScale"], 0.0) << name;
        EXPECT_EQ(paused["game"]["hud"]["pauseScreen"], true) << name;
        EXPECT_EQ(paused["game"]["hud"]["pauseButton"], false) << name;
        EXPECT_EQ(paused["game"]["hud"]["playerUI"], false) << name;
    }
    const nlohmann::ordered_json continued = Dump("continued.json");
    EXPECT_EQ(continued["timeScale"], 1.0);
    EXPECT_EQ(continued["game"]["hud"]["pauseScreen"], false);
    EXPECT_EQ(continued["game"]["hud"]["pauseButton"], true);
}

TEST_F(GameRun, WithoutADisplayOneLineSaysWhatToDoAndTheStatusIsTwo) {
    // No display named at all; and one named that cannot be reached, where SDL would otherwise
    // fall back on its invisible offscreen driver.
    for (const char* environment : {"env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER",
                                    "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:1999"}) {
        const GameOutput run = Shell(std::string(environment) + " " + Quote(GRIMHALDE_EXECUTABLE) +
                                     " --max-frames 5 --data-dir " + Quote(Data()));
        EXPECT_EQ(run.status, 2) << environment;
        // The whole output is compared, so this message has to be the only thing printed; a log
        // line before it would fail the test as well.
        EXPECT_EQ(run.output,
                  "no display: run it on a graphical desktop or under xvfb-run, or pass "
                  "--headless\n")
            << environment;
        EXPECT_FALSE(fs::exists(Data())) << "nothing is written when nothing can be shown";
    }
}

TEST_F(GameRun, TheWindowTakesItsSizeAndRelativePathsResolveFromTheWorkingFolder) {
    if (std::getenv("DISPLAY") == nullptr) {
        GTEST_SKIP() << "no display to open a window on";
    }
    const std::string here = _folder.File("here");
    fs::create_directories(here);
    // The script names its picture and its dump without a folder, and the script itself is passed
    // by bare name, so all three have to resolve from the folder the shell changed into.
    std::ofstream(here + "/shot.txt") << "frames 5\nscreenshot shot.png\ndump state.json\nquit\n";
    const GameOutput run =
        Shell("cd " + Quote(here) + " && " + Quote(GRIMHALDE_EXECUTABLE) +
              " --window 320x568 --fixed-dt 0.02 --no-pacing --script shot.txt"
              " --data-dir " +
              Quote(Data()) + " --set " +
              Quote("ConnectivityCheckConfig._address=" + LoopbackHttpServer::ClosedPortUrl()));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(fs::exists(here + "/state.json"));
    // Width comes first in the flag and in the pair alike, so a picture turned on its side would
    // give 568 by 320 and fail.
    EXPECT_EQ(PngSize(ReadFile(here + "/shot.png")), std::make_pair(320, 568)) << "portrait";
}

TEST_F(GameRun, TheRunScriptKeepsTheCallersFolder) {
    // The script in a stand-in checkout whose install and build steps do nothing and whose
    // release build is this executable, so the test leaves the real build alone.
    const fs::path checkout = _folder.File("checkout");
    fs::create_directories(checkout / "scripts");
    fs::create_directories(checkout / "build/release/app");
    fs::create_directories(checkout / "tools");
    fs::copy_file(fs::path(GRIMHALDE_SOURCE_DIR) / "scripts/run-game.sh",
                  checkout / "scripts/run-game.sh");
    std::ofstream(checkout / "scripts/install-deps.sh") << "#!/bin/sh\n";
    std::ofstream(checkout / "tools/cmake") << "#!/bin/sh\n";
    for (const char* tool : {"scripts/install-deps.sh", "tools/cmake"}) {
        fs::permissions(checkout / tool, fs::perms::owner_all, fs::perm_options::add);
    }
    fs::create_symlink(GRIMHALDE_EXECUTABLE, checkout / "build/release/app/grimhalde");

    const std::string here = _folder.File("caller");
    fs::create_directories(here);
    std::ofstream(here + "/walk.txt") << "frames 3\ndump state.json\nquit\n";
    // The tools folder is quoted in full, while $PATH stands in double quotes for the shell to
    // expand, so the caller's other programs can still be found.
    const GameOutput run =
        Shell("cd " + Quote(here) + " && PATH=" + Quote((checkout / "tools").string()) +
              ":\"$PATH\" " + Quote((checkout / "scripts/run-game.sh").string()) +
              " --headless --fixed-dt 0.02 --no-pacing --script walk.txt --data-dir " +
              Quote(Data()) + " --set " +
              Quote("ConnectivityCheckConfig._address=" + LoopbackHttpServer::ClosedPortUrl()));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(fs::exists(here + "/state.json")) << run.output;
    // Together with the check above, this shows that the relative dump path was resolved from the
    // caller's folder and not from the checkout.
    EXPECT_FALSE(fs::exists(checkout / "state.json"));
}

namespace {

/// The object of that name in a dump's scene documents, or null.
const nlohmann::ordered_json* FindDumpedObject(const nlohmann::ordered_json& dump,
                                               const std::string& name) {
    // Holds pointers into the dump, and the result is one of them too, so it is valid only as long
    // as the caller keeps the dump. The callers here keep it in a named variable.
    std::vector<const nlohmann::ordered_json*> open;
    for (const auto& scene : dump["scenes"]) {
        for (const auto& object : scene["objects"]) {
            open.push_back(&object);
        }
    }
    while (!open.empty()) {
        // Taking from the back makes this a depth-first walk that starts with the last object
        // added. With roots A and B, B and all below it are searched before A, which decides the
        // result when two objects share a name.
        const nlohmann::ordered_json* object = open.back();
        open.pop_back();
        if ((*object)["name"] == name) {
            return object;
        }
        // Reading a key from a const object requires that the key is there, so an object without
        // children is expected to carry an empty list in the dump.
        for (const auto& child : (*object)["children"]) {
            open.push_back(&child);
        }
    }
    return nullptr;
}

// False has several causes: no object of that name, no Button component on it, no interactable
// field, or a button that is really greyed out. Only true says for certain that the button was
// found.
bool DumpedButtonInteractable(const nlohmann::ordered_json& dump, const std::string& name) {
    const nlohmann::ordered_json* object = FindDumpedObject(dump, name);
    if (object == nullptr) {
        return false;
    }
    for (const auto& component : (*object)["components"]) {
        if (component["type"] == "Button") {
            // The first Button component decides. A field left out of the dump counts as not
            // interactable.
            return component["fields"].value("interactable", false);
        }
    }
    return false;
}

// The ghost comes for a player who stands still: she appears a second into the visit.
const std::string kQuickGhost =
    "--fixed-dt 0.02 --no-pacing --set GrimhaldeConfig._minAppearanceTime=1 --set "
    "GrimhaldeConfig._maxAppearanceTime=1";

}  // namespace

TEST_F(GameRun, CaughtThenAWatchedAdContinuesInTheMansionAndGivingUpStartsAfresh) {
    LoopbackHttpServer server;
    const GameOutput run =
        Play("frames 10\nclick PlayButton\nwait 40\ndump " + _folder.File("death.json") +
                 "\nclick RewardedButton\nframes 3\ndump " + _folder.File("ad.json") +
                 "\nad complete\nframes 5\ndump " + _folder.File("back.json") + "\nwait 40\ndump " +
                 _folder.File("again.json") + "\nclick ExitButton\nframes 5\ndump " +
                 _folder.File("menu.json") + "\nquit\n",
             server.Url(), kQuickGhost);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_FALSE(run.Has("script line")) << run.output;

    const nlohmann::ordered_json death = Dump("death.json");
    ASSERT_EQ(death["activeScene"], "Death") << run.output;
    EXPECT_TRUE(DumpedButtonInteractable(death, "RewardedButton"));
    ASSERT_NE(FindDumpedObject(death, "RewardedErrorLine"), nullptr);
    EXPECT_EQ((*FindDumpedObject(death, "RewardedErrorLine"))["active"], false);
    // The file is read after the whole run, so it shows the save written at the end, when the
    // player had given up, and not the state at the first catch.
    EXPECT_EQ(ReadFile(Data() + "/save.json"), kDefaultFile) << "the quit save came last";

    const nlohmann::ordered_json ad = Dump("ad.json");
    EXPECT_EQ(ad["game"]["ad"]["showing"], true);
    EXPECT_EQ(ad["game"]["ad"]["unit"], "Rewarded_Android");
    EXPECT_TRUE(run.Has("Vendra Ads Rewarded Ad Completed")) << run.output;

    const nlohmann::ordered_json back = Dump("back.json");
    EXPECT_EQ(back["activeScene"], "Mansion");
    EXPECT_EQ(back["game"]["ad"]["showing"], false);
    // Both sides come from dumps, one taken on the death screen and one after the ad, so any
    // change of progress between them is noticed.
    EXPECT_EQ(back["save"], death["save"]) << "the reward keeps the progress as it was caught";

    const nlohmann::ordered_json again = Dump("again.json");
    ASSERT_EQ(again["activeScene"], "Death");
    const nlohmann::ordered_json menu = Dump("menu.json");
    EXPECT_EQ(menu["activeScene"], "MainMenu");
    EXPECT_EQ(menu["game"]["playCaption"], "Start");
    // Giving up sets the save back to its defaults, which is also why the menu's caption is
    // "Start" again.
    EXPECT_EQ(menu["save"].dump(), kDefaultFile);
}

TEST_F(GameRun, CaughtOfflineTheRewardedButtonStaysGreyWithTheReasonShown) {
    const GameOutput run = Play("frames 10\nclick PlayButton\nwait 40\ndump " +
                                    _folder.File("death.json") + "\nclick RewardedButton\nquit\n",
                                LoopbackHttpServer::ClosedPortUrl(), kQuickGhost);
    // The refused click is the script's one failed command.
    ASSERT_EQ(run.status, 3) << run.output;
    const nlohmann::ordered_json death = Dump("death.json");
    ASSERT_EQ(death["activeScene"], "Death") << run.output;
    EXPECT_EQ(death["adsStatus"], "Failed");
    EXPECT_FALSE(DumpedButtonInteractable(death, "RewardedButton"));
    ASSERT_NE(FindDumpedObject(death, "RewardedErrorLine"), nullptr);
    EXPECT_EQ((*FindDumpedObject(death, "RewardedErrorLine"))["active"], true);
    // The refusal confirms through the click itself what the dump says: a greyed button cannot be
    // pressed by the script either.
    EXPECT_TRUE(run.Has("no shown, interactable button on an object named 'RewardedButton'"))
        << run.output;
    // No ad may even begin to load when the click has been refused.
    EXPECT_FALSE(run.Has("Loading Ad:")) << run.output;
}

// Story mode: the catch plays on to the death screen as ever, and its continue needs no ad, so a
// player without a network keeps the run.
TEST_F(GameRun, CaughtOfflineInStoryModeTheContinueNeedsNoAdAndKeepsTheRun) {
    const GameOutput run =
        Play("frames 10\noption StoryMode on\nclick PlayButton\nwait 40\ndump " +
                 _folder.File("death.json") + "\nclick RewardedButton\nwait 1\ndump " +
                 _folder.File("back.json") + "\nquit\n",
             LoopbackHttpServer::ClosedPortUrl(), kQuickGhost);
    ASSERT_EQ(run.status, 0) << run.output;
    const nlohmann::ordered_json death = Dump("death.json");
    ASSERT_EQ(death["activeScene"], "Death") << run.output;
    EXPECT_EQ(death["adsStatus"], "Failed");
    // The ads have failed just as without story mode, yet the button can be used and the line with
    // the reason stays hidden.
    EXPECT_TRUE(DumpedButtonInteractable(death, "RewardedButton"));
    EXPECT_EQ((*FindDumpedObject(death, "RewardedErrorLine"))["active"], false);
    const nlohmann::ordered_json back = Dump("back.json");
    EXPECT_EQ(back["activeScene"], "Mansion");
    EXPECT_EQ(back["save"]["HasProgress"], true) << "the run goes on";
    // One second after the click the player is in the mansion again with no ad on the screen, so
    // the continue went straight back to the game.
    EXPECT_EQ(back["game"]["ad"]["showing"], false);
}

TEST_F(GameRun, TheGhostComesWhenHerConfigurationSaysAndTheTorchOrHerTouchEndsTheEncounter) {
    // She first comes 7 s after the mansion starts plus a wait of 1 s; the player stands in the
    // hall looking down its length, so she appears behind him.
    const std::string approach = "frames 20\nclick PlayButton\nwait 3.5\ndump " +
                                 _folder.File("start.json") + "\nteleport 0 1 7\nwait 8.6\ndump " +
                                 _folder.File("present.json") + "\n";
    const std::string flags =
        "--fixed-dt 0.02 --no-pacing --set GrimhaldeConfig._minAppearanceTime=1 --set "
        "GrimhaldeConfig._maxAppearanceTime=2";
    // Here face takes an object's name instead of a point, so the script needs no knowledge of
    // where she appeared. The beam then has 1.5 s to do its work.
    GameOutput run = Play(approach + "click FlashlightButton\nface Grimhalde\nwait 1.5\ndump " +
                              _folder.File("lit.json") + "\nquit\n",
                          LoopbackHttpServer::ClosedPortUrl(), flags);
    ASSERT_EQ(run.status, 0) << run.output;
    const nlohmann::ordered_json start = Dump("start.json")["game"];
    EXPECT_EQ(start["ghost"]["state"], "Absent");
    EXPECT_EQ(start["flashlight"]["on"], false);
    EXPECT_EQ(start["overlay"]["active"], false);
    EXPECT_EQ(start["player"]["canMove"], true);
    const nlohmann::ordered_json present = Dump("present.json")["game"];
    EXPECT_EQ(present["ghost"]["state"], "Present");
    // Element 2 is z. The player was put at z 7 and looks along the hall, so a smaller z places
    // her at his back.
    EXPECT_LT(present["ghost"]["position"][2].get<float>(), 7.0f) << "behind him";
    EXPECT_EQ(present["overlay"]["active"], true);
    // The value passes through JSON as a decimal number, so it is compared as a float with a small
    // tolerance and not for exact equality.
    EXPECT_FLOAT_EQ(present["overlay"]["alpha"].get<float>(), 0.06f) << "they lie in one line";
    const nlohmann::ordered_json lit = Dump("lit.json")["game"];
    EXPECT_EQ(lit["flashlight"]["on"], true);
    EXPECT_EQ(lit["ghost"]["state"], "Absent") << "the beam found her and she vanished";
    EXPECT_EQ(lit["overlay"]["active"], false);

    // The first run left its quit save here. Removing the folder lets the second run begin from
    // the same fresh state.
    fs::remove_all(Data());
    // The same opening without the torch: he stands still in the dark, and 5 s more are enough for
    // her to reach him and for the death screen to open.
    run = Play(approach + "wait 5\ndump " + _folder.File("caught.json") + "\nquit\n",
               LoopbackHttpServer::ClosedPortUrl(), flags);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(Dump("caught.json")["activeScene"], "Death") << "she reached him in the dark";
}
