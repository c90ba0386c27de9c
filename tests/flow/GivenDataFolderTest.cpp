// A data folder named on the command line is used only when it is, or can become, the game's.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/core/Clock.h"
#include "engine/services/PersistentDataFolder.h"
#include "game/flow/SaveLoadSystem.h"
#include "tests/flow/FlowScenes.h"
#include "tests/flow/FlowTestWorld.h"

using Engine::PersistentDataFolder;
namespace fs = std::filesystem;

// Each case prepares a path, offers it to UseGiven and checks the answer together with its
// effects: an accepted folder becomes the data path and gets the marker, a refused one keeps its
// entries and leaves the path unset. A matching name is not enough, as a folder called "save.json"
// is refused.
TEST(GivenDataFolderTest, OnlyAMissingEmptyMarkedOrGameOnlyFolderIsUsed) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> prepare;
        bool used;
    };
    // Gives back a preparation step that makes the folder and puts one small file in it. The name
    // is captured as a pointer, which is fine for the string literals used here, as they last for
    // the whole program.
    const auto file = [](const char* name) {
        return [name](const std::string& folder) {
            fs::create_directories(folder);
            std::ofstream(folder + "/" + name) << "x";
        };
    };
    const Case cases[] = {
        {"missing", [](const std::string&) {}, true},
        {"empty", [](const std::string& folder) { fs::create_directories(folder); }, true},
        {"the game's save only", file("save.json"), true},
        {"a damaged save kept beside", file("save.json.damaged-20260101T000000Z"), true},
        {"settings only",
         [](const std::string& folder) { fs::create_directories(folder + "/Settings"); }, true},
        {"the damaged folder",
         [](const std::string& folder) { fs::create_directories(folder + "/Damaged"); }, true},
        {"the logs only",
         [](const std::string& folder) { fs::create_directories(folder + "/Logs"); }, true},
        {"marked, with a file of the player's added later",
         [](const std::string& folder) {
             fs::create_directories(folder + "/Settings");
             // The marker decides this case: "notes.txt" is no file of the game, and a document
             // without the marker, such as "thesis.odt" below, gets the folder refused.
             std::ofstream(folder + "/" + PersistentDataFolder::MarkerFile) << "";
             std::ofstream(folder + "/notes.txt") << "mine";
         },
         true},
        {"a document of the player's", file("thesis.odt"), false},
        {"the save beside a document",
         [&](const std::string& folder) {
             // The second call finds the folder already there, which create_directories accepts,
             // so both files end up side by side.
             file("save.json")(folder);
             file("holiday.jpg")(folder);
         },
         false},
        {"a folder of the player's",
         [](const std::string& folder) { fs::create_directories(folder + "/Photos"); }, false},
        {"a folder named like the save",
         [](const std::string& folder) { fs::create_directories(folder + "/save.json"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GrimhaldeTest::TemporaryFolder top;
        // Only the parent exists at this point; "data" itself is left to the case, so that
        // "missing" is really missing.
        const std::string folder = top.File("data");
        c.prepare(folder);
        std::vector<std::string> before;
        // The recursive iterator throws on a path that does not exist, as in the "missing" case.
        if (fs::exists(folder)) {
            for (const auto& entry : fs::recursive_directory_iterator(folder)) {
                before.push_back(entry.path().string());
            }
        }
        // The path is process-wide, so it is emptied for each case. Otherwise the folder accepted
        // in the previous case would still be set when a refusal is expected to leave it empty.
        Engine::Application::SetPersistentDataPath({});
        // The save system supplies the names it owns, and the folder's entries are judged against
        // them.
        const Engine::Result<void> result = PersistentDataFolder::UseGiven(
            folder, ProjectGrimhalde::SaveLoadSystem::OwnFolderEntries());
        const std::string& error = result.Error();
        EXPECT_EQ(result.Ok(), c.used) << error;
        if (result.Ok()) {
            EXPECT_EQ(Engine::Application::PersistentDataPath(), folder);
            EXPECT_TRUE(fs::exists(folder + "/" + PersistentDataFolder::MarkerFile));
            // An accepted folder has gained the marker, so the comparison of entries below applies
            // to refused folders only.
            continue;
        }
        // The message has to name the folder, so that the player can tell which path was turned
        // down.
        EXPECT_NE(error.find(folder), std::string::npos) << error;
        EXPECT_TRUE(Engine::Application::PersistentDataPath().empty());
        std::vector<std::string> after;
        // No existence check is needed here: the only case without a folder is one that is
        // accepted, and it has already moved on.
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            after.push_back(entry.path().string());
        }
        EXPECT_EQ(after, before) << "a refused folder is left as it was";
    }
}

TEST(GivenDataFolderTest, TheMarkerAndTheLogsOutliveDeletingTheProgress) {
    GrimhaldeTest::TemporaryFolder top;
    const std::string folder = top.File("data");
    // First use of the folder: this leaves the marker that the last check of this test depends on.
    ASSERT_TRUE(
        PersistentDataFolder::UseGiven(folder, ProjectGrimhalde::SaveLoadSystem::OwnFolderEntries())
            .Ok());
    GrimhaldeTest::ResetRun(folder);
    // Set after ResetRun, which clears the status; the start-up scene has no ads component to
    // decide it.
    ProjectGrimhalde::VendraAdsSDKData::SetInitializationStatus(
        ProjectGrimhalde::InitializationStatusType::Failed);
    Engine::World world;
    world.SetSceneList(GrimhaldeTest::FlowSceneList());
    world.LoadScene(0);
    world.Step(0.016f);
    world.Step(0.016f);
    ProjectGrimhalde::SaveLoadSystem& saves = *ProjectGrimhalde::SaveLoadSystem::Instance();
    // Puts a save on disk, so that its absence after DeleteData means something.
    saves.Save();
    // This file arrives after the marker, so it did not count when the folder was first accepted.
    std::ofstream(folder + "/later.txt") << "the player's, put there after the game's first use";
    fs::create_directories(folder + "/Logs");
    std::ofstream(folder + "/Logs/grimhalde-20270101-000000-000.log") << "a run's log";
    saves.DeleteData();
    // These checks come before Shutdown, which saves once more and could bring the file back.
    EXPECT_FALSE(fs::exists(folder + "/save.json"));
    EXPECT_TRUE(fs::exists(folder + "/later.txt")) << "only the game's own files are deleted";
    EXPECT_TRUE(fs::exists(folder + "/" + PersistentDataFolder::MarkerFile));
    EXPECT_TRUE(fs::exists(folder + "/Logs/grimhalde-20270101-000000-000.log"))
        << "the logs outlive the progress";
    world.Shutdown();
    // The folder now holds "later.txt", which would get an unmarked folder refused, so this
    // succeeds only because the marker outlived the deletion.
    const Engine::Result<void> again =
        PersistentDataFolder::UseGiven(folder, ProjectGrimhalde::SaveLoadSystem::OwnFolderEntries());
    EXPECT_TRUE(again.Ok()) << "still the game's: " << again.Error();
}
