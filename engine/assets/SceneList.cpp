/*
 * Pairs each file's stem with a builder that carries its own copy of the loader's settings, so the
 * local loader may go and no file is read yet.
 */
#include "engine/assets/SceneList.h"

#include <filesystem>

#include "engine/assets/SceneLoader.h"

namespace Engine {

std::vector<SceneEntry> MakeSceneList(AssetDatabase& assets,
                                      const std::vector<std::string>& sceneFiles) {
    const SceneLoader loader(assets);
    std::vector<SceneEntry> list;
    list.reserve(sceneFiles.size());
    for (const std::string& file : sceneFiles) {
        list.push_back({std::filesystem::path(file).stem().string(), loader.MakeBuilder(file)});
    }
    return list;
}

}  // namespace Engine
