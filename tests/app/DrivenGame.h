#pragma once
// The grimhalde executable driven line by line: its commands written to its standard input
// (`--script -`) and its `dump -` answers read from its standard output, its log in a file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace GrimhaldeTest {

class DrivenGame {
public:
    /// Starts the game with `arguments` (after the executable's name) and `--script -`;
    /// `executable` empty: the build's own.
    DrivenGame(const std::vector<std::string>& arguments, const std::string& logFile,
               const std::string& executable = "") {
        const std::string program = executable.empty() ? GRIMHALDE_EXECUTABLE : executable;
        int toGame[2];
        int fromGame[2];
        // Close-on-exec, so that games started side by side never hold each other's pipes open
        // (a game would then wait for a line from a driver long gone).
        if (pipe2(toGame, O_CLOEXEC) != 0 || pipe2(fromGame, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "no pipes";
            return;
        }
        _pid = fork();
        if (_pid == 0) {
            dup2(toGame[0], STDIN_FILENO);
            dup2(fromGame[1], STDOUT_FILENO);
            const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (log >= 0) {
                dup2(log, STDERR_FILENO);
            }
            for (int fd : {toGame[0], toGame[1], fromGame[0], fromGame[1]}) {
                close(fd);
            }
            std::vector<std::string> all{program, "--script", "-"};
            all.insert(all.end(), arguments.begin(), arguments.end());
            std::vector<char*> argv;
            for (std::string& argument : all) {
                argv.push_back(argument.data());
            }
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(toGame[0]);
        close(fromGame[1]);
        _in = toGame[1];
        _out = fromGame[0];
    }
    ~DrivenGame() {
        CloseInput();
        if (_pid > 0 && !_waited) {
            kill(_pid, SIGKILL);
            waitpid(_pid, nullptr, 0);
        }
        if (_out >= 0) {
            close(_out);
        }
    }
    DrivenGame(const DrivenGame&) = delete;
    DrivenGame& operator=(const DrivenGame&) = delete;

    /// Writes one or more lines of commands.
    bool Send(const std::string& lines) {
        size_t written = 0;
        while (written < lines.size()) {
            const ssize_t n = write(_in, lines.data() + written, lines.size() - written);
            if (n <= 0) {
                return false;
            }
            written += static_cast<size_t>(n);
        }
        return true;
    }
    /// How long a driver waits for an answer or the game's end: a minute, stretched by
    /// GRIMHALDE_TEST_TIME_SCALE where the game runs many times slower (under an emulator).
    static double Patience() {
        const char* scale = std::getenv("GRIMHALDE_TEST_TIME_SCALE");
        const double factor = scale != nullptr ? std::atof(scale) : 1.0;
        return 60.0 * std::max(factor, 1.0);
    }
    /// The next line the game wrote, without its newline; empty when none came within
    /// `seconds` or the game closed its output.
    std::string ReadLine(double seconds = Patience()) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (true) {
            if (const size_t end = _buffer.find('\n'); end != std::string::npos) {
                std::string line = _buffer.substr(0, end);
                _buffer.erase(0, end + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd watched{_out, POLLIN, 0};
            if (left.count() <= 0 || poll(&watched, 1, static_cast<int>(left.count())) <= 0) {
                return {};
            }
            char chunk[65536];
            const ssize_t n = read(_out, chunk, sizeof chunk);
            if (n <= 0) {
                return {};
            }
            _buffer.append(chunk, static_cast<size_t>(n));
        }
    }
    /// Asks for a dump (or its game part only) and reads it; a discarded value when none came.
    nlohmann::json Dump(bool gameOnly = false) {
        Send(gameOnly ? "dump-game -\n" : "dump -\n");
        return nlohmann::json::parse(ReadLine(), nullptr, false);
    }
    void CloseInput() {
        if (_in >= 0) {
            close(_in);
            _in = -1;
        }
    }
    /// Waits for the game to end; its exit status, or -1 when it did not end by itself.
    int Wait(double seconds = Patience()) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        int status = 0;
        while (waitpid(_pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                return -1;
            }
            // Whatever it still writes is read away, so that it never blocks on a full pipe.
            if (ReadLine(0.05).empty()) {
                usleep(20000);
            }
        }
        _waited = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t _pid = -1;
    int _in = -1;
    int _out = -1;
    bool _waited = false;
    std::string _buffer;
};

}  // namespace GrimhaldeTest
