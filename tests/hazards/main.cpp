// g++ 12 reports a false -Wrestrict inside std::string concatenation at -O3 (its bug 105329).
#pragma GCC diagnostic ignored "-Wrestrict"

// Seeded, bounded hazard runs: kills during saves, fuzzed saves, saves that must fail,
// mutated scenes and prefabs (fanning out into costly components too), a damaged connectivity
// configuration, mutated and oversized toolkit saves, and our JSON conformance cases fed as
// each kind of file. Each case runs in a child process; crashes, hangs (over the time limit),
// damaged files lost, the peak memory and the longest case are counted.
//
//     grimhalde_hazards [all|kills|saves|savefail|scenes|configs|toolkit|game|conformance]
//                       [--cases N] [--seed S] [--jobs J]
//
// "conformance" runs every case of the set once as each kind of file (--cases is ignored) and
// prints a line per kind.
//
// A failing run exits with status 1 and names the first failing cases; rerunning with the same
// seed repeats them.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>

#include "engine/services/WebRequest.h"
#include "tests/hazards/GameRunHazards.h"
#include "tests/hazards/HazardRun.h"
#include "tests/hazards/SaveHazards.h"
#include "tests/hazards/SceneHazards.h"
#include "tests/hazards/ToolkitHazards.h"

int main(int argc, char** argv) {
    CLI::App app{"Hazard runs against the game's files."};
    std::string which = "all";
    long cases = 25;
    uint64_t seed = 1;
    int jobs = 2;
    double limit = 20.0;
    app.add_option("which", which,
                   "all, kills, saves, savefail, scenes, configs, toolkit, or game (the "
                   "executable on damaged saves; slower, not part of all), or conformance (the "
                   "JSON conformance cases as each kind of file; not part of all)")
        ->check(CLI::IsMember({"all", "kills", "saves", "savefail", "scenes", "configs", "toolkit",
                               "game", "conformance"}));
    app.add_option("--cases", cases, "Cases of each kind")->check(CLI::PositiveNumber);
    app.add_option("--seed", seed, "Seed of the run");
    app.add_option("--jobs", jobs, "Cases at once")->check(CLI::Range(1, 64));
    app.add_option("--limit", limit, "Seconds before a case counts as a hang");
    CLI11_PARSE(app, argc, argv);
    // The cases' problems are expected and logged by the thousand; the totals are the finding.
    spdlog::set_level(spdlog::level::off);
    // Whatever a damaged scene or configuration file asks for, no case reaches outside.
    Engine::WebRequest::KeepToThisMachine(true);

    bool failed = false;
    const auto run = [&](const std::string& name, const auto& body) {
        if (which != name && (which != "all" || name == "game" || name == "conformance")) {
            return;
        }
        const Hazards::RunTotals totals = Hazards::RunCases(name, cases, seed, jobs, limit, body);
        Hazards::PrintTotals(name, totals);
        failed = failed || totals.crashes + totals.hangs + totals.lost + totals.wrong > 0;
    };
    run("kills", Hazards::KillDuringSaves);
    run("saves", Hazards::FuzzedSave);
    run("savefail", Hazards::FailingSave);
    const std::vector<std::string> files = Hazards::GameSceneAndPrefabFiles();
    run("scenes", [&](std::mt19937_64& random, long index) {
        return Hazards::MutatedScene(random, index, files);
    });
    run("configs", Hazards::MutatedConfig);
    run("toolkit", Hazards::MutatedToolkitSave);
    run("game", Hazards::GameOnFuzzedSave);
    if (which == "conformance") {
        const std::vector<Hazards::JsonCase>& json = Hazards::JsonConformanceCases();
        for (const std::string& kind : Hazards::ConformanceFileKinds()) {
            const Hazards::RunTotals totals = Hazards::RunCases(
                kind, static_cast<long>(json.size()), seed, jobs, limit,
                [&](std::mt19937_64&, long index) {
                    return Hazards::ConformanceCaseAsFile(json[static_cast<size_t>(index)], kind);
                });
            Hazards::PrintTotals("json " + kind, totals);
            failed = failed || totals.crashes + totals.hangs + totals.lost + totals.wrong > 0;
        }
    }
    return failed ? 1 : 0;
}
