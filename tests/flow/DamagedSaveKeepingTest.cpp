// A damaged save is the player's: it is kept aside somewhere, or else never written over.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/services/FileStorage.h"
#include "game/flow/SaveLoadSystem.h"
#include "tests/flow/FlowScenes.h"
#include "tests/flow/FlowTestWorld.h"
#include "tests/support/TextFile.h"

using namespace ProjectGrimhalde;
namespace fs = std::filesystem;

using GrimhaldeTest::ReadFile;

namespace {

// JSON cut off in the middle of "true", so it cannot be parsed, yet its bytes are easy to compare
// afterwards.
const std::string kDamaged = "{\"HasProgress\":tru";

// Runs `scenario` in a child process as the user "nobody", whom file permissions stop (they do
// not stop root, which the tests may run as). The child's failures come back as text.
std::string RunAsOrdinaryUser(const std::string& folder,
                              const std::function<std::string()>& scenario) {
    // An ordinary user runs the scenario in this same process. Under root it runs in a forked
    // copy, whose changes to memory never come back, so scenarios report by returned text and by
    // what they leave on disk, not by test expectations.
    if (::geteuid() != 0) {
        return scenario();
    }
    // This must happen before the child gives up root, as an ordinary user cannot give files away.
    // Only the folder changes owner; files already in it keep theirs.
    if (::chown(folder.c_str(), 65534, 65534) != 0) {
        return "cannot hand the folder to nobody";
    }
    int channel[2];
    if (::pipe(channel) != 0) {
        return "no pipe";
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        // The group is changed first: once the user id is no longer root's, the process may not
        // switch its group.
        std::string failure = ::setgid(65534) == 0 && ::setuid(65534) == 0
                                  ? scenario()
                                  : std::string("cannot become nobody");
        // An empty text writes nothing and still counts as success. Leaving through _exit skips
        // the exit handlers and the flushing of buffers copied from the parent, which would
        // otherwise run or print twice.
        if (::write(channel[1], failure.data(), failure.size()) < 0) {
            ::_exit(2);
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    // The parent has closed its own write end by now; while that stayed open, read would never
    // report the end of the data.
    std::string failure;
    char buffer[512];
    ssize_t n = 0;
    // The pipe is emptied before waitpid, so a child with a long text cannot block on a full pipe
    // while the parent waits for it.
    while ((n = ::read(channel[0], buffer, sizeof buffer)) > 0) {
        failure.append(buffer, static_cast<size_t>(n));
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A crash, or the exit code 2 after a failed write, may leave no text at all. The added words
    // keep the result from looking like a success.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        failure += " (the child did not end normally)";
    }
    return failure;
}

// Start-up to the main menu over `folder`, the game's data folder.
void StartGame(Engine::World& world, const std::string& folder) {
    GrimhaldeTest::ResetRun(folder);
    // This has to follow ResetRun, which puts the status back to None. The start-up scene used
    // here has no ads component, so nothing in it would decide the status.
    VendraAdsSDKData::SetInitializationStatus(InitializationStatusType::Failed);
    world.SetSceneList(GrimhaldeTest::FlowSceneList());
    world.LoadScene(0);
    world.Step(0.016f);
    world.Step(0.016f);
}

}  // namespace

TEST(DamagedSaveKeepingTest, WhenTheDamagedFolderNameIsTakenTheFileIsKeptBesideItself) {
    GrimhaldeTest::TemporaryFolder folder;
    // A plain file takes the name the folder would need, so the folder cannot be created.
    std::ofstream(folder.File("Damaged")) << "a file of that name";
    std::ofstream(folder.File("save.json")) << kDamaged;
    Engine::World world;
    StartGame(world, folder.Path());
    SaveLoadSystem& saves = *SaveLoadSystem::Instance();
    EXPECT_EQ(saves.SavableData(), SavableData{});
    // The end of the kept name is not known in advance, so the file is found by its fixed
    // beginning, and exactly one is expected.
    std::vector<std::string> kept;
    for (const std::string& file : Engine::FileStorage::ListFiles(folder.Path())) {
        if (file.find("/save.json.damaged-") != std::string::npos) {
            kept.push_back(file);
        }
    }
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadFile(kept[0]), kDamaged);
    saves.SavableData().HasProgress = true;
    saves.Save();
    EXPECT_NE(ReadFile(folder.File("save.json")).find("\"HasProgress\":true"), std::string::npos)
        << "with the damaged file safe, saving goes on";
    saves.DeleteData();
    EXPECT_EQ(ReadFile(kept[0]), kDamaged) << "deleting the progress leaves the kept file alone";
    world.Shutdown();
}

// A "Damaged" entry that is a link (to a folder elsewhere) is not followed: the damaged save
// stays in the game's own folder, kept beside itself, and nothing lands where the link points.
TEST(DamagedSaveKeepingTest, ADamagedFolderThatIsALinkIsNotFollowed) {
    GrimhaldeTest::TemporaryFolder elsewhere;
    GrimhaldeTest::TemporaryFolder folder;
    fs::create_directory_symlink(elsewhere.Path(), folder.File("Damaged"));
    std::ofstream(folder.File("save.json")) << kDamaged;
    Engine::World world;
    StartGame(world, folder.Path());
    EXPECT_EQ(SaveLoadSystem::Instance()->SavableData(), SavableData{});
    // A default-made iterator is the end iterator, so equality means that the folder is empty.
    EXPECT_EQ(fs::directory_iterator(elsewhere.Path()), fs::directory_iterator())
        << "nothing moved out of the data folder";
    size_t kept = 0;
    for (const std::string& file : Engine::FileStorage::ListFiles(folder.Path())) {
        // The comparison adds 1 only when the name matches and the content is still the damaged
        // text.
        kept += file.find("/save.json.damaged-") != std::string::npos && ReadFile(file) == kDamaged;
    }
    EXPECT_EQ(kept, 1u);
    world.Shutdown();
}

// Covers the case where neither the "Damaged" folder nor a new name beside the save can be made:
// the game runs on defaults and refuses every save for the rest of the run.
TEST(DamagedSaveKeepingTest, AFileThatCanBeKeptNowhereIsNeverWrittenOverNorDeleted) {
    GrimhaldeTest::TemporaryFolder folder;
    const std::string failure = RunAsOrdinaryUser(folder.Path(), [&]() -> std::string {
        std::ofstream(folder.File("save.json")) << kDamaged;
        ::chmod(folder.Path().c_str(), 0555);  // read-only: nothing can be moved or made here
        // The capture starts before the game does, since the error checked below is logged during
        // start-up.
        Engine::LogCapture log;
        Engine::World world;
        StartGame(world, folder.Path());
        SaveLoadSystem& saves = *SaveLoadSystem::Instance();
        if (!(saves.SavableData() == SavableData{})) {
            return "the defaults were not used";
        }
        if (!log.Contains("error", "nothing is saved in this run")) {
            return "the start did not say why nothing will be saved";
        }
        // The record now differs from the defaults, so a save that did go through would visibly
        // replace the damaged text.
        saves.SavableData().HasProgress = true;
        saves.Save();
        saves.Save();
        ::chmod(folder.Path().c_str(), 0755);
        // The folder is writable again here, so the file survives because the save system leaves
        // it alone and not because the file system forbids the change. The same holds for the save
        // at shutdown.
        saves.DeleteData();
        world.Shutdown();  // the quit save
        size_t skipped = 0;
        for (const auto& line : log.Lines()) {
            skipped += line.text.find("saving skipped") != std::string::npos ? 1 : 0;
        }
        // Three are two explicit calls to Save and one at shutdown; DeleteData is not expected to
        // log such a line.
        if (skipped != 3) {
            return "each of the three saves should log why it was skipped, got " +
                   std::to_string(skipped);
        }
        return ReadFile(folder.File("save.json")) == kDamaged ? "" : "the damaged file changed";
    });
    EXPECT_EQ(failure, "");
}

TEST(DamagedSaveKeepingTest, AnUnreadableFileOrAFolderInItsPlaceIsKeptAside) {
    GrimhaldeTest::TemporaryFolder folder;
    std::ofstream(folder.File("save.json")) << kDamaged;
    ::chmod(folder.File("save.json").c_str(), 0);
    // Root could read the file despite its mode of 0, hence the ordinary user. Moving it still
    // works, because a rename needs write permission on the folder, not on the file.
    const std::string failure = RunAsOrdinaryUser(folder.Path(), [&]() -> std::string {
        Engine::LogCapture log;
        if (JsonDataService().Read<SavableData>(folder.File("save.json")).has_value()) {
            return "an unreadable file gave a record";
        }
        if (fs::exists(folder.File("save.json"))) {
            return "the unreadable file was not moved aside";
        }
        // The first read moved the file away, which frees its name for a folder.
        fs::create_directory(folder.File("save.json"));
        if (JsonDataService().Read<SavableData>(folder.File("save.json")).has_value()) {
            return "a folder gave a record";
        }
        return fs::exists(folder.File("save.json")) ? "the folder was not moved aside" : "";
    });
    EXPECT_EQ(failure, "");
    // What the child moved is on disk, so the parent can check it here even though their memory is
    // separate.
    const auto kept = Engine::FileStorage::ListFiles(folder.File("Damaged"));
    ASSERT_EQ(kept.size(), 1u) << "the file; the folder is there too, as a folder";
    EXPECT_EQ(ReadFile(kept[0]), kDamaged);
}
