// One save of the progress record as the game does it: serialise, write a temporary file, flush
// it to the disk, rename it over save.json. The folder is next to the build (a real disk, not a
// memory file system), unless GRIMHALDE_BENCH_DIR names another.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/flow/JsonDataService.h"
#include "game/flow/SavableData.h"

namespace {

std::string BenchFolder() {
    const char* chosen = std::getenv("GRIMHALDE_BENCH_DIR");
    const std::filesystem::path folder =
        chosen != nullptr
            ? std::filesystem::path(chosen)
            : std::filesystem::path(GRIMHALDE_ASSETS_DIR).parent_path() / "bench-saves";
    std::filesystem::create_directories(folder);
    return folder.string();
}

void BM_SaveProgress(benchmark::State& state) {
    const std::string path = BenchFolder() + "/save.json";
    JsonDataService service;
    ProjectGrimhalde::SavableData data;
    data.HasProgress = true;
    data.CurrentPlayerScene = "Cellar";
    data.PuzzlePiece5State = "InInventory";
    int counter = 0;
    for (auto _ : state) {
        data.JewerlyBoxPositionIndex = counter++ % 3;
        if (!service.Write(data, path)) {
            state.SkipWithError("the save failed");
            break;
        }
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_SaveProgress)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_SerializeProgress(benchmark::State& state) {
    const ProjectGrimhalde::SavableData data;
    for (auto _ : state) {
        benchmark::DoNotOptimize(JsonRecord<ProjectGrimhalde::SavableData>::Write(data));
    }
}
BENCHMARK(BM_SerializeProgress)->Unit(benchmark::kMicrosecond);

void BM_LoadProgress(benchmark::State& state) {
    const std::string path = BenchFolder() + "/load.json";
    JsonDataService service;
    service.Write(ProjectGrimhalde::SavableData{}, path);
    for (auto _ : state) {
        benchmark::DoNotOptimize(service.Read<ProjectGrimhalde::SavableData>(path));
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadProgress)->Unit(benchmark::kMicrosecond);

}  // namespace
