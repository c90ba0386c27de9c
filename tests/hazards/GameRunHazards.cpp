// g++ 12 reports a false -Wrestrict inside std::string concatenation at -O3 (its bug 105329).
#pragma GCC diagnostic ignored "-Wrestrict"

#include "tests/hazards/GameRunHazards.h"

#include "tests/hazards/CaseFiles.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/flow/SavableData.h"
#include "tests/hazards/Mutations.h"

namespace Hazards {
namespace {

namespace fs = std::filesystem;

}  // namespace

CaseOutcome GameOnFuzzedSave(std::mt19937_64& random, long) {
    const std::string folder = MakeCaseFolder();
    const std::string data = folder + "/data";
    fs::create_directories(data);
    ProjectGrimhalde::SavableData record;
    record.HasProgress = random() % 2;
    record.CurrentPlayerScene = random() % 2 ? "Mansion" : "Cellar";
    record.JewerlyBoxPositionIndex = static_cast<int>(random() % 4);
    const std::string bytes =
        MutateBytes(JsonRecord<ProjectGrimhalde::SavableData>::Write(record), random, 64 * 1024);
    // The unnamed stream closes at the semicolon, so the file is written out before the game
    // starts. The data has a subfolder apart from the script, and only that subfolder is searched
    // for the kept bytes.
    std::ofstream(data + "/save.json", std::ios::binary) << bytes;
    const std::string script = folder + "/script.txt";
    std::ofstream(script) << "frames 10\nclick PlayButton\nwait 4\nquit\n";
    const pid_t game = ::fork();
    if (game == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        const std::vector<std::string> arguments = {
            GRIMHALDE_EXECUTABLE,
            "--headless",
            "--fixed-dt",
            "0.02",
            "--no-pacing",
            "--keep-going",
            "--data-dir",
            data,
            "--script",
            script,
            "--set",
            "ConnectivityCheckConfig._address=http://127.0.0.1:9/"};
        // execv wants a null-terminated array of mutable pointers. These point into the strings of
        // arguments, which stay unchanged until the call.
        std::vector<char*> argv;
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        ::execv(GRIMHALDE_EXECUTABLE, argv.data());
        ::_exit(127);
    }
    // Only the parent gets here: the child either becomes the game or leaves with 127, which
    // counts below as WrongResult.
    int status = 0;
    ::waitpid(game, &status, 0);
    CaseOutcome outcome = CaseOutcome::Fine;
    if (WIFSIGNALED(status)) {
        ::signal(WTERMSIG(status), SIG_DFL);
        // The folder goes first, because the raise that follows ends this process. With the
        // default action restored, RunCases sees the game's own signal and counts a crash.
        RemoveFolder(folder);
        ::raise(WTERMSIG(status));  // the game's crash is this case's crash
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        outcome = CaseOutcome::WrongResult;
    }
    // Either the file was read (then it is the record written back) or it is kept somewhere.
    ProjectGrimhalde::SavableData read;
    std::string error;
    // The same bytes are decoded here to learn whether the record was readable; only a refused
    // file has to be kept. LostFile replaces an earlier WrongResult, so a bad exit that also loses
    // the file is reported as lost.
    if (!JsonRecord<ProjectGrimhalde::SavableData>::Read(bytes, read, error) &&
        !KeptSomewhere(data, bytes)) {
        outcome = CaseOutcome::LostFile;
    }
    RemoveFolder(folder);
    return outcome;
}

}  // namespace Hazards
