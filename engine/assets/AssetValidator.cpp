/*
 * Loads the configuration assets, scenes and prefabs found under the roots and gathers their
 * problems in one list. Configuration assets go straight through the database; scenes and prefabs
 * go through one inert SceneLoader, each into a World of its own. The caller's checks then look at
 * the built scene before its world is shut down, and their reports follow the loader's.
 */
#include "engine/assets/AssetValidator.h"

#include <set>

#include <spdlog/spdlog.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneLoader.h"

namespace Engine {
namespace {

// Paths are made relative to their root, so a file present under two roots gives one entry, and
// the set hands them out in sorted order. A root without the folder is skipped.
std::set<std::string> FilesUnder(const std::vector<std::filesystem::path>& roots,
                                 const std::string& folder) {
    std::set<std::string> files;
    for (const std::filesystem::path& root : roots) {
        std::error_code error;
        const std::filesystem::path top = root / folder;
        if (!std::filesystem::is_directory(top, error)) {
            continue;
        }
        // The error-code overloads end the walk of this root on a failure instead of throwing, and
        // the files found so far stay in the set.
        for (auto it = std::filesystem::recursive_directory_iterator(top, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            if (it->is_regular_file(error) && it->path().extension() == ".json") {
                files.insert(it->path().lexically_relative(root).generic_string());
            }
        }
    }
    return files;
}

void Append(std::vector<AssetProblem>& all, std::vector<AssetProblem> more) {
    all.insert(all.end(), std::make_move_iterator(more.begin()),
               std::make_move_iterator(more.end()));
}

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
        for (const std::string& path : FilesUnder(assets.Roots(), "config")) {
            // Load reports a file's problems only the first time, so an asset this database loaded
            // before the call adds nothing here.
            assets.Load(path, log);
        }
        Append(problems, log.Take());
    }
    SceneLoader loader(assets);
    loader.SetInert(true);
    // A world of its own for each file, emptied before the next: a file is checked alone, and
    // the objects of one never add to the memory another needs.
    for (const std::string& path : FilesUnder(assets.Roots(), "scenes")) {
        World world;
        std::vector<AssetProblem> found;
        const Scene& scene = loader.CreateScene(world, path, &found);
        Append(problems, std::move(found));
        // Has to come before Shutdown, as BuiltFile only refers to the scene, which belongs to
        // this world.
        RunChecks(checks, {path, true, scene}, problems);
        world.Shutdown();
    }
    for (const std::string& path : FilesUnder(assets.Roots(), "prefabs")) {
        World world;
        // A prefab is instanced into a scene made for the purpose, so the checks get a Scene here
        // as well; `isScene` is false to tell the two cases apart.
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

std::vector<AssetProblem> ValidateAll(const std::vector<std::filesystem::path>& roots) {
    AssetDatabase assets(roots);
    // No checks are passed, so only problems found while loading are returned.
    return ValidateAll(assets);
}

}  // namespace Engine
