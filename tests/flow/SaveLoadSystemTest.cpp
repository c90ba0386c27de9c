/*
 * Takes the game through start-up, scene changes, saving, quitting and deleting, and compares the
 * record in memory with what is on disk in a temporary folder. A run starts with ResetRun on that
 * folder, then StartToTheMenu brings a world to the main menu, where the progress has been loaded;
 * after that the tests reach the game through its global instances. Other tests make saving fail
 * and read the notices queued for the player. One skips the world and kills a child process that
 * writes saves without pause.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "engine/services/FileStorage.h"

#include "engine/core/Log.h"
#include "game/flow/SaveLoadSystem.h"
#include "game/flow/SaveProblemNotices.h"
#include "tests/flow/FlowScenes.h"
#include "tests/flow/FlowTestWorld.h"
#include "tests/support/TextFile.h"

using namespace ProjectGrimhalde;
namespace fs = std::filesystem;

using GrimhaldeTest::ReadFile;

namespace {

// Runs the start-up of `world` to the main menu with the ads status already settled.
void StartToTheMenu(Engine::World& world, InitializationStatusType adsStatus) {
    // Set before the first scene loads, so start-up finds the status settled. The two steps after
    // the load are enough to arrive at the menu, which StartGame() checks.
    VendraAdsSDKData::SetInitializationStatus(adsStatus);
    world.SetSceneList(GrimhaldeTest::FlowSceneList());
    world.LoadScene(0);
    world.Step(0.016f);
    world.Step(0.016f);
}

// Tests that need several runs make their own folder and world in a loop and leave the fixture's
// world unstarted.
class SaveLoad : public ::testing::Test {
protected:
    void SetUp() override { GrimhaldeTest::ResetRun(_folder.Path()); }

    // Runs the start-up to the main menu: the progress has been loaded.
    void StartGame() {
        StartToTheMenu(_world, InitializationStatusType::Failed);
        // A failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_EQ(ScenesSwitcher::Instance()->ActiveScene(), GameScene::MainMenu);
    }
    // The step comes after the request so that the new scene has run a frame before a test looks
    // at the record.
    void Go(GameScene scene) {
        ScenesSwitcher::Instance()->LoadScene(scene);
        _world.Step(0.016f);
    }
    // The instance is dereferenced without a check, so the tests call this after StartGame().
    SaveLoadSystem& Saves() { return *SaveLoadSystem::Instance(); }
    std::string SaveFile() const { return _folder.File("save.json"); }

    // Members are destroyed in reverse order: the world goes first, while its folder still exists.
    GrimhaldeTest::TemporaryFolder _folder;
    Engine::World _world;
};

}  // namespace

// Loading alone must not create a file; the first explicit save does.
TEST_F(SaveLoad, FirstLaunchGivesTheDefaultsAndNoFileUntilASave) {
    Engine::LogCapture log;
    StartGame();
    EXPECT_EQ(Saves().SavableData(), SavableData{});
    EXPECT_FALSE(fs::exists(SaveFile()));
    EXPECT_EQ(log.Count("warning"), 0u) << "a missing file is not reported";
    Saves().Save();
    SavableData written;
    std::string error;
    // Parsed rather than compared as bytes: the exact text is the concern of the save file tests.
    ASSERT_TRUE(JsonRecord<SavableData>::Read(ReadFile(SaveFile()), written, error));
    EXPECT_EQ(written, SavableData{});
}

// Follows one record through three scenes. Going back to the mansion changes the current scene but
// keeps the visited flag, and the final scene leaves "Mansion" in place, so it does not count as a
// place to return to.
TEST_F(SaveLoad, ThePlayScenesChangeTheRecordInMemoryOnly) {
    StartGame();
    Go(GameScene::Cellar);
    EXPECT_TRUE(Saves().SavableData().IsCellarVisited);
    EXPECT_EQ(Saves().SavableData().CurrentPlayerScene, "Cellar");
    EXPECT_FALSE(fs::exists(SaveFile())) << "no save is asked for on a scene load";
    Go(GameScene::Mansion);
    EXPECT_EQ(Saves().SavableData().CurrentPlayerScene, "Mansion");
    EXPECT_TRUE(Saves().SavableData().IsCellarVisited);
    Go(GameScene::Final);
    EXPECT_EQ(Saves().SavableData().CurrentPlayerScene, "Mansion");
    Saves().Save();
    EXPECT_NE(ReadFile(SaveFile()).find("\"IsCellarVisited\":true"), std::string::npos);
}

TEST_F(SaveLoad, QuittingSavesAndQuittingOnTheDeathScreenDiscardsTheProgress) {
    struct Case {
        GameScene scene;
        bool fileLeft;
    };
    for (const Case& c : {Case{GameScene::Mansion, true}, Case{GameScene::Death, false},
                          Case{GameScene::MainMenu, true}}) {
        SCOPED_TRACE(Engine::EnumName(c.scene));
        // A folder and a run of its own for each case, so a file left by the mansion case cannot
        // pass for one of the death case.
        GrimhaldeTest::TemporaryFolder folder;
        GrimhaldeTest::ResetRun(folder.Path());
        {
            Engine::World world;
            StartToTheMenu(world, InitializationStatusType::Successful);
            // Differs from the default, so the file found later must come from this run's record
            // and not from a fresh one.
            SaveLoadSystem::Instance()->SavableData().HasProgress = true;
            ScenesSwitcher::Instance()->LoadScene(c.scene);
            world.Step(0.016f);
            // This is the quit. No test code calls Save(), so a file found afterwards was written
            // by the shutdown.
            world.Shutdown();
        }
        EXPECT_EQ(fs::exists(folder.File("save.json")), c.fileLeft);
        if (c.fileLeft) {
            EXPECT_NE(ReadFile(folder.File("save.json")).find("\"HasProgress\":true"),
                      std::string::npos);
        }
    }
}

TEST_F(SaveLoad, DeleteDataResetsAtOnceAndDeletesOnlyTheGamesOwnProgressFiles) {
    StartGame();
    Saves().SavableData().HasProgress = true;
    Saves().SavableData().JewerlyBoxPositionIndex = 1;
    Saves().Save();
    // Stands for the leftover of an interrupted save, which deleting has to remove along with the
    // save itself.
    std::ofstream(SaveFile() + ".tmp") << "{";
    // This file and the sub-folder below share the folder with the save, and show that deleting
    // goes by the game's own file names and does not empty the folder.
    std::ofstream(_folder.File("notes.txt")) << "the player's own";
    fs::create_directory(_folder.File("Keep"));
    std::ofstream(_folder.File("Keep/inside.txt")) << "y";
    Saves().DeleteData();
    EXPECT_EQ(Saves().SavableData(), SavableData{}) << "at once, not a frame later";
    EXPECT_FALSE(fs::exists(SaveFile()));
    EXPECT_FALSE(fs::exists(SaveFile() + ".tmp"));
    EXPECT_EQ(ReadFile(_folder.File("notes.txt")), "the player's own") << "not the game's file";
    EXPECT_TRUE(fs::exists(_folder.File("Keep/inside.txt"))) << "sub-folders are not entered";
    // The capture starts after the first deletion, so it sees only the second one, which finds no
    // progress files.
    Engine::LogCapture log;
    Saves().DeleteData();
    EXPECT_EQ(log.Count("warning") + log.Count("error"), 0u) << "an empty folder is no problem";
}

TEST_F(SaveLoad, ADamagedOrOversizedFileIsKeptAsideAndTheGameStartsFromTheDefaults) {
    // The first text breaks off inside `true`; the second is 204800 spaces, refused for its size.
    const std::string cases[] = {"{\"HasProgress\":tru", std::string(200 * 1024, ' ')};
    for (const std::string& bytes : cases) {
        GrimhaldeTest::TemporaryFolder folder;
        GrimhaldeTest::ResetRun(folder.Path());
        // Binary mode keeps the bytes exactly as given, which the comparison with the kept copy
        // relies on.
        std::ofstream(folder.File("save.json"), std::ios::binary) << bytes;
        Engine::LogCapture log;
        Engine::World world;
        StartToTheMenu(world, InitializationStatusType::Successful);
        EXPECT_EQ(ScenesSwitcher::Instance()->ActiveScene(), GameScene::MainMenu);
        EXPECT_EQ(SaveLoadSystem::Instance()->SavableData(), SavableData{});
        // Exactly one: the player's file is moved, which must be reported, but not twice for the
        // same file.
        EXPECT_EQ(log.Count("warning"), 1u);
        EXPECT_FALSE(fs::exists(folder.File("save.json")));
        const auto kept = Engine::FileStorage::ListFiles(folder.File("Damaged"));
        // Has to stop the test when nothing was kept, as the lines below index the first entry.
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(ReadFile(kept[0]), bytes) << "kept unchanged";
        // Only the start of the new name is fixed here; what follows the dash is left open.
        EXPECT_NE(kept[0].find("save.json.damaged-"), std::string::npos);
        SaveLoadSystem::Instance()->DeleteData();
        EXPECT_TRUE(fs::exists(kept[0])) << "deleting progress leaves the kept file alone";
    }
}

// Breaks the data path in the middle of a run, then mends it. The second save writes the flag set
// before the failure, so a failed save neither loses nor resets the record.
TEST_F(SaveLoad, AFailingWriteIsLoggedAndTheGameGoesOnWithTheRecordInMemory) {
    StartGame();
    Saves().SavableData().HasProgress = true;
    // The folder `gone` was never made, so the temporary file cannot be created there.
    Engine::Application::SetPersistentDataPath(_folder.File("gone/deeper"));
    Engine::LogCapture log;
    Saves().Save();
    EXPECT_EQ(log.Count("error"), 1u);
    EXPECT_TRUE(Saves().SavableData().HasProgress);
    _world.Step(0.016f);
    Engine::Application::SetPersistentDataPath(_folder.Path());
    Saves().Save();
    EXPECT_NE(ReadFile(SaveFile()).find("\"HasProgress\":true"), std::string::npos);
}

// A save that fails is told to the player once per cause, in a short line of our own.
TEST(SaveProblemNoticesTest, EachCauseIsAnnouncedOnceInItsOwnShortLine) {
    struct Case {
        int errorNumber;
        SaveProblem cause;
    };
    // No space, quota used up and file too large count as full storage; a read-only file system
    // and the two permission errors as a read-only folder. ENOENT, EIO and EISDIR stand for the
    // rest, which gets the general cause.
    for (const Case c :
         {Case{ENOSPC, SaveProblem::StorageFull}, Case{EDQUOT, SaveProblem::StorageFull},
          Case{EFBIG, SaveProblem::StorageFull}, Case{EROFS, SaveProblem::FolderReadOnly},
          Case{EACCES, SaveProblem::FolderReadOnly}, Case{EPERM, SaveProblem::FolderReadOnly},
          Case{ENOENT, SaveProblem::Failed}, Case{EIO, SaveProblem::Failed},
          Case{EISDIR, SaveProblem::Failed}}) {
        EXPECT_EQ(SaveProblemNotices::CauseOf(c.errorNumber), c.cause) << c.errorNumber;
    }
    // The notices are static state shared by the whole test program, so the test clears them
    // before it starts and again at its end.
    SaveProblemNotices::ResetForNewRun();
    // Six reports of two causes leave two lines, queued in the order in which the causes first
    // came up.
    for (int i = 0; i < 3; ++i) {
        SaveProblemNotices::Report(SaveProblem::StorageFull);
        SaveProblemNotices::Report(SaveProblem::FolderReadOnly);
    }
    EXPECT_EQ(SaveProblemNotices::TakePending(), "Storage full: progress not saved");
    // This cause has already been taken, and reporting it again must not queue it: the next line
    // taken is the one for the read-only folder.
    SaveProblemNotices::Report(SaveProblem::StorageFull);
    EXPECT_EQ(SaveProblemNotices::TakePending(), "Game folder read-only: progress not saved");
    EXPECT_EQ(SaveProblemNotices::TakePending(), std::nullopt) << "once per run and cause";
    SaveProblemNotices::Report(SaveProblem::Failed);
    EXPECT_EQ(SaveProblemNotices::TakePending(), "Saving failed: progress not saved");
    SaveProblemNotices::ResetForNewRun();
}

// Uses real saves where the test above calls Report() itself, which ties the error of a failed
// write to the line the player sees.
TEST_F(SaveLoad, AFailingSaveQueuesItsLineOnceAndGoodSavesQueueNothing) {
    StartGame();
    Saves().Save();
    EXPECT_EQ(SaveProblemNotices::TakePending(), std::nullopt);
    Engine::Application::SetPersistentDataPath(_folder.File("gone/deeper"));
    Saves().Save();
    // The second failure has the same cause and adds nothing, as the second TakePending() shows.
    Saves().Save();
    EXPECT_EQ(SaveProblemNotices::TakePending(), "Saving failed: progress not saved");
    EXPECT_EQ(SaveProblemNotices::TakePending(), std::nullopt);
    // An empty path counts as a read-only folder. That is a new cause in this run, so it still
    // gets its line after the earlier failure.
    Engine::Application::SetPersistentDataPath({});
    Saves().Save();
    EXPECT_EQ(SaveProblemNotices::TakePending(), "Game folder read-only: progress not saved")
        << "no data folder at all (a home that cannot be written)";
}

// A folder or a FIFO where the save's temporary file goes would make every save fail (or
// block); at start it is moved aside like a damaged save, and saving works.
TEST_F(SaveLoad, ANonFileAtTheTemporaryPathIsKeptAsideAtStart) {
    // First a folder with a file in it, then a FIFO. Opening a FIFO for writing waits for a
    // reader, so a save would hang there instead of failing.
    for (const bool fifo : {false, true}) {
        GrimhaldeTest::TemporaryFolder folder;
        GrimhaldeTest::ResetRun(folder.Path());
        const std::string temporary = folder.File("save.json.tmp");
        if (fifo) {
            ASSERT_EQ(::mkfifo(temporary.c_str(), 0644), 0);
        } else {
            fs::create_directory(temporary);
            std::ofstream(temporary + "/inside.txt") << "kept";
        }
        Engine::World world;
        StartToTheMenu(world, InitializationStatusType::Failed);
        EXPECT_FALSE(Engine::FileStorage::IsNonFile(temporary)) << fifo;
        ASSERT_EQ(fs::exists(folder.File("Damaged")), true);
        const auto kept = fs::directory_iterator(folder.File("Damaged"));
        // An equal end iterator means an empty folder, and the iterator must not be dereferenced
        // then.
        ASSERT_NE(kept, fs::directory_iterator());
        EXPECT_NE(kept->path().filename().string().find("save.json.tmp.damaged-"),
                  std::string::npos);
        if (!fifo) {
            // The folder is moved whole, with its contents, not deleted or emptied.
            EXPECT_EQ(ReadFile((kept->path() / "inside.txt").string()), "kept");
        }
        SaveLoadSystem::Instance()->SavableData().HasProgress = true;
        SaveLoadSystem::Instance()->Save();
        EXPECT_NE(ReadFile(folder.File("save.json")).find("\"HasProgress\":true"),
                  std::string::npos);
        EXPECT_EQ(SaveProblemNotices::TakePending(), std::nullopt);
        world.Shutdown();
    }
}

TEST_F(SaveLoad, KillingTheProcessDuringSavesAlwaysLeavesACompleteRecord) {
    // A child saves in a tight loop, each record different; it is killed at a random moment.
    std::mt19937 random(7);
    // The rounds share one save file, so from the second round on the child replaces a record that
    // an earlier child may have left.
    for (int round = 0; round < 25; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            JsonDataService service;
            SavableData data;
            // The loop has no exit, so the child never returns into the test framework. The two
            // fields are tied together: i = 123 goes with 23 letters, and a mix of two records
            // would break that.
            for (int i = 0;; ++i) {
                data.JewerlyBoxPositionIndex = i;
                data.PuzzlePiece5State = std::string(static_cast<size_t>(i % 50), 'x');
                service.Write(data, SaveFile());
            }
        }
        // Between 2 and about 22 milliseconds, so the kill falls at different points of a write.
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 20000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Read after waitpid, when the child is gone and can no longer change the file.
        const std::string bytes = ReadFile(SaveFile());
        if (bytes.empty() && !fs::exists(SaveFile())) {
            continue;  // killed before its first save completed
        }
        SavableData data;
        std::string error;
        ASSERT_TRUE(JsonRecord<SavableData>::Read(bytes, data, error))
            << "round " << round << ": " << error << " in " << bytes;
        // Valid JSON is not enough: both fields must also come from the same save.
        EXPECT_EQ(data.PuzzlePiece5State.size(),
                  static_cast<size_t>(data.JewerlyBoxPositionIndex % 50));
    }
}

// The cut-off temporary file must be neither read as the save nor kept. The real save holds a
// single key, which is enough because missing keys keep their defaults.
TEST_F(SaveLoad, ATemporaryFileLeftByAnUnfinishedSaveIsRemovedAtTheNextStart) {
    std::ofstream(SaveFile() + ".tmp") << "{\"HasProg";
    std::ofstream(SaveFile()) << "{\"HasProgress\":true}";
    StartGame();
    EXPECT_FALSE(fs::exists(SaveFile() + ".tmp"));
    EXPECT_TRUE(Saves().SavableData().HasProgress) << "the save itself is read as usual";
}
