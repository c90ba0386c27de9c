// grimhalde_luma FILE.png...: one line per screenshot with its mean luma, the centre third's
// mean luma and the share of dark pixels; exit status 1 if a file could not be read.

#include <cstdio>
#include <string>

#include <fmt/format.h>

#include "tools/luma/LumaStats.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: grimhalde_luma FILE.png...\n", stderr);
        return 2;
    }
    int status = 0;
    fmt::print("{:<40} {:>6} {:>7} {:>6}\n", "screenshot", "mean", "centre", "<16");
    for (int i = 1; i < argc; ++i) {
        const Engine::Result<GrimhaldeTools::LumaStats> measured =
            GrimhaldeTools::MeasurePng(argv[i]);
        if (!measured.Ok()) {
            fmt::print(stderr, "{}\n", measured.Error());
            status = 1;
            continue;
        }
        const GrimhaldeTools::LumaStats& stats = measured.Value();
        std::string name = argv[i];
        if (const auto slash = name.find_last_of('/'); slash != std::string::npos) {
            name = name.substr(slash + 1);
        }
        fmt::print("{:<40} {:>6.1f} {:>7.1f} {:>5.0f}%\n", name, stats.Mean, stats.CentreMean,
                   stats.DarkShare * 100.0);
    }
    return status;
}
