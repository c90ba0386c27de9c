// Reading the game's whole asset tree through the asset streams, from the loose folders and from
// the packed archive the install carries, and opening the archive itself (its directory checked
// against every entry's header).
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/assets/ArchiveAssetSource.h"
#include "engine/assets/AssetDatabase.h"

namespace {

Engine::AssetDatabase Folders() {
    return Engine::AssetDatabase(std::vector<std::filesystem::path>{
        std::filesystem::path(GRIMHALDE_SOURCE_DIR) / "assets", GRIMHALDE_ASSETS_DIR});
}

Engine::AssetDatabase Archive() {
    auto archive = Engine::ArchiveAssetSource::OpenFile(GRIMHALDE_PAK);
    if (!archive.Ok()) {
        return Engine::AssetDatabase(std::vector<std::filesystem::path>{});
    }
    return Engine::AssetDatabase(
        std::vector<std::shared_ptr<const Engine::AssetSource>>{archive.Value()});
}

void ReadEverything(benchmark::State& state, const Engine::AssetDatabase& assets) {
    const std::vector<std::string> files = assets.ListFiles("");
    if (files.empty()) {
        state.SkipWithError("no assets (build the grimhalde_pak target)");
        return;
    }
    size_t bytes = 0;
    for (auto _ : state) {
        for (const std::string& path : files) {
            auto stream = assets.Open(path);
            auto text = stream.Ok() ? stream.Value().ReadAll()
                                    : Engine::Result<std::string>(Engine::Failure{});
            bytes += text.Ok() ? text.Value().size() : 0;
            benchmark::DoNotOptimize(text);
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    state.counters["files"] = static_cast<double>(files.size());
}

void BM_ReadEveryAssetFromTheFolders(benchmark::State& state) {
    ReadEverything(state, Folders());
}
BENCHMARK(BM_ReadEveryAssetFromTheFolders)->Unit(benchmark::kMillisecond);

void BM_ReadEveryAssetFromTheArchive(benchmark::State& state) {
    // Opened once, as a run does: a stored entry's checksum is read through on its first opening.
    ReadEverything(state, Archive());
}
BENCHMARK(BM_ReadEveryAssetFromTheArchive)->Unit(benchmark::kMillisecond);

void BM_OpenTheArchive(benchmark::State& state) {
    for (auto _ : state) {
        auto archive = Engine::ArchiveAssetSource::OpenFile(GRIMHALDE_PAK);
        if (!archive.Ok()) {
            state.SkipWithError(archive.Error().c_str());
            return;
        }
        benchmark::DoNotOptimize(archive);
    }
}
BENCHMARK(BM_OpenTheArchive)->Unit(benchmark::kMicrosecond);

}  // namespace
