#include "app/AppOptions.h"

#include <cmath>
#include <iostream>

#include <CLI/CLI.hpp>

namespace Grimhalde {

CommandLineResult ParseCommandLine(int argc, const char* const* argv, AppOptions& options) {
    CLI::App app{"Grimhalde, a first-person horror game."};
    app.add_flag("--headless", options.Headless, "Run without a window, a renderer or sound");
    app.add_option("--data-dir", options.DataDir,
                   "Folder for the game's own files (the save): a new or empty folder, or one the "
                   "game used before; default: the per-user folder");
    app.add_option("--script", options.ScriptFile, "Run the commands of this file, one a line")
        ->check(CLI::ExistingFile);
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
    auto* framesOption = app.add_option("--max-frames", maxFrames,
                                        "Quit normally (quit save included) after N frames")
                             ->check(CLI::NonNegativeNumber);
    app.add_option("--log-file", options.LogFile, "Also write the log to this file");
    app.add_option("--screenshot", options.ScreenshotFile,
                   "Save the last frame as a PNG when the game quits");
    app.add_option("--set", options.Overrides,
                   "Override a configuration asset's field when it loads: ASSET.FIELD=VALUE "
                   "(repeatable; VALUE is JSON, or a plain string)")
        ->each([](const std::string& value) {
            if (value.find('=') == std::string::npos || value.find('.') == std::string::npos ||
                value.find('.') > value.find('=')) {
                throw CLI::ValidationError("--set",
                                           "expected ASSET.FIELD=VALUE, got '" + value + "'");
            }
        });
    app.add_flag("--fps", options.ShowFrameRate, "Show the frame-rate read-out during play");
    app.add_flag("--validate-assets", options.ValidateAssets,
                 "Check every scene, prefab and configuration asset, print the problems and quit");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        std::cout << app.help();
        return {false, 0};
    } catch (const CLI::ParseError& error) {
        std::cerr << "grimhalde: " << error.what() << "\nRun with --help for the flags.\n";
        return {false, 2};
    }
    if (*fixedOption) {
        options.FixedDt = fixedDt;
    }
    if (*framesOption) {
        options.MaxFrames = maxFrames;
    }
    return {true, 0};
}

}  // namespace Grimhalde
