// The executable asked to stop by a signal, and writing under a file-size limit.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/flow/FlowTestWorld.h"
#include "tests/flow/LoopbackHttpServer.h"
#include "tests/support/TextFile.h"

using GrimhaldeTest::LoopbackHttpServer;
using GrimhaldeTest::TemporaryFolder;

namespace fs = std::filesystem;

using GrimhaldeTest::ReadFile;

namespace {

/// The game running in a child process, its output read through a pipe (which a file-size
/// limit does not touch).
class RunningGame {
public:
    // One pipe carries the child's standard output and error, and a thread drains it from the
    // start, so the game cannot stall on a full pipe while the test is waiting for something else.
    explicit RunningGame(const std::vector<std::string>& arguments,
                         std::optional<rlim_t> fileSizeLimit = std::nullopt) {
        int channel[2];
        if (::pipe(channel) != 0) {
            return;
        }
        _pid = ::fork();
        if (_pid == 0) {
            ::dup2(channel[1], STDOUT_FILENO);
            ::dup2(channel[1], STDERR_FILENO);
            ::close(channel[0]);
            ::close(channel[1]);
            // Set between fork and execv, the limit binds the child alone and the test process
            // keeps writing freely. Soft and hard limit get the same value, so an unprivileged
            // game cannot raise it again.
            if (fileSizeLimit) {
                const rlimit limit{*fileSizeLimit, *fileSizeLimit};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            std::vector<char*> argv;
            argv.push_back(const_cast<char*>(GRIMHALDE_EXECUTABLE));
            for (const std::string& argument : arguments) {
                argv.push_back(const_cast<char*>(argument.c_str()));
            }
            // execv finds the end of the arguments by this null pointer. It returns only on
            // failure, and then the child leaves with 127 through _exit, which skips the exit
            // handlers it inherited from the test process.
            argv.push_back(nullptr);
            ::execv(GRIMHALDE_EXECUTABLE, argv.data());
            ::_exit(127);
        }
        ::close(channel[1]);
        // The parent has closed its own write end by now; otherwise read would never report the
        // end of the output and this thread could not finish. The descriptor is captured by value
        // because the array is a local of the constructor.
        _reader = std::thread([this, input = channel[0]] {
            char buffer[4096];
            ssize_t n = 0;
            while ((n = ::read(input, buffer, sizeof buffer)) > 0) {
                const std::lock_guard<std::mutex> lock(_mutex);
                _output.append(buffer, static_cast<size_t>(n));
            }
            ::close(input);
        });
    }
    // An empty status means the child has not been reaped, which includes a Wait that gave up. The
    // kill comes before the join, since the reader ends only when the pipe's writers are gone.
    ~RunningGame() {
        if (_pid > 0 && !_status) {
            ::kill(_pid, SIGKILL);
            ::waitpid(_pid, nullptr, 0);
        }
        if (_reader.joinable()) {
            _reader.join();
        }
    }

    /// Waits (20 s at most) for `text` in the output.
    bool WaitFor(const std::string& text) const {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < giveUp) {
            // Output() hands back a copy made under the lock, so the search does not hold up the
            // reader thread.
            if (Output().find(text) != std::string::npos) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    void Signal(int signal) const { ::kill(_pid, signal); }
    /// The exit status once the game has ended (20 s at most); -1 for a death by a signal.
    int Wait() {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        int status = 0;
        // With WNOHANG, waitpid gives 0 while the game still runs and its pid once it has ended.
        while (::waitpid(_pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > giveUp) {
                // The status stays empty here, so the destructor still kills and reaps the game.
                return -2;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Once reaped, the pid may be given to another process; the stored status keeps the
        // destructor from signalling it.
        _status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // Joining first means that Output() is complete for the checks that follow.
        if (_reader.joinable()) {
            _reader.join();
        }
        return *_status;
    }
    std::string Output() const {
        const std::lock_guard<std::mutex> lock(_mutex);
        return _output;
    }

private:
    pid_t _pid = -1;
    std::optional<int> _status;
    std::thread _reader;
    // Guards the output, which the reader thread appends to while the test reads it.
    mutable std::mutex _mutex;
    std::string _output;
};

std::vector<std::string> GameArguments(const std::string& data, bool headless) {
    std::vector<std::string> arguments = {
        "--data-dir", data, "--set",
        "ConnectivityCheckConfig._address=" + LoopbackHttpServer::ClosedPortUrl()};
    if (headless) {
        arguments.push_back("--headless");
    }
    return arguments;
}

}  // namespace

TEST(QuitSignalTest, TermIntAndHupQuitTheNormalWayWithTheQuitSave) {
    struct Case {
        int signal;
        bool headless;
    };
    std::vector<Case> cases = {{SIGTERM, true}, {SIGINT, true}, {SIGHUP, true}};
    // The windowed runs need a display: five cases with one, three without.
    if (std::getenv("DISPLAY") != nullptr) {
        cases.push_back({SIGHUP, false});
        cases.push_back({SIGTERM, false});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(strsignal(c.signal)) + (c.headless ? ", headless" : ", windowed"));
        TemporaryFolder folder;
        const std::string data = folder.File("data");
        RunningGame game(GameArguments(data, c.headless));
        // The signal waits for the menu, because before the game handles these signals their
        // default action would simply kill it.
        ASSERT_TRUE(game.WaitFor("main menu's first frame")) << game.Output();
        // With no save yet, the one found after the exit must come from quitting.
        ASSERT_FALSE(fs::exists(data + "/save.json")) << "nothing has saved yet";
        game.Signal(c.signal);
        EXPECT_EQ(game.Wait(), 0) << game.Output();
        EXPECT_NE(ReadFile(data + "/save.json").find("\"HasProgress\":false"), std::string::npos)
            << "the quit save ran";
    }
}

TEST(QuitSignalTest, AFileSizeLimitMakesTheSaveFailWithAnErrorAndLeavesNoTemporaryFile) {
    TemporaryFolder folder;
    const std::string data = folder.File("data");
    fs::create_directories(data);
    RunningGame game(GameArguments(data, true), rlim_t{0});
    ASSERT_TRUE(game.WaitFor("main menu's first frame")) << game.Output();
    game.Signal(SIGTERM);
    // Writing past the limit also raises SIGXFSZ, whose default action ends the process; a status
    // of 0 shows that the game outlived it, where a death would give -1.
    EXPECT_EQ(game.Wait(), 0) << game.Output();
    EXPECT_NE(game.Output().find("saving failed"), std::string::npos) << game.Output();
    EXPECT_FALSE(fs::exists(data + "/save.json.tmp"));
    EXPECT_FALSE(fs::exists(data + "/save.json"));
}
