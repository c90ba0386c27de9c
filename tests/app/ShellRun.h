#pragma once
// Runs a shell command line for the tests that drive the executable from outside, as a player's
// shell would.
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace GrimhaldeTest {

/// What a command left: its exit status (-1 when it did not exit by itself) and its output,
/// error output merged in.
struct GameOutput {
    int status = -1;
    std::string output;

    size_t Find(const std::string& text) const { return output.find(text); }
    bool Has(const std::string& text) const { return Find(text) != std::string::npos; }
};

/// `text` in single quotes for the shell, whatever it holds.
inline std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

/// Runs `commandLine` with `sh -c`, its error output merged into its output.
inline GameOutput Shell(const std::string& commandLine) {
    GameOutput run;
    const std::string command = commandLine + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        run.output.append(buffer, n);
    }
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace GrimhaldeTest
