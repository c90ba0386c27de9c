// The game as a player gets it: the .deb that `cpack -G DEB` makes from this build, unpacked with
// `dpkg -x` into a scratch root, run from there with a fresh HOME and nothing pointing back at the
// build tree, and checked by Debian's tools (desktop-file-validate, appstreamcli, lintian) when
// they are installed. The package is made once for all the tests here.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "tests/app/WalkthroughRun.h"
#include "tests/flow/FlowTestWorld.h"
#include "tests/flow/LoopbackHttpServer.h"
#include "tests/support/ShellRun.h"

using GrimhaldeTest::GameOutput;
using GrimhaldeTest::Quote;
using GrimhaldeTest::Shell;

namespace fs = std::filesystem;

namespace {

// Asks the shell, whose `command -v` exits with 0 only for a command it can find. The name goes in
// unquoted, so pass a plain word.
bool HasTool(const std::string& tool) {
    return Shell("command -v " + tool + " >/dev/null").status == 0;
}

// Builds and unpacks the package once, then lets every test read the same tree. Results of the two
// commands are kept in static members, so that `SetUp` can report them for each test.
class Package : public ::testing::Test {
protected:
    // Failures are not asserted here but left for `SetUp`: a null `_scratch` means the tools are
    // missing, an empty `_deb` means no package came out.
    static void SetUpTestSuite() {
        if (!HasTool("cpack") || !HasTool("dpkg-deb")) {
            return;
        }
        _scratch = new GrimhaldeTest::TemporaryFolder;
        const std::string out = _scratch->File("cpack");
        _made = Shell("cpack -G DEB --config " +
                      Quote(std::string(GRIMHALDE_BUILD_DIR) + "/CPackConfig.cmake") + " -B " +
                      Quote(out));
        // The package's file name carries its version and architecture, so it is found by its
        // extension.
        for (const fs::directory_entry& entry : fs::directory_iterator(out)) {
            if (entry.path().extension() == ".deb") {
                _deb = entry.path();
            }
        }
        if (!_deb.empty()) {
            // Extracts the files only: nothing is installed, no root rights are needed and no
            // package scripts run.
            _unpacked = Shell("dpkg-deb -x " + Quote(_deb.string()) + " " + Quote(Root()));
        }
    }
    // Deleting a null pointer does nothing, so this also holds when the tools were missing.
    static void TearDownTestSuite() {
        delete _scratch;
        _scratch = nullptr;
    }
    // Missing tools skip the test, while a failed `cpack` or `dpkg-deb` fails it and prints that
    // command's output.
    void SetUp() override {
        if (_scratch == nullptr) {
            GTEST_SKIP() << "cpack or dpkg-deb is not installed";
        }
        ASSERT_FALSE(_deb.empty()) << _made.output;
        ASSERT_EQ(_unpacked.status, 0) << _unpacked.output;
    }

    // Call these only once `SetUp` has passed, as they use `_scratch` and `_deb` unchecked.
    static std::string Root() { return _scratch->File("root"); }
    // Takes a path relative to `/usr`: "games/grimhalde" becomes the scratch root plus
    // "/usr/games/grimhalde".
    static std::string Installed(const std::string& path) { return Root() + "/usr/" + path; }
    // Asked for a single field, `dpkg-deb -f` prints its value alone, with a line break at the end
    // that callers must expect.
    static std::string Field(const std::string& name) {
        return Shell("dpkg-deb -f " + Quote(_deb.string()) + " " + name).output;
    }

    // A pointer, so that the folder is made in `SetUpTestSuite` and not when the program loads.
    static GrimhaldeTest::TemporaryFolder* _scratch;
    static GameOutput _made;
    static GameOutput _unpacked;
    static fs::path _deb;
};

GrimhaldeTest::TemporaryFolder* Package::_scratch = nullptr;
GameOutput Package::_made;
GameOutput Package::_unpacked;
fs::path Package::_deb;

// Compares the unpacked tree with a fixed list of paths, so a file moved or renamed by the install
// rules fails here.
TEST_F(Package, HoldsTheGameItsDataAndWhatTheDesktopNeeds) {
    const std::string id = GRIMHALDE_APP_ID;
    std::vector<std::string> wanted = {
        "games/grimhalde",
        "share/games/grimhalde/grimhalde.pak",
        "share/applications/" + id + ".desktop",
        "share/metainfo/" + id + ".metainfo.xml",
        "share/man/man6/grimhalde.6.gz",
        "share/doc/grimhalde/copyright",
        "share/doc/grimhalde/changelog.gz",
    };
    // Each size has its own folder: 16 gives "share/icons/hicolor/16x16/apps/" and the
    // application's id with ".png".
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const std::string side = std::to_string(size);
        wanted.push_back("share/icons/hicolor/" + side + "x" + side + "/apps/" + id + ".png");
    }
    for (const std::string& path : wanted) {
        EXPECT_TRUE(fs::is_regular_file(Installed(path))) << path;
    }
    // Players are neither the owner nor in the group of the installed file, so the execute bit for
    // others is the one that counts.
    const fs::perms mode = fs::status(Installed("games/grimhalde")).permissions();
    EXPECT_NE(mode & fs::perms::others_exec, fs::perms::none);
    // The data is the archive alone, the same file the build packed: no loose asset beside it.
    std::vector<std::string> data;
    // The walk lists folders as well as files, so even an empty subfolder would break the
    // comparison below.
    for (const fs::directory_entry& entry :
         fs::recursive_directory_iterator(Installed("share/games/grimhalde"))) {
        data.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(data, std::vector<std::string>{"grimhalde.pak"});
    EXPECT_EQ(GrimhaldeTest::ReadFile(Installed("share/games/grimhalde/grimhalde.pak")),
              GrimhaldeTest::ReadFile(GRIMHALDE_PAK))
        << "the installed archive is not the one the build made";
    // Nothing of the build machine travels along.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(Root())) {
        EXPECT_NE(entry.path().filename(), "asset-folders.txt") << entry.path();
    }
    const GameOutput listing = Shell("dpkg-deb -c " + Quote(_deb.string()));
    // The field's own line break puts the file listing on a line of its own.
    std::cout << "package " << _deb.filename().string() << ": " << fs::file_size(_deb)
              << " bytes, installed size " << Field("Installed-Size") << listing.output;
}

// Reads the package's `Depends` field. A library opened at run time must be declared by hand, and
// losing that entry would only show on a player's machine.
TEST_F(Package, DependsOnEveryLibraryTheGameLoads) {
    const std::string depends = Field("Depends");
    // Opened at run time (no shared-library scan sees them) and linked (found by the scan).
    for (const char* package :
         {"libsdl2-2.0-0", "libopenal1", "libcurl4", "libegl1", "libgles2", "libzip4",
          "libepoxy0", "libsndfile1", "libbullet", "libspdlog", "libstb0", "libstdc++6"}) {
        // Matches part of the field, so version limits and name endings may follow: "libbullet"
        // also accepts a name with a version number in it.
        EXPECT_NE(depends.find(package), std::string::npos) << package << " in " << depends;
    }
    EXPECT_EQ(Field("Section"), "games\n");
    // Only contained, not equal, as a package version may carry a revision after the program's
    // own.
    EXPECT_NE(Field("Version").find(GRIMHALDE_VERSION_TEXT), std::string::npos);
}

// Plays the scripted walkthrough with the installed executable, then checks its log, the snapshots
// it wrote and the per-user folder.
TEST_F(Package, TheWalkthroughPlaysToTheEndFromTheInstalledTree) {
    // Two folders, so that what the game saves under its home stays apart from the snapshots read
    // back from the working directory.
    const std::string home = _scratch->File("home");
    const std::string run = _scratch->File("walk");
    fs::create_directories(home);
    fs::create_directories(run);
    // A clean environment: no GRIMHALDE_ASSETS, no XDG folders, a HOME of its own; the
    // executable's only way to its data is its own prefix.
    const GameOutput played = Shell("cd " + Quote(run) + " && env -i HOME=" + Quote(home) +
                                    " PATH=/usr/bin:/bin " + Quote(Installed("games/grimhalde")) +
                                    " --headless --fixed-dt 0.02 --no-pacing --script " +
                                    Quote(GRIMHALDE_WALKTHROUGH) + " --set " +
                                    Quote("ConnectivityCheckConfig._address=" +
                                          GrimhaldeTest::LoopbackHttpServer::ClosedPortUrl()));
    // Stops here on failure, since the files read below exist only after a full run.
    ASSERT_EQ(played.status, 0) << played.output;
    // The log must name the installed archive as the source, which shows that the data was not
    // picked up elsewhere.
    EXPECT_TRUE(played.Has("game data from the installed data: '" +
                           Installed("share/games/grimhalde/grimhalde.pak") + "'"))
        << played.output;
    // Any mention of the build folder would mean that a path from the build is still in use.
    EXPECT_FALSE(played.Has(GRIMHALDE_BUILD_DIR)) << played.output;
    EXPECT_FALSE(played.Has("[warning]")) << played.output;
    EXPECT_FALSE(played.Has("[error]")) << played.output;

    const GrimhaldeTest::Json final = GrimhaldeTest::ReadJson(run + "/21-final.json");
    // A file that does not parse gives a discarded value; stopping here shows the game's output
    // instead of a failed lookup.
    ASSERT_FALSE(final.is_discarded()) << played.output;
    EXPECT_EQ(final["activeScene"], "Final") << final.dump().substr(0, 300);
    const GrimhaldeTest::Json menu = GrimhaldeTest::ReadJson(run + "/22-menu.json");
    EXPECT_EQ(menu["game"]["playCaption"], "Start");
    // The per-user folder under the fresh HOME got the save and this run's log.
    const fs::path data = fs::path(home) / ".local/share/Quillmere/Grimhalde";
    EXPECT_TRUE(fs::is_regular_file(data / "save.json"));
    EXPECT_FALSE(fs::is_empty(data / "Logs"));
    std::cout << "walkthrough from the installed tree: status " << played.status << ", "
              << std::count(played.output.begin(), played.output.end(), '\n') << " log lines\n";
}

// Takes the flags from the program's own help text, so a new flag without a manual entry fails
// with no change to this test.
TEST_F(Package, TheManualNamesEveryFlagAndTheExitStatuses) {
    const std::string manual =
        Shell("gzip -dc " + Quote(Installed("share/man/man6/grimhalde.6.gz"))).output;
    const std::string help = Shell(Quote(Installed("games/grimhalde")) + " --help").output;
    // Matches two hyphens, a letter, then letters and hyphens, so "--fixed-dt" is taken whole and
    // a value after it is left out.
    const std::regex flag("--[a-z][a-z-]*");
    // A set, as the help text may name a flag more than once.
    std::set<std::string> flags;
    for (auto it = std::sregex_iterator(help.begin(), help.end(), flag);
         it != std::sregex_iterator(); ++it) {
        flags.insert(it->str());
    }
    // Guards the loop below: with an empty help text it would check nothing and pass.
    EXPECT_GT(flags.size(), 15u) << help;
    for (const std::string& name : flags) {
        // In the page's roff every hyphen is written "\-".
        std::string escaped;
        for (const char c : name) {
            // "--fixed-dt" becomes "\-\-fixed\-dt", the form searched for in the page.
            escaped += c == '-' ? std::string("\\-") : std::string(1, c);
        }
        EXPECT_NE(manual.find(escaped), std::string::npos) << name << " is not in the manual";
    }
    EXPECT_NE(manual.find(".SH EXIT STATUS"), std::string::npos);
    // The line break belongs to the match, so ".B 1" is not satisfied by a longer number such as
    // 10.
    for (const char* status : {".B 0\n", ".B 1\n", ".B 2\n", ".B 3\n"}) {
        EXPECT_NE(manual.find(status), std::string::npos) << status;
    }
}

// Each tool is optional and checked on its own; those that are installed must all accept the
// package.
TEST_F(Package, DebiansToolsAcceptTheDesktopEntryTheMetainfoAndThePackage) {
    const std::string id = GRIMHALDE_APP_ID;
    bool ranAny = false;
    if (HasTool("desktop-file-validate")) {
        ranAny = true;
        const GameOutput checked = Shell("desktop-file-validate " +
                                         Quote(Installed("share/applications/" + id + ".desktop")));
        EXPECT_EQ(checked.status, 0) << checked.output;
        // The validator can print hints and still exit with 0, so the status alone would miss
        // them.
        EXPECT_EQ(checked.output, "") << "no hint either";
        std::cout << "desktop-file-validate: status " << checked.status << checked.output << "\n";
    }
    if (HasTool("appstreamcli")) {
        ranAny = true;
        // --no-net: the check stays on this machine.
        const GameOutput checked =
            Shell("appstreamcli validate --no-net --pedantic " +
                  Quote(Installed("share/metainfo/" + id + ".metainfo.xml")));
        EXPECT_EQ(checked.status, 0) << checked.output;
        EXPECT_TRUE(checked.Has("Validation was successful")) << checked.output;
        std::cout << "appstreamcli validate: " << checked.output;
    }
    if (HasTool("lintian")) {
        ranAny = true;
        // `--fail-on` makes errors and warnings change the exit status; `-I` also lists
        // informational tags, which are printed but do not fail the test.
        const GameOutput checked =
            Shell("lintian --fail-on error,warning -I " + Quote(_deb.string()));
        EXPECT_EQ(checked.status, 0) << checked.output;
        std::cout << "lintian: status " << checked.status << "\n" << checked.output;
    }
    // With no tool present nothing was checked, so the test is reported as skipped and not as
    // passed.
    if (!ranAny) {
        GTEST_SKIP() << "none of desktop-file-validate, appstreamcli, lintian is installed";
    }
}

}  // namespace
