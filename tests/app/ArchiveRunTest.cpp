// The game run from its packed archive alone, as an install lays it out: the executable copied to
// <prefix>/games, the archive to <prefix>/share/games/grimhalde, no list of the build's asset
// folders beside it and no variable naming them, so any read that went around the archive would
// find nothing. The walkthrough must leave the same dumps and the same save as a run from the
// loose folders, and archives that are damaged or lack a file must stop the game naming them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/AssetFolders.h"
#include "tests/app/WalkthroughRun.h"
#include "tests/flow/LoopbackHttpServer.h"
#include "tests/support/ShellRun.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TextFile.h"

namespace {

namespace fs = std::filesystem;
using GrimhaldeTest::GameOutput;
using GrimhaldeTest::Quote;
using GrimhaldeTest::Shell;

class ArchiveInstall : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(Executable().parent_path());
        fs::create_directories(Archive().parent_path());
        fs::copy_file(GRIMHALDE_EXECUTABLE, Executable());
        fs::copy_file(GRIMHALDE_PAK, Archive());
    }

    fs::path Executable() const { return fs::path(temp.Path()) / "usr/games/grimhalde"; }
    fs::path Archive() const {
        return fs::path(temp.Path()) / "usr/share/games/grimhalde/grimhalde.pak";
    }

    /// The walkthrough (or `script`) played by `executable` in the folder `run`, seeded alike.
    GameOutput Play(const fs::path& executable, const std::string& run,
                    const std::string& flags = "", const std::string& script = "") {
        fs::create_directories(temp.File(run));
        return Shell("cd " + Quote(temp.File(run)) + " && env -u GRIMHALDE_ASSETS " +
                     Quote(executable.string()) +
                     " --headless --fixed-dt 0.02 --no-pacing --seed 11 --data-dir data --script " +
                     Quote(script.empty() ? GRIMHALDE_WALKTHROUGH : script) + " --set " +
                     Quote("ConnectivityCheckConfig._address=" +
                           GrimhaldeTest::LoopbackHttpServer::ClosedPortUrl()) +
                     " " + flags);
    }

    GrimhaldeTest::TemporaryFolder temp;
};

TEST_F(ArchiveInstall, TheWalkthroughFromTheArchiveLeavesTheDumpsAndSaveOfTheLooseFiles) {
    const GameOutput loose = Play(GRIMHALDE_EXECUTABLE, "loose");
    ASSERT_EQ(loose.status, 0) << loose.output;
    const GameOutput packed = Play(Executable(), "packed");
    ASSERT_EQ(packed.status, 0) << packed.output;
    EXPECT_TRUE(packed.Has("game data from the installed data: '" + Archive().string() + "'"))
        << packed.output;
    EXPECT_FALSE(packed.Has("[warning]")) << packed.output;
    EXPECT_FALSE(packed.Has("[error]")) << packed.output;

    int dumps = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(temp.File("loose"))) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        ++dumps;
        const fs::path twin = fs::path(temp.File("packed")) / entry.path().filename();
        EXPECT_TRUE(GrimhaldeTest::ReadFile(entry.path()) == GrimhaldeTest::ReadFile(twin))
            << entry.path().filename() << " differs between the loose files and the archive";
    }
    EXPECT_GE(dumps, 20);
    const std::string save = GrimhaldeTest::ReadFile(temp.File("loose/data/save.json"));
    EXPECT_FALSE(save.empty());
    EXPECT_EQ(GrimhaldeTest::ReadFile(temp.File("packed/data/save.json")), save);
}

TEST_F(ArchiveInstall, AWindowFromTheArchiveDrawsTheMenuAndTheMansion) {
    if (std::getenv("DISPLAY") == nullptr) {
        GTEST_SKIP() << "no display";
    }
    // The font, the window's icon and the pictures are decoded only when something is drawn.
    const std::string script = temp.File("menu.txt");
    std::ofstream(script) << "wait 1\nscreenshot menu.png\nclick NoticeContinueButton\nwait 0.5\n"
                             "click PlayButton\nwait 4\n"
                             // Another test's window may take the display's focus, which pauses
                             // play: play on.
                             "focus gained\nclick-if-shown ContinueButton\nwait 0.1\n"
                             "click FlashlightButton\nwait 0.5\n"
                             "screenshot mansion.png\nquit\n";
    fs::create_directories(temp.File("window"));
    const GameOutput run =
        Shell("cd " + Quote(temp.File("window")) + " && env -u GRIMHALDE_ASSETS " +
              Quote(Executable().string()) +
              " --fixed-dt 0.02 --no-pacing --seed 11 --data-dir data --window 640x360 --script " +
              Quote(script) + " --set " +
              Quote("ConnectivityCheckConfig._address=" +
                    GrimhaldeTest::LoopbackHttpServer::ClosedPortUrl()));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(run.Has(Archive().string())) << run.output;
    EXPECT_FALSE(run.Has("[warning]")) << run.output;
    EXPECT_FALSE(run.Has("[error]")) << run.output;
    EXPECT_GT(fs::file_size(temp.File("window/menu.png")), 1000u);
    EXPECT_GT(fs::file_size(temp.File("window/mansion.png")), 1000u);
}

TEST_F(ArchiveInstall, ADamagedOrIncompleteArchiveStopsTheGameNamingTheArchiveAndTheEntry) {
    const std::string whole = GrimhaldeTest::ReadFile(Archive());
    // The first scene after the menu is missing from one archive; in another the ghost's
    // scream, a stored entry, has a byte changed (it is read when the mansion opens).
    const std::string source = temp.File("source-assets");
    fs::copy(fs::path(GRIMHALDE_SOURCE_DIR) / "assets", source, fs::copy_options::recursive);
    fs::remove(fs::path(source) / "scenes/Mansion.json");
    const std::string incomplete = temp.File("incomplete.pak");
    const GameOutput packed = Shell(Quote(GRIMHALDE_PAKGEN) + " --out " + Quote(incomplete) + " " +
                                    Quote(source) + " " + Quote(GRIMHALDE_ASSETS_DIR));
    ASSERT_EQ(packed.status, 0) << packed.output;

    std::string damaged = whole;
    const std::string scream = "audio/ghost_scream.ogg";
    const size_t header = damaged.find(scream) - 30;
    const auto word = [&](size_t at) {
        return static_cast<size_t>(static_cast<unsigned char>(damaged[at])) |
               static_cast<size_t>(static_cast<unsigned char>(damaged[at + 1])) << 8;
    };
    const size_t data = header + 30 + word(header + 26) + word(header + 28);
    damaged[data + 1000] = static_cast<char>(damaged[data + 1000] ^ 0x5a);

    struct Case {
        std::string name;
        std::string bytes;  // written over the installed archive; empty: `archive` as it is
        std::string archive;
        std::string said;
    };
    const std::vector<Case> cases = {
        {"cut short", whole.substr(0, whole.size() / 3), "",
         "is damaged or not a game archive"},
        {"without the mansion", "", incomplete, "has no entry 'scenes/Mansion.json'"},
        {"a byte changed", damaged, "", ":" + scream + "' could not be read"},
    };
    for (const Case& bad : cases) {
        std::string flags;
        std::string named = Archive().string();
        if (bad.bytes.empty()) {
            flags = "--assets " + Quote(bad.archive);
            named = bad.archive;
        } else {
            std::ofstream(Archive(), std::ios::binary | std::ios::trunc) << bad.bytes;
        }
        const GameOutput run = Play(Executable(), "bad", flags);
        EXPECT_EQ(run.status, 1) << bad.name << "\n" << run.output;
        EXPECT_TRUE(run.Has(named)) << bad.name << "\n" << run.output;
        EXPECT_TRUE(run.Has(bad.said)) << bad.name << "\n" << run.output;
        EXPECT_FALSE(run.Has("terminate called")) << bad.name << "\n" << run.output;
        fs::remove_all(temp.File("bad"));
    }
}

// A phone reads the archive through the stream SDL makes over the package's asset; on the desktop
// the same call opens a file, so the SDL-made stream is read here as a phone reads it.
TEST(PackagedArchive, IsReadThroughTheStreamSdlMakes) {
    const Grimhalde::AssetSearch found =
        Grimhalde::FindPackagedArchive(GRIMHALDE_PAK, "scenes/Initialization.json");
    ASSERT_EQ(found.Status, 0) << found.Message;
    ASSERT_EQ(found.Found.Sources.size(), 1u);
    const Engine::AssetSource& archive = *found.Found.Sources.front();
    EXPECT_TRUE(archive.Sealed());
    for (const std::string path : {"scenes/Mansion.json", "audio/ghost_scream.ogg"}) {
        auto stream = archive.Open(path);
        ASSERT_TRUE(stream.Ok()) << stream.Error();
        const auto bytes = stream.Value().ReadAll();
        ASSERT_TRUE(bytes.Ok()) << bytes.Error();
        const fs::path loose = fs::exists(fs::path(GRIMHALDE_SOURCE_DIR) / "assets" / path)
                                   ? fs::path(GRIMHALDE_SOURCE_DIR) / "assets" / path
                                   : fs::path(GRIMHALDE_ASSETS_DIR) / path;
        EXPECT_TRUE(bytes.Value() == GrimhaldeTest::ReadFile(loose)) << path;
    }

    GrimhaldeTest::TemporaryFolder temp;
    const Grimhalde::AssetSearch missing =
        Grimhalde::FindPackagedArchive(temp.File("grimhalde.pak"), "scenes/Initialization.json");
    EXPECT_EQ(missing.Status, 1);
    EXPECT_NE(missing.Message.find(temp.File("grimhalde.pak")), std::string::npos)
        << missing.Message;
}

}  // namespace
