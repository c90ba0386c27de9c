#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>

namespace Hazards {

/// What one case did, as its child process reports it through the exit status.
enum class CaseOutcome { Fine = 0, LostFile = 3, WrongResult = 4 };

/// Totals of a run of cases, each in a child process of its own.
struct RunTotals {
    long cases = 0;
    long crashes = 0;           // the child died by a signal (other than the hang kill)
    long hangs = 0;             // the child ran past the time limit and was killed
    long lost = 0;              // a damaged file was neither kept nor left in place
    long wrong = 0;             // another broken promise of the case (see each generator)
    long peakKiB = 0;           // the largest resident set of any child
    long peakKiBCase = -1;      // which case that was
    double longestSeconds = 0;  // the longest case that ended by itself
    long longestCase = -1;
    std::string firstFailures;  // the first few failing cases, for reproduction
};

/// Runs `count` cases: case i gets a generator seeded from (seed, i) and runs `body` in a
/// forked child, which returns a CaseOutcome. A child that runs longer than `limitSeconds`
/// is killed and counts as a hang. `jobs` children run at once.
RunTotals RunCases(const std::string& name, long count, uint64_t seed, int jobs,
                   double limitSeconds,
                   const std::function<CaseOutcome(std::mt19937_64&, long)>& body);

/// One summary line: name, cases, crashes, hangs, lost, wrong, peak memory, longest case.
void PrintTotals(const std::string& name, const RunTotals& totals);

/// A fresh temporary folder for one case (inside the child), removed by the child at its end.
std::string MakeCaseFolder();
void RemoveFolder(const std::string& path);

}  // namespace Hazards
