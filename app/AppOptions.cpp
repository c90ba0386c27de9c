/*
 * Turns the command line into an AppOptions and decides whether the run goes on. ParseCommandLine
 * describes the flags to CLI11: plain values land directly in the options, while values that need
 * an "absent" state or a second reading land in locals first. After a successful parse the locals
 * are copied over, so an optional field stays empty unless its flag was given. Text formats are
 * tested by checks during the parse, so the copying can read them again without handling an error.
 */
#include "app/AppOptions.h"

#include <charconv>
#include <cmath>
#include <iostream>
#include <string_view>

#include <CLI/CLI.hpp>

#include "app/GameVersion.h"

namespace Grimhalde {

// Splits at the first 'x' and needs a number on both sides: "1200x540" gives 1200 and 540, while
// "x540", "1200x" and "1200x5x4" fail. Width is read before height, so a false return can leave
// one or both already written; callers must not use them then.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
    const size_t cross = text.find('x');
    if (cross == std::string::npos || cross == 0 || cross + 1 >= text.size()) {
        return false;
    }
    const auto read = [](std::string_view digits, int& value) {
        const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // from_chars stops at the first character that is not part of the number, so the pointer
        // has to be at the end of the text for "540px" to be refused.
        return result.ec == std::errc{} && result.ptr == digits.data() + digits.size() &&
               value >= 16 && value <= 16384;
    };
    const std::string_view all(text);
    return read(all.substr(0, cross), width) && read(all.substr(cross + 1), height);
}

CommandLineResult ParseCommandLine(int argc, const char* const* argv, AppOptions& options) {
    CLI::App app{"Grimhalde, a first-person horror game."};
    app.add_flag("--headless", options.Headless, "Run without a window, a renderer or sound");
    app.add_option("--data-dir", options.DataDir,
                   "Folder for the game's own files (the save): a new or empty folder, or one the "
                   "game used before; default: the per-user folder");
    app.add_option("--script", options.ScriptFile,
                   "Run the commands of this file, one a line; '-' reads them from standard "
                   "input as they arrive")
        ->check([](const std::string& value) {
            // CLI11 takes an empty string from a check as valid and other text as the error. The
            // dash skips the file test because it names a stream, not a path.
            return value == kScriptFromStandardInput ? std::string() : CLI::ExistingFile(value);
        });
    // Held in a local because options.FixedDt must stay empty when the flag is absent; the same
    // goes for maxFrames and seed below.
    float fixedDt = 0.0f;
    auto* fixedOption =
        app.add_option("--fixed-dt", fixedDt,
                       "Step every frame by exactly this many seconds (of real time, paced)")
            ->check(CLI::PositiveNumber);
    app.add_flag("--no-pacing", options.NoPacing,
                 "With --fixed-dt, run the frames back to back as fast as the machine allows "
                 "(game time is the same; a frame waits for a web request in flight)")
        ->needs(fixedOption);
    long long maxFrames = 0;
    // Zero passes the check, so "--max-frames 0" sets the field to 0, which differs from the empty
    // field of a run without the flag.
    auto* framesOption = app.add_option("--max-frames", maxFrames,
                                        "Quit normally (quit save included) after N frames")
                             ->check(CLI::NonNegativeNumber);
    app.add_option("--log-file", options.LogFile,
                   "Write the log to this file instead of Logs/ in the data folder");
    app.add_option("--screenshot", options.ScreenshotFile,
                   "Save the last frame as a PNG when the game quits");
    app.add_option("--set", options.Overrides,
                   "Override a configuration asset's field when it loads: ASSET.FIELD=VALUE "
                   "(repeatable; VALUE is JSON, or a plain string)")
        ->each([](const std::string& value) {
            // The first dot must come before the first equals sign: "Lamp.Range=1.5" passes, while
            // "Lamp=1.5" fails because its only dot belongs to the value. The exception is a
            // ParseError, so it ends in the last handler below with status 2.
            if (value.find('=') == std::string::npos || value.find('.') == std::string::npos ||
                value.find('.') > value.find('=')) {
                throw CLI::ValidationError("--set",
                                           "expected ASSET.FIELD=VALUE, got '" + value + "'");
            }
        });
    app.add_flag("--fps", options.ShowFrameRate, "Show the frame-rate read-out during play");
    std::string windowSize;
    app.add_option("--window", windowSize,
                   "Window size in window units, WIDTHxHEIGHT (e.g. 1200x540, or 540x1200 "
                   "for portrait); the headless stand-in takes it too")
        ->check([](const std::string& value) {
            int width = 0, height = 0;
            return ParseWindowSize(value, width, height)
                       ? std::string()
                       : "expected WIDTHxHEIGHT, each 16 to 16384, got '" + value + "'";
        });
    std::string safeArea;
    app.add_option("--safe-area", safeArea,
                   "Keep the widgets this many pixels in from the left, top, right and bottom "
                   "edges, L,T,R,B (a phone's notch on the desktop; e.g. 100,0,0,0)")
        ->check([](const std::string& value) {
            Engine::SafeAreaInsets insets;
            return Engine::ParseSafeAreaInsets(value.c_str(), insets)
                       ? std::string()
                       : "expected L,T,R,B, each 0 to 16384 pixels, got '" + value + "'";
        });
    unsigned seed = 0;
    auto* seedOption = app.add_option("--seed", seed,
                                      "Seed the game's random draws with N, so that they repeat "
                                      "from run to run (with --fixed-dt the whole run does)")
                           ->check(CLI::NonNegativeNumber);
    app.add_flag("--keep-going", options.KeepGoing,
                 "A failed script command is only logged; the exit status stays 0 (else 3)");
    app.add_flag("--validate-assets", options.ValidateAssets,
                 "Check every scene, prefab and configuration asset, print the problems and quit");
    app.add_option("--assets", options.AssetsDir,
                   "Folder of the game's data, or its packed archive FILE.pak (default: "
                   "GRIMHALDE_ASSETS, else the build tree or the installed data beside the "
                   "executable)");
    app.add_flag("--fullscreen", options.Fullscreen,
                 "Start in fullscreen (F11 switches, and the game remembers that choice)");
    app.set_version_flag("--version", GameVersionLine(), "Print the name and version and quit");

    // Help and version requests are exceptions too and derive from ParseError, so their handlers
    // have to come first; otherwise they would be reported as errors with status 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        std::cout << app.help();
        return {false, 0};
    } catch (const CLI::CallForVersion& version) {
        std::cout << version.what() << '\n';
        return {false, 0};
    } catch (const CLI::ParseError& error) {
        std::cerr << "grimhalde: " << error.what() << "\nRun with --help for the flags.\n";
        return {false, 2};
    }
    // An option converts to true when it appeared on the command line, which tells a given value
    // from the local's starting zero.
    if (*fixedOption) {
        options.FixedDt = fixedDt;
    }
    if (*seedOption) {
        options.Seed = seed;
    }
    if (*framesOption) {
        options.MaxFrames = maxFrames;
    }
    if (!windowSize.empty()) {
        ParseWindowSize(windowSize, options.WindowWidth, options.WindowHeight);
    }
    if (!safeArea.empty()) {
        // The optional has to hold a value before the parser can write into it.
        options.SafeArea.emplace();
        Engine::ParseSafeAreaInsets(safeArea.c_str(), *options.SafeArea);
    }
    return {true, 0};
}

}  // namespace Grimhalde
