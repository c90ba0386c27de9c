// Where the game finds its data: --assets, then GRIMHALDE_ASSETS, then the build tree's list
// beside the executable, then share/games/grimhalde under the executable's prefix; and what a
// run without any says.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/AssetFolders.h"
#include "tests/flow/FlowTestWorld.h"
#include "tests/support/ShellRun.h"

using GrimhaldeTest::GameOutput;
using GrimhaldeTest::Shell;
using GrimhaldeTest::TemporaryFolder;

namespace fs = std::filesystem;

namespace {

// Checks the data search at two levels. The first cases build a scratch tree, call
// FindAssetFolders with a flag value, a variable value, an executable folder and this marker, and
// compare the status, roots, origin or message that comes back. Layout only works out paths, so a
// case decides which places exist by what it creates before the call. The later cases start the
// real executable through the shell, most of them from a copy outside its own build tree, and read
// its exit status and output.
constexpr const char* kMarker = "scenes/Initialization.json";

// The folder has to be made first, because an ofstream creates a file but not the folders above
// it. The marker is the only file written, so these cases need nothing more for a folder to count
// as game data.
void MakeData(const fs::path& folder) {
    fs::create_directories(folder / "scenes");
    std::ofstream(folder / kMarker) << "{}";
}

// Apart from the scratch folder itself nothing exists until a case calls MakeData,
// create_directories or WriteBuildList, so a path returned from here may name a place that is not
// there.
struct Layout {
    TemporaryFolder temp;
    fs::path Root() const { return temp.Path(); }
    // An installed tree: <root>/usr/games/grimhalde and <root>/usr/share/games/grimhalde.
    fs::path InstalledExecutableFolder() const { return Root() / "usr/games"; }
    fs::path Installed() const { return Root() / "usr/share/games/grimhalde"; }
    // A build tree: <root>/build/app beside <root>/assets and <root>/build/assets.
    fs::path BuildExecutableFolder() const { return Root() / "build/app"; }
    void WriteBuildList() const {
        fs::create_directories(BuildExecutableFolder());
        // The entries are relative to the executable's folder: from <root>/build/app,
        // "../../assets" leads to <root>/assets and "../assets" to <root>/build/assets.
        std::ofstream(BuildExecutableFolder() / Grimhalde::BuildTreeFile)
            << "../../assets\n../assets\n";
    }
};

TEST(GameDataSearch, FirstPlaceThatHoldsTheScenesWinsInTheGivenOrder) {
    Layout layout;
    MakeData(layout.Installed());
    const fs::path named = layout.Root() / "named";
    const fs::path fromVariable = layout.Root() / "variable";
    MakeData(named);
    MakeData(fromVariable);
    const std::string variable = fromVariable.string();

    // All three places hold the marker at this point, so only the order of the search can decide
    // the result. The calls below take away one source at a time.
    auto search = Grimhalde::FindAssetFolders(named.string(), variable.c_str(),
                                              layout.InstalledExecutableFolder(), kMarker);
    ASSERT_EQ(search.Status, 0) << search.Message;
    EXPECT_EQ(search.Found.Roots, std::vector<fs::path>{named});

    // An empty first argument stands for a command line without the flag.
    search = Grimhalde::FindAssetFolders("", variable.c_str(), layout.InstalledExecutableFolder(),
                                         kMarker);
    ASSERT_EQ(search.Status, 0) << search.Message;
    EXPECT_EQ(search.Found.Roots, std::vector<fs::path>{fromVariable});

    // A null pointer is a variable that is not set, "" one that is set to nothing; both must fall
    // through to the installed data. The cast is needed because a braced list of nullptr and a
    // string literal has no single element type to deduce.
    for (const char* unset : {static_cast<const char*>(nullptr), ""}) {
        search =
            Grimhalde::FindAssetFolders("", unset, layout.InstalledExecutableFolder(), kMarker);
        ASSERT_EQ(search.Status, 0) << search.Message;
        EXPECT_EQ(search.Found.Roots, std::vector<fs::path>{layout.Installed()});
        EXPECT_EQ(search.Found.Origin, "the installed data");
    }
}

TEST(GameDataSearch, BuildTreeListComesBeforeTheInstalledDataAndResolvesBesideTheExecutable) {
    Layout layout;
    layout.WriteBuildList();
    MakeData(layout.Root() / "assets");
    // This folder is left without the marker and is still expected among the roots: one listed
    // folder with the marker is enough for the whole list to be taken.
    fs::create_directories(layout.Root() / "build/assets");
    // The executable's prefix is the parent of its folder, so for build/app the installed place is
    // build/share/games/grimhalde. Filling it gives the list a rival, and the list must win by
    // order.
    MakeData(layout.Root() / "build/share/games/grimhalde");

    const auto search =
        Grimhalde::FindAssetFolders("", nullptr, layout.BuildExecutableFolder(), kMarker);
    ASSERT_EQ(search.Status, 0) << search.Message;
    EXPECT_EQ(search.Found.Origin, "the build tree");
    // Paths compare element by element as text, so the roots must come back in the list's order
    // and with their ".." steps already resolved.
    EXPECT_EQ(search.Found.Roots,
              (std::vector<fs::path>{layout.Root() / "assets", layout.Root() / "build/assets"}));
}

TEST(GameDataSearch, NothingFoundNamesEveryPlaceLookedAt) {
    Layout layout;
    layout.WriteBuildList();  // the build's asset folders moved away
    auto search = Grimhalde::FindAssetFolders("", nullptr, layout.BuildExecutableFolder(), kMarker);
    EXPECT_EQ(search.Status, 1);
    // The first two places come from the list, the third from the executable's prefix. The quotes
    // in the search text pin the whole path, so a longer path that merely begins the same does not
    // match.
    for (const fs::path& place : {layout.Root() / "assets", layout.Root() / "build/assets",
                                  layout.Root() / "build/share/games/grimhalde"}) {
        EXPECT_NE(search.Message.find("'" + place.string() + "'"), std::string::npos)
            << search.Message;
    }
    EXPECT_NE(search.Message.find("--assets"), std::string::npos) << search.Message;

    // No list at all: the list's own place is named.
    search = Grimhalde::FindAssetFolders("", nullptr, layout.InstalledExecutableFolder(), kMarker);
    EXPECT_EQ(search.Status, 1);
    EXPECT_NE(search.Message.find(
                  (layout.InstalledExecutableFolder() / Grimhalde::BuildTreeFile).string()),
              std::string::npos)
        << search.Message;
}

TEST(GameDataSearch, NamedPlacesThatHoldNothingAreReportedNotPassedOver) {
    Layout layout;
    MakeData(layout.Installed());  // would be found, were the named places passed over
    const fs::path empty = layout.Root() / "empty";
    fs::create_directories(empty);
    const fs::path file = layout.Root() / "file";
    std::ofstream(file) << "x";
    const std::string missing = (layout.Root() / "missing").string();

    // Exactly one of given and variable is filled in each row, which is what lets the last check
    // tell from given alone which source the message must name.
    struct Case {
        std::string given;
        std::string variable;
        int status;
        std::string says;
    };
    // The same fault has a different status by source: a path that does not exist gives 2 from the
    // flag but 1 from the variable. A folder that exists without the marker gives 1 from both.
    const Case cases[] = {
        {missing, "", 2, "does not exist"},
        {file.string(), "", 2, "is not a folder"},
        {empty.string(), "", 1, "holds no game data"},
        {"", missing, 1, "does not exist"},
        {"", empty.string(), 1, "holds no game data"},
    };
    for (const Case& c : cases) {
        const auto search = Grimhalde::FindAssetFolders(
            c.given, c.variable.c_str(), layout.InstalledExecutableFolder(), kMarker);
        EXPECT_EQ(search.Status, c.status) << c.given << c.variable;
        EXPECT_NE(search.Message.find(c.says), std::string::npos) << search.Message;
        EXPECT_NE(search.Message.find(c.given.empty() ? "GRIMHALDE_ASSETS" : "--assets"),
                  std::string::npos)
            << search.Message;
    }
}

// The executable in a build tree whose asset folders are gone: a copy of it, with the build's
// list beside it, in a scratch tree that has no assets.
class MovedBuildTree : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(_executable.parent_path());
        fs::copy_file(GRIMHALDE_EXECUTABLE, _executable);
        fs::copy_file(fs::path(GRIMHALDE_EXECUTABLE).parent_path() / Grimhalde::BuildTreeFile,
                      _executable.parent_path() / Grimhalde::BuildTreeFile);
    }
    // env first drops any GRIMHALDE_ASSETS of the caller's shell and then applies the assignments
    // in environment, so a case can still set the variable itself. The arguments go in as they
    // are, so callers quote their paths.
    GameOutput Grimhalde(const std::string& arguments, const std::string& environment = "") {
        return Shell("env -u GRIMHALDE_ASSETS " + environment + " '" + _executable.string() + "' " +
                     arguments);
    }
    std::string DataDir() const { return _temp.File("data"); }

    // Must stay above _executable: members are initialised in the order of their declaration, and
    // the next one's initialiser reads this folder's path.
    TemporaryFolder _temp;
    fs::path _executable = fs::path(_temp.Path()) / "build/app/grimhalde";
};

TEST_F(MovedBuildTree, RunAndValidationBothFailNamingWhereTheyLooked) {
    const GameOutput run = Grimhalde("--headless --max-frames 5 --data-dir '" + DataDir() + "'");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("no game data found"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(_temp.Path() + "/build/share/games/grimhalde"), std::string::npos)
        << run.output;
    // The search has to fail before the data folder is created.
    EXPECT_FALSE(fs::exists(DataDir())) << "a run that cannot start leaves no data folder";

    const GameOutput validation = Grimhalde("--validate-assets");
    EXPECT_EQ(validation.status, 1) << validation.output;
    // With no data to look at, the validation must not report success.
    EXPECT_EQ(validation.output.find("assets are sound"), std::string::npos) << validation.output;
}

TEST_F(MovedBuildTree, NamedDataIsUsedAndNamingNothingIsAWrongCommandLine) {
    const std::string source = fs::path(GRIMHALDE_SOURCE_DIR) / "assets";
    // The source assets alone hold every scene; the generated sounds and pictures are missing,
    // which the validation reports, but it does look at the scenes.
    GameOutput run = Grimhalde("--assets '" + source + "' --headless --max-frames 3 --data-dir '" +
                               DataDir() + "'");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("game data from --assets"), std::string::npos) << run.output;

    run = Grimhalde("--headless --max-frames 3 --data-dir '" + DataDir() + "'",
                    "GRIMHALDE_ASSETS='" + source + "'");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("game data from GRIMHALDE_ASSETS"), std::string::npos) << run.output;

    // The statuses match those FindAssetFolders gives for the flag: 2 for a folder that does not
    // exist, and 1 below for one that exists but is empty.
    run = Grimhalde("--assets '" + _temp.File("nothing") + "' --headless --max-frames 1");
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("does not exist"), std::string::npos) << run.output;

    fs::create_directories(_temp.File("empty"));
    run = Grimhalde("--assets '" + _temp.File("empty") + "' --validate-assets");
    EXPECT_EQ(run.status, 1) << run.output;
}

TEST(GameVersion, VersionFlagPrintsTheNameAndVersionAndQuits) {
    const GameOutput run = Shell(std::string("'") + GRIMHALDE_EXECUTABLE + "' --version");
    EXPECT_EQ(run.status, 0) << run.output;
    // rfind with position 0 can only match at the very start, which makes it a test for a prefix.
    EXPECT_EQ(run.output.rfind("Grimhalde " GRIMHALDE_VERSION, 0), 0u) << run.output;
    // The first newline must also be the last character. On empty output both sides would be the
    // largest size_t and agree, so it is the prefix check above that rules that out.
    EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << "one line: " << run.output;
}

}  // namespace
