#pragma once
// Runs a shell command line for the tests that drive the executable from outside, as a player's
// shell would.
#include <cstddef>
#include <string>

namespace GrimhaldeTest {

/// What a command left: its exit status (-1 when it did not exit by itself) and its output,
/// error output merged in.
struct GameOutput {
    int status = -1;
    std::string output;

    std::size_t Find(const std::string& text) const { return output.find(text); }
    bool Has(const std::string& text) const { return Find(text) != std::string::npos; }
};

/// `text` in single quotes for the shell, whatever it holds.
std::string Quote(const std::string& text);

/// Runs `commandLine` with `sh -c`, its error output merged into its output.
GameOutput Shell(const std::string& commandLine);

}  // namespace GrimhaldeTest
