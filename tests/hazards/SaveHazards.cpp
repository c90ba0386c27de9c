// g++ 12 reports a false -Wrestrict inside std::string concatenation at -O3 (its bug 105329).
#pragma GCC diagnostic ignored "-Wrestrict"

// The game's own save file under kills and fuzzing.
#include "tests/hazards/SaveHazards.h"

#include "tests/hazards/CaseFiles.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/services/FileStorage.h"
#include "game/flow/JsonDataService.h"
#include "game/flow/SavableData.h"
#include "game/flow/SaveLoadSystem.h"
#include "game/flow/SaveProblemNotices.h"
#include "tests/hazards/Mutations.h"

namespace Hazards {
namespace {

namespace fs = std::filesystem;
using ProjectGrimhalde::SavableData;

// Draws a record whose fields hold plausible values; fields not set here keep their defaults. The
// draws happen in a fixed order, so the same generator state gives the same record.
SavableData RandomRecord(std::mt19937_64& random) {
    SavableData data;
    data.HasProgress = random() % 2;
    data.ControlsTutrialCompleted = random() % 2;
    // Hundredths from 0 to 999.99, many of which a float holds only approximately, so writing and
    // reading them back tests the number formatting too.
    data.ViewingSensivitySliderValue = static_cast<float>(random() % 100000) / 100.0f;
    data.CurrentPlayerScene = random() % 2 ? "Mansion" : "Cellar";
    data.IsCellarVisited = random() % 2;
    data.HasTrapdoorKey = random() % 2;
    const char* states[] = {"", "InMansion", "InInventory", "Inserted"};
    data.PuzzlePiece4State = states[random() % 4];
    data.PuzzlePiece7State = states[random() % 4];
    data.JewerlyBoxPositionIndex = static_cast<int>(random() % 100);
    data.PuzzlePiece5PosIndex = static_cast<int>(random() % 100);
    return data;
}

}  // namespace

// Forks a process that saves without pause, kills it, and reads what is left. Each record carries
// its own check: the length of one string follows from the index stored beside it, so a mixture of
// two records shows.
CaseOutcome KillDuringSaves(std::mt19937_64& random, long) {
    const std::string folder = MakeCaseFolder();
    const std::string path = folder + "/save.json";
    JsonDataService service;
    SavableData earlier;
    earlier.JewerlyBoxPositionIndex = 0;  // consistent with the check below, like every later one
    // Written before the fork, so a kill that comes before the child's first save still leaves a
    // complete record to read.
    service.Write(earlier, path);
    const pid_t saver = ::fork();
    if (saver == 0) {
        SavableData data;
        // The loop has no exit, so the child never reaches the parent's checks or the removal of
        // the folder below.
        for (int i = 1;; ++i) {
            data.JewerlyBoxPositionIndex = i;
            // The length changes with every save, from 0 to 299, so successive files differ in
            // size. Record 301 holds one character, record 599 holds 299.
            data.PuzzlePiece5State = std::string(static_cast<size_t>(i % 300), 'x');
            service.Write(data, path);
        }
    }
    // Between 200 and 20199 microseconds, so the kill can land at different points of a save. The
    // parent then waits for the child to be gone before it reads, so no write is still going on
    // during the check.
    std::this_thread::sleep_for(std::chrono::microseconds(200 + random() % 20000));
    ::kill(saver, SIGKILL);
    ::waitpid(saver, nullptr, 0);
    // What the next start reads: a whole record, one of those written.
    SavableData data;
    std::string error;
    // Parsing catches a cut file; the length catches a file that parses but joins two records. For
    // index 301 the string must be exactly one character long. The length is looked at only once
    // the read has succeeded.
    const bool whole =
        JsonRecord<SavableData>::Read(ReadFile(path), data, error) &&
        data.PuzzlePiece5State.size() == static_cast<size_t>(data.JewerlyBoxPositionIndex % 300);
    RemoveFolder(folder);
    return whole ? CaseOutcome::Fine : CaseOutcome::LostFile;
}

// Puts one damaged thing at the save path and follows one of two ways: what was read must survive
// a write and a second read, and what was refused must still be found after a fresh save.
CaseOutcome FuzzedSave(std::mt19937_64& random, long) {
    const std::string folder = MakeCaseFolder();
    const std::string path = folder + "/save.json";
    const std::string bytes =
        MutateBytes(JsonRecord<SavableData>::Write(RandomRecord(random)), random, 64 * 1024);
    // Of 100 values, one each makes a FIFO, a folder at the save path and a blocked `Damaged`
    // folder; the other 97 leave just the damaged bytes in a plain file.
    const unsigned kind = static_cast<unsigned>(random() % 100);
    if (kind == 0) {
        ::mkfifo(path.c_str(), 0600);
    } else if (kind == 1) {
        fs::create_directory(path);
    } else if (kind == 2) {
        std::ofstream(folder + "/Damaged") << "a file where the folder would go";
        std::ofstream(path, std::ios::binary) << bytes;
    } else {
        // The stream is a temporary, closed at the end of the statement, so the bytes are in the
        // file before the service reads it.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    CaseOutcome outcome = CaseOutcome::Fine;
    JsonDataService service;
    const std::optional<SavableData> read = service.Read<SavableData>(path);
    if (read.has_value()) {
        // What was accepted is written back as itself.
        service.Write(*read, path);
        const std::optional<SavableData> again = service.Read<SavableData>(path);
        // Compared with the record that was read and not with the damaged bytes: damage may change
        // a value and still leave a valid record, which is then what has to be preserved.
        if (!again.has_value() || !(*again == *read)) {
            outcome = CaseOutcome::WrongResult;
        }
    } else {
        service.Write(SavableData{}, path);  // the quit save
        // Kinds 0 and 1 wrote no bytes to the path, so there is nothing to look for. From kind 2
        // on, the exact bytes must still exist in the folder after the save above.
        if (kind > 1 && !KeptSomewhere(folder, bytes)) {
            outcome = CaseOutcome::LostFile;
        }
    }
    RemoveFolder(folder);
    return outcome;
}

// Sets up one obstacle, then runs the real load and save through a world, and checks three things:
// the save landed or a notice is pending, the neighbouring folder is unchanged, and a damaged save
// still exists.
CaseOutcome FailingSave(std::mt19937_64& random, long) {
    const std::string top = MakeCaseFolder();
    const std::string folder = top + "/data";
    const std::string outside = top + "/outside";
    fs::create_directories(folder);
    fs::create_directories(outside);
    // The file whose content and lack of company are checked at the end. It lies beside the data
    // folder, so only a followed link leads to it from there.
    std::ofstream(outside + "/theirs.txt") << "not the game's";
    const std::string tmp = folder + "/save.json.tmp";
    std::string dataPath = folder;
    bool damaged = false;
    switch (random() % 7) {
        case 0:
            // The folder is not empty, so a plain remove or a rename over it fails too.
            fs::create_directory(tmp);
            std::ofstream(tmp + "/inside") << "x";
            break;
        case 1:
            ::mkfifo(tmp.c_str(), 0600);
            break;
        case 2:
            fs::create_symlink(outside + "/theirs.txt", tmp);
            break;
        case 3:
            fs::create_directory_symlink(outside, folder + "/Damaged");
            // Cut one letter short of `true`, so the search for a landed save below cannot mistake
            // this text for one.
            std::ofstream(folder + "/save.json") << "{\"HasProgress\":tru";
            damaged = true;
            break;
        case 4:
            dataPath = folder + "/missing/deeper";  // a folder that went away
            break;
        case 5:
            std::ofstream(folder + "/file") << "x";
            dataPath = folder + "/file";  // a file where the folder should be
            break;
        default:
            ::mkfifo((folder + "/save.json").c_str(), 0600);
            break;
    }
    Engine::Application::SetPersistentDataPath(dataPath);
    // The notices are reached through static calls and so outlast a case. One left by an earlier
    // case would pass for this case's own.
    ProjectGrimhalde::SaveProblemNotices::ResetForNewRun();
    CaseOutcome outcome = CaseOutcome::Fine;
    {
        Engine::World world;
        ProjectGrimhalde::SaveLoadSystem* saves = nullptr;
        {
            Engine::World::ConstructionBatch batch(world);
            saves = &world.CreateObject("Saves").AddComponent<ProjectGrimhalde::SaveLoadSystem>();
        }
        saves->Load();
        // Changed after the load, which could otherwise overwrite it, so that the text searched
        // for below shows this save has landed.
        saves->SavableData().HasProgress = true;
        saves->Save();
        const std::string written = ReadFile(dataPath + "/save.json");
        const bool saved = written.find("\"HasProgress\":true") != std::string::npos;
        // A save that did not land is told to the player.
        if (!saved && !ProjectGrimhalde::SaveProblemNotices::TakePending().has_value()) {
            outcome = CaseOutcome::WrongResult;
        }
        world.Shutdown();
    }
    // Nothing outside the data folder is written, moved or followed into.
    if (ReadFile(outside + "/theirs.txt") != "not the game's" ||
        std::distance(fs::directory_iterator(outside), fs::directory_iterator()) != 1) {
        // The content shows whether the file was written through a link; the count shows whether
        // something was added to the folder or taken away. A file moved in makes it 2, the
        // original moved out makes it 0.
        outcome = CaseOutcome::WrongResult;
    }
    if (damaged && !KeptSomewhere(folder, "{\"HasProgress\":tru")) {
        // Checked last, so a lost file is what gets reported even when an earlier check has
        // already failed.
        outcome = CaseOutcome::LostFile;
    }
    RemoveFolder(top);
    return outcome;
}

}  // namespace Hazards
