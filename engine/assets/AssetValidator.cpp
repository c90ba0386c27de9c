/*
 * Checks the asset tree by loading it: configuration files first, then each scene, then each
 * prefab, gathering the problems into one list in that order. One database and one loader serve
 * the whole run, while every scene or prefab gets a world of its own. The caller's checks run on
 * each built scene after its loading problems are added.
 */
#include "engine/assets/AssetValidator.h"

#include <vector>

#include <spdlog/spdlog.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneLoader.h"

namespace Engine {
namespace {

std::vector<std::string> FilesUnder(const AssetDatabase& assets, const std::string& folder) {
    std::vector<std::string> files = assets.ListFiles(folder);
    std::erase_if(files, [](const std::string& path) { return !path.ends_with(".json"); });
    return files;
}

void Append(std::vector<AssetProblem>& all, std::vector<AssetProblem> more) {
    all.insert(all.end(), std::make_move_iterator(more.begin()),
               std::make_move_iterator(more.end()));
}

// All checks for one file share a log, so their problems keep the order of the checks.
void RunChecks(const std::vector<AssetCheck>& checks, const BuiltFile& file,
               std::vector<AssetProblem>& problems) {
    ProblemLog log;
    for (const AssetCheck& check : checks) {
        check(file, log);
    }
    Append(problems, log.Take());
}

}  // namespace

std::vector<AssetProblem> ValidateAll(AssetDatabase& assets,
                                      const std::vector<AssetCheck>& checks) {
    std::vector<AssetProblem> problems;
    {
        ProblemLog log;
        for (const std::string& path : FilesUnder(assets, "config")) {
            // The asset itself is not needed here, only what loading it writes to the log.
            assets.Load(path, log);
        }
        Append(problems, log.Take());
    }
    SceneLoader loader(assets);
    loader.SetInert(true);
    // A world of its own for each file, emptied before the next: a file is checked alone, and
    // the objects of one never add to the memory another needs.
    for (const std::string& path : FilesUnder(assets, "scenes")) {
        World world;
        std::vector<AssetProblem> found;
        const Scene& scene = loader.CreateScene(world, path, &found);
        Append(problems, std::move(found));
        // The checks get a reference to the scene, so they run before the world is shut down. The
        // flag is true for scene files and false for prefabs.
        RunChecks(checks, {path, true, scene}, problems);
        world.Shutdown();
    }
    for (const std::string& path : FilesUnder(assets, "prefabs")) {
        World world;
        // A prefab needs a scene to stand in, so an empty one is made and the prefab is placed in
        // it by the callback. Problems do not change the callback's result.
        const Scene& scene = world.CreateScene("PrefabCheck", -1, [&](World& w, Scene&) {
            std::vector<AssetProblem> found;
            loader.InstantiatePrefab(w, path, nullptr, &found);
            Append(problems, std::move(found));
            return true;
        });
        RunChecks(checks, {path, false, scene}, problems);
        world.Shutdown();
    }
    spdlog::info("asset validation: {} problem(s)", problems.size());
    return problems;
}

// Uses a database made for this call alone; the problems are returned by value and outlive it.
std::vector<AssetProblem> ValidateAll(const std::vector<std::filesystem::path>& roots) {
    AssetDatabase assets(roots);
    return ValidateAll(assets);
}

}  // namespace Engine
