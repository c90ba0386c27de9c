/*
 * Registers loaders that turn animation clip and animator controller files into assets. A clip is
 * read straight from its stream, while a controller is checked as text, parsed as JSON and then
 * built with a resolver that loads clips through the same database.
 */
#include "engine/animation/AnimationAssetLoaders.h"


#include <nlohmann/json.hpp>

#include "engine/animation/AnimationClipParser.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/JsonTextCheck.h"

namespace Engine {

void RegisterAnimationLoaders(AssetDatabase& database) {
    database.RegisterLoader(
        ".anim.json", [](AssetStream& file) -> Result<std::shared_ptr<Asset>> {
            return ReadAnimationClip(file);
        });
    // The controller loader keeps this pointer beyond this call, so the database must stay at the
    // same address while that loader can run.
    AssetDatabase* clips = &database;
    database.RegisterLoader(
        ".controller.json",
        [clips](AssetStream& file) -> Result<std::shared_ptr<Asset>> {
            const Result<std::string> text = file.ReadAll();
            if (!text.Ok()) {
                return Failure{text.Error()};
            }
            if (const std::optional<JsonTextProblem> problem = FindJsonTextProblem(text.Value())) {
                return Failure{file.Name() + ": not valid JSON (" + problem->message + ")"};
            }
            // With exceptions turned off by the last argument, a syntax error yields a discarded
            // value, tested next.
            const nlohmann::json json = nlohmann::json::parse(text.Value(), nullptr, false);
            if (json.is_discarded()) {
                return Failure{file.Name() + ": not valid JSON"};
            }
            // Calls Load while a controller is itself being loaded, so the database must allow
            // nested loads.
            const ClipResolver resolve =
                [clips](const std::string& path) -> Result<std::shared_ptr<AnimationClip>> {
                auto clip = clips->Load<AnimationClip>(path);
                if (clip == nullptr) {
                    return Failure{"clip '" + path + "': " + clips->FailureReason(path)};
                }
                return clip;
            };
            return ParseAnimatorController(json, file.Name(), resolve);
        });
}

}  // namespace Engine
