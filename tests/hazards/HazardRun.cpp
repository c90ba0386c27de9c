// g++ 12 reports a false -Wrestrict inside std::string concatenation at -O3 (its bug 105329).
#pragma GCC diagnostic ignored "-Wrestrict"

#include "tests/hazards/HazardRun.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <thread>

namespace Hazards {
namespace {

using Clock = std::chrono::steady_clock;

// What the parent remembers of a live child, keyed by its pid. `killed` stops a second kill and
// later tells a hang from a crash.
struct Running {
    long index;
    Clock::time_point started;
    bool killed = false;
};

void Note(RunTotals& totals, long index, const char* what) {
    // The length is tested before appending, so the last entry may run past 400 characters.
    if (totals.firstFailures.size() < 400) {
        totals.firstFailures += " " + std::to_string(index) + ":" + what;
    }
}

}  // namespace

RunTotals RunCases(const std::string& name, long count, uint64_t seed, int jobs,
                   double limitSeconds,
                   const std::function<CaseOutcome(std::mt19937_64&, long)>& body) {
    RunTotals totals;
    std::map<pid_t, Running> running;
    long next = 0;
    // Output still buffered at a fork would be copied into the child and printed again by its own
    // flush.
    std::fflush(nullptr);
    while (next < count || !running.empty()) {
        while (next < count && static_cast<int>(running.size()) < jobs) {
            const long index = next++;
            const pid_t child = ::fork();
            if (child == 0) {
                // The generator depends only on the seed's two halves and the index, not on `jobs`
                // or finishing order, so a failing case can be repeated. Seed 5 with index 7 gives
                // the words 5, 0, 7.
                std::seed_seq sequence{static_cast<uint32_t>(seed),
                                       static_cast<uint32_t>(seed >> 32),
                                       static_cast<uint32_t>(index)};
                std::mt19937_64 random(sequence);
                const CaseOutcome outcome = body(random, index);
                // _exit skips the stdio flush, the exit handlers and the static destructors
                // inherited from the parent, so output is flushed by hand.
                std::fflush(nullptr);
                ::_exit(static_cast<int>(outcome));
            }
            running[child] = {index, Clock::now()};
        }
        int status = 0;
        rusage usage{};
        // WNOHANG returns 0 while no child has ended, which leaves the parent free to check time
        // limits. wait4 also reports the resource usage of that one child.
        const pid_t done = ::wait4(-1, &status, WNOHANG, &usage);
        if (done <= 0) {
            for (auto& [pid, run] : running) {
                const double seconds =
                    std::chrono::duration<double>(Clock::now() - run.started).count();
                if (!run.killed && seconds > limitSeconds) {
                    ::kill(pid, SIGKILL);
                    // Only marked here: the child keeps its entry and its job slot until a later
                    // wait4 collects it.
                    run.killed = true;
                }
            }
            // Keeps the parent from spinning at full load while the children work.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            continue;
        }
        const Running run = running[done];
        running.erase(done);
        ++totals.cases;
        if (usage.ru_maxrss > totals.peakKiB) {
            totals.peakKiB = usage.ru_maxrss;
            totals.peakKiBCase = run.index;
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - run.started).count();
        // Killed cases are left out, as their time would only reflect the limit.
        if (!run.killed && seconds > totals.longestSeconds) {
            totals.longestSeconds = seconds;
            totals.longestCase = run.index;
        }
        // Tested before WIFSIGNALED, because SIGKILL is a signal too and a hang would otherwise
        // count as a crash.
        if (run.killed) {
            ++totals.hangs;
            Note(totals, run.index, "hang");
        } else if (WIFSIGNALED(status)) {
            ++totals.crashes;
            Note(totals, run.index, strsignal(WTERMSIG(status)));
        } else if (WEXITSTATUS(status) == static_cast<int>(CaseOutcome::LostFile)) {
            ++totals.lost;
            Note(totals, run.index, "lost");
        } else if (WEXITSTATUS(status) != 0) {
            // Any other nonzero status lands here: WrongResult is noted as "status 4".
            ++totals.wrong;
            Note(totals, run.index, ("status " + std::to_string(WEXITSTATUS(status))).c_str());
        }
    }
    (void)name;
    return totals;
}

void PrintTotals(const std::string& name, const RunTotals& totals) {
    std::printf(
        "%-11s cases %ld  crashes %ld  hangs %ld  lost %ld  wrong %ld  peak %.1f MiB (case "
        "%ld)  longest %.2f s (case %ld)%s%s\n",
        name.c_str(), totals.cases, totals.crashes, totals.hangs, totals.lost, totals.wrong,
        static_cast<double>(totals.peakKiB) / 1024.0, totals.peakKiBCase, totals.longestSeconds,
        totals.longestCase,
        totals.firstFailures.empty() ? "" : "  failing:", totals.firstFailures.c_str());
    std::fflush(stdout);
}

std::string MakeCaseFolder() {
    // mkdtemp writes the final name over the X's, so it needs a writable string of our own.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "grimhalde-hazard-XXXXXX").string();
    return ::mkdtemp(pattern.data());
}

void RemoveFolder(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

}  // namespace Hazards
