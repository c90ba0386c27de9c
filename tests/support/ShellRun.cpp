/*
 * Runs a command through popen and collects its output and exit status.
 */
#include "tests/support/ShellRun.h"

#include <sys/wait.h>

#include <cstdio>

namespace GrimhaldeTest {

std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        // A quote cannot stand inside single quotes, so it's becomes 'it'\''s': close, escaped
        // quote, reopen.
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

GameOutput Shell(const std::string& commandLine) {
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
    // Death by a signal gives no exit status, hence -1.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace GrimhaldeTest
