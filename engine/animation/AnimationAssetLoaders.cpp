#include "engine/animation/AnimationAssetLoaders.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/animation/AnimationClipParser.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/JsonTextCheck.h"

namespace Engine {

void RegisterAnimationLoaders(AssetDatabase& database) {
    database.RegisterLoader(
        ".anim.json", [](const std::filesystem::path& file) -> Result<std::shared_ptr<Asset>> {
            return LoadAnimationClipFile(file.string());
        });
    AssetDatabase* clips = &database;
    database.RegisterLoader(
        ".controller.json",
        [clips](const std::filesystem::path& file) -> Result<std::shared_ptr<Asset>> {
            std::ifstream stream(file);
            if (!stream) {
                return Failure{file.string() + ": cannot open the controller file"};
            }
            std::stringstream text;
            text << stream.rdbuf();
            if (const std::optional<JsonTextProblem> problem = FindJsonTextProblem(text.str())) {
                return Failure{file.string() + ": not valid JSON (" + problem->message + ")"};
            }
            const nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
            if (json.is_discarded()) {
                return Failure{file.string() + ": not valid JSON"};
            }
            const ClipResolver resolve =
                [clips](const std::string& path) -> Result<std::shared_ptr<AnimationClip>> {
                auto clip = clips->Load<AnimationClip>(path);
                if (clip == nullptr) {
                    return Failure{"clip '" + path + "': " + clips->FailureReason(path)};
                }
                return clip;
            };
            return ParseAnimatorController(json, file.string(), resolve);
        });
}

}  // namespace Engine
