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
        ".anim.json",
        [](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<Asset> {
            AnimationClipResult result = LoadAnimationClipFile(file.string());
            if (!result) {
                error = result.Error;
                return nullptr;
            }
            return result.Value;
        });
    AssetDatabase* clips = &database;
    database.RegisterLoader(
        ".controller.json",
        [clips](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<Asset> {
            std::ifstream stream(file);
            if (!stream) {
                error = file.string() + ": cannot open the controller file";
                return nullptr;
            }
            std::stringstream text;
            text << stream.rdbuf();
            if (const std::optional<JsonTextProblem> problem = FindJsonTextProblem(text.str())) {
                error = file.string() + ": not valid JSON (" + problem->message + ")";
                return nullptr;
            }
            const nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
            if (json.is_discarded()) {
                error = file.string() + ": not valid JSON";
                return nullptr;
            }
            const ClipResolver resolve = [clips](const std::string& path, std::string& why) {
                auto clip = clips->Load<AnimationClip>(path);
                if (clip == nullptr) {
                    why = "clip '" + path + "': " + clips->FailureReason(path);
                }
                return clip;
            };
            AnimatorControllerResult result = ParseAnimatorController(json, file.string(), resolve);
            if (!result) {
                error = result.Error;
                return nullptr;
            }
            return result.Value;
        });
}

}  // namespace Engine
