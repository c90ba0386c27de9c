#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Grimhalde {

/// What the command line asked for.
struct AppOptions {
    bool Headless = false;
    std::string DataDir;     // empty: the platform's preference folder
    std::string ScriptFile;  // empty: no script
    std::optional<float> FixedDt;
    bool NoPacing = false;  // with FixedDt: frames back to back, not paced to real time
    std::optional<long long> MaxFrames;
    std::string LogFile;
    std::string ScreenshotFile;
    std::vector<std::string> Overrides;  // "ASSET.FIELD=VALUE"
    bool ValidateAssets = false;
    bool ShowFrameRate = false;
};

/// The result of reading the command line: go on and run, or leave with `ExitCode` at once
/// (--help gives 0, a wrong flag 2, with the message already printed).
struct CommandLineResult {
    bool Run = false;
    int ExitCode = 0;
};

/// Reads the flags with CLI11. Prints help or the error itself.
CommandLineResult ParseCommandLine(int argc, const char* const* argv, AppOptions& options);

}  // namespace Grimhalde
