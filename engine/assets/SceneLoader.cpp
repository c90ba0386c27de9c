/*
 * Builds world objects from scene files and prefabs by handing parsed documents to SceneBuild and
 * collecting everything that goes wrong in a ProblemLog. Build, CreateScene and the closures from
 * MakeBuilder all end in BuildFile, where an empty problem list means success. InstantiatePrefab
 * takes its own path, because it has to choose a scene and open a construction batch itself.
 */
#include "engine/assets/SceneLoader.h"

#include <atomic>
#include <filesystem>

#include <fmt/format.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneBuild.h"

namespace Engine {
namespace {

// Takes the loader's settings as plain arguments, so a builder made earlier can run without the
// loader object.
std::vector<AssetProblem> BuildFile(AssetDatabase& assets, bool inert, size_t objectLimit,
                                    size_t costlyLimit, World& world, Scene& scene,
                                    std::string_view scenePath) {
    ProblemLog problems;
    const std::string path = AssetDatabase::NormalizePath(scenePath);
    std::shared_ptr<const SceneDocument> document;
    if (!path.empty()) {
        document = assets.ReadDocument(path, problems, false);
    }
    if (document == nullptr) {
        // Only a path that normalises to nothing, or that the database does not contain, is
        // reported as missing; for a file that is there, the log keeps whatever ReadDocument put
        // in it.
        if (path.empty() || !assets.Contains(path)) {
            problems.Report({std::string(scenePath),
                             0,
                             0,
                             {},
                             {},
                             "missing scene file (not found under any assets root)"});
        }
        return problems.Take();
    }
    SceneBuild build(assets, world, problems, "~", objectLimit, costlyLimit);
    build.BuildScene(*document, path, scene);
    // Roots must be switched off before the caller's construction batch ends, since components
    // awaken then. This covers every root of the scene, not just those built here.
    if (inert) {
        for (GameObject* root : scene.RootObjects()) {
            root->SetActive(false);
        }
    }
    return problems.Take();
}

}  // namespace

SceneLoader::SceneLoader(AssetDatabase& assets) : _assets(assets) {}

std::vector<AssetProblem> SceneLoader::Build(World& world, Scene& scene,
                                             std::string_view scenePath) {
    return BuildFile(_assets, _inert, _objectLimit, _costlyComponentLimit, world, scene, scenePath);
}

// The settings are copied now, so later calls to SetInert or the limit setters do not change a
// builder already made. Only the database is held by pointer.
SceneBuilder SceneLoader::MakeBuilder(std::string scenePath) const {
    AssetDatabase* assets = &_assets;
    const bool inert = _inert;
    const size_t limit = _objectLimit;
    const size_t costlyLimit = _costlyComponentLimit;
    return [assets, inert, limit, costlyLimit, scenePath = std::move(scenePath)](World& world,
                                                                                 Scene& scene) {
        return BuildFile(*assets, inert, limit, costlyLimit, world, scene, scenePath).empty();
    };
}

Scene& SceneLoader::CreateScene(World& world, std::string_view scenePath,
                                std::vector<AssetProblem>* problems) {
    const std::string name = std::filesystem::path(std::string(scenePath)).stem().string();
    std::vector<AssetProblem> found;
    // The lambda writes to locals by reference, so it is only valid during this call. The scene is
    // returned even when problems were found.
    Scene& scene = world.CreateScene(name, -1, [&](World& w, Scene& s) {
        found = Build(w, s, scenePath);
        return found.empty();
    });
    if (problems != nullptr) {
        *problems = std::move(found);
    }
    return scene;
}

GameObject* SceneLoader::InstantiatePrefab(World& world, std::string_view prefabPath,
                                           Transform* parent, std::vector<AssetProblem>* problems) {
    // Ids inside run-time instances must not meet those of earlier instances in dumps.
    static std::atomic<int> instances = 0;
    ProblemLog log;
    GameObject* root = nullptr;
    {
        // The inner block ends the batch before the root is returned, so the inert switch has to
        // happen inside it.
        World::ConstructionBatch batch(world);
        Scene* scene =
            parent != nullptr ? &parent->GetGameObject().GetScene() : world.ActiveScene();
        if (scene == nullptr) {
            log.Report({std::string(prefabPath),
                        0,
                        0,
                        {},
                        {},
                        "there is no open scene to place the prefab in"});
        } else {
            // The counter is shared by all loaders: the first instance gets the prefix "~r1-", the
            // next "~r2-", and a failed build still uses up its number.
            SceneBuild build(_assets, world, log, fmt::format("~r{}-", ++instances), _objectLimit,
                             _costlyComponentLimit);
            root = build.BuildPrefab(std::string(prefabPath), parent, *scene);
            if (root != nullptr && _inert) {
                root->SetActive(false);
            }
        }
    }
    if (problems != nullptr) {
        *problems = log.Take();
    }
    return root;
}

}  // namespace Engine
