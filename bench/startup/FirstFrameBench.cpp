// Process start to the first frame in a window: the floor (a plain SDL + GLES 3 program that
// presents one cleared frame) and the game's first main-menu frame, timed alike by launching
// the process and waiting for its line. Run under Xvfb; pin it (taskset -c 0,1) to see a
// phone's two cores. The game's own split of its start-up is reported beside its time.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

extern char** environ;

namespace {

struct Launch {
    std::string Output;
    /// Monotonic time at which the awaited line was read, or the stamp the program printed.
    std::optional<std::chrono::steady_clock::time_point> Seen;
    bool Succeeded = false;
};

std::chrono::steady_clock::time_point FromNanoseconds(long long nanoseconds) {
    return std::chrono::steady_clock::time_point(std::chrono::nanoseconds(nanoseconds));
}

/// Runs `argv` with its output piped; `awaited` is the text of the line to time (empty: the
/// program prints its own stamp as a line of digits).
Launch Run(std::vector<std::string> argv, const std::string& awaited) {
    Launch launch;
    int out[2];
    if (pipe(out) != 0) {
        return launch;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> args;
    for (std::string& arg : argv) {
        args.push_back(arg.data());
    }
    args.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return launch;
    }
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(out[0], buffer, sizeof(buffer))) > 0) {
        const std::size_t before = launch.Output.size();
        launch.Output.append(buffer, static_cast<std::size_t>(got));
        if (!awaited.empty() && !launch.Seen &&
            launch.Output.find(awaited, before > awaited.size() ? before - awaited.size() : 0) !=
                std::string::npos) {
            launch.Seen = std::chrono::steady_clock::now();
        }
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    launch.Succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (awaited.empty()) {
        for (std::size_t start = 0; start < launch.Output.size();) {
            const std::size_t end = launch.Output.find('\n', start);
            const std::string line = launch.Output.substr(start, end - start);
            if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) {
                launch.Seen = FromNanoseconds(std::atoll(line.c_str()));
            }
            start = end == std::string::npos ? launch.Output.size() : end + 1;
        }
    }
    return launch;
}

/// The figure after `key` in the game's start-up split line, in milliseconds.
double SplitFigure(const std::string& output, const std::string& key) {
    const std::size_t line = output.find("start-up split:");
    if (line == std::string::npos) {
        return 0.0;
    }
    const std::size_t at = output.find(key + " ", line);
    return at == std::string::npos ? 0.0 : std::atof(output.c_str() + at + key.size() + 1);
}

void BM_FloorFirstPresent(benchmark::State& state) {
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const Launch launch = Run({GRIMHALDE_FLOOR_PROGRAM}, "");
        if (!launch.Succeeded || !launch.Seen) {
            state.SkipWithError("the floor program could not present a frame (no display?)");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(*launch.Seen - start).count());
    }
}
BENCHMARK(BM_FloorFirstPresent)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

void BM_GameFirstMenuFrame(benchmark::State& state) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() /
                                       ("grimhalde-first-frame-" + std::to_string(getpid()));
    const std::vector<std::string> keys = {"window", "renderer", "programs", "rest"};
    std::vector<double> sums(keys.size(), 0.0);
    int runs = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(data);
        const auto start = std::chrono::steady_clock::now();
        const Launch launch =
            Run({GRIMHALDE_GAME_PROGRAM, "--max-frames", "4", "--data-dir", data.string(), "--set",
                 "ConnectivityCheckConfig._address=http://127.0.0.1:9/"},
                "main menu's first frame");
        if (!launch.Seen) {
            state.SkipWithError("the game showed no main menu (no display?)");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(*launch.Seen - start).count());
        for (std::size_t i = 0; i < keys.size(); ++i) {
            sums[i] += SplitFigure(launch.Output, keys[i]);
        }
        ++runs;
    }
    std::filesystem::remove_all(data);
    for (std::size_t i = 0; runs > 0 && i < keys.size(); ++i) {
        state.counters[keys[i] + "_ms"] = sums[i] / runs;
    }
}
BENCHMARK(BM_GameFirstMenuFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
