#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/SafeArea.h"

namespace Grimhalde {

/// The --script name that reads the commands from standard input as they arrive.
inline constexpr const char* kScriptFromStandardInput = "-";

/// What the command line asked for.
struct AppOptions {
    bool Headless = false;
    std::string DataDir;     // empty: the platform's preference folder
    std::string ScriptFile;  // empty: no script; "-": standard input
    std::optional<float> FixedDt;
    bool NoPacing = false;  // with FixedDt: frames back to back, not paced to real time
    std::optional<long long> MaxFrames;
    std::string LogFile;
    std::string ScreenshotFile;
    std::vector<std::string> Overrides;  // "ASSET.FIELD=VALUE"
    bool ValidateAssets = false;
    bool ShowFrameRate = false;
    int WindowWidth = 0;  // --window WIDTHxHEIGHT; 0: the default size
    int WindowHeight = 0;
    bool KeepGoing = false;        // a failed script command does not change the exit status
    std::optional<unsigned> Seed;  // the random draws' seed; none: a new one each run
    std::string AssetsDir;         // --assets DIR; empty: GRIMHALDE_ASSETS, then the search
    bool Fullscreen = false;       // start in fullscreen, whatever the options say
    std::optional<Engine::SafeAreaInsets> SafeArea;  // --safe-area L,T,R,B: a notch simulated
};

/// Reads "WIDTHxHEIGHT" (each 16 to 16384); false when the text is anything else.
bool ParseWindowSize(const std::string& text, int& width, int& height);

/// The result of reading the command line: go on and run, or leave with `ExitCode` at once
/// (--help and --version give 0, a wrong flag 2, with the message already printed).
///
/// Exit statuses of a run: 0 normal, 1 the game could not start, 2 a wrong command line or
/// script file (an --assets that names nothing among them), or no display; 3 a script command
/// failed (unless --keep-going). No game data found is a game that cannot start (1).
struct CommandLineResult {
    bool Run = false;
    int ExitCode = 0;
};

/// Reads the flags with CLI11. Prints help or the error itself.
CommandLineResult ParseCommandLine(int argc, const char* const* argv, AppOptions& options);

}  // namespace Grimhalde
