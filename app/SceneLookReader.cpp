/*
 * Gathers the fog mode and the light counts of a scene from the raw JSON of its file and of the
 * prefab files it names. ReadSceneLook keeps a queue of files that starts with the scene. Collect
 * walks each parsed document, adds to one shared look and pushes the prefab names it meets onto
 * that same queue, until no new path turns up.
 */
#include "app/SceneLookReader.h"

#include <deque>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/JsonTextCheck.h"

namespace Grimhalde {

namespace {

void Collect(const nlohmann::json& value, Engine::SceneLook& look,
             std::deque<std::string>& prefabs) {
    if (value.is_array()) {
        for (const nlohmann::json& item : value) {
            Collect(item, look, prefabs);
        }
        return;
    }
    if (!value.is_object()) {
        return;
    }
    const auto type = value.find("type");
    const auto fields = value.find("fields");
    // The is_object() test must come before value(), which throws on any other JSON type.
    if (type != value.end() && fields != value.end() && fields->is_object()) {
        const nlohmann::json kind = fields->value("_type", nlohmann::json());
        if (*type == "Light" && kind == "Spot") {
            ++look.SpotLights;
        } else if (*type == "Light" && kind == "Point") {
            ++look.PointLights;
        } else if (*type == "RenderSettings") {
            // An absent or unknown mode gives None. A later RenderSettings overwrites an earlier
            // one, whereas the light counts add up.
            const nlohmann::json fog = fields->value("_fogMode", nlohmann::json());
            look.Fog = fog == "Exponential" ? Engine::FogMode::Exponential
                       : fog == "Linear"    ? Engine::FogMode::Linear
                                            : Engine::FogMode::None;
        }
    }
    for (const auto& [key, item] : value.items()) {
        if (key == "prefab" && item.is_string()) {
            prefabs.push_back(item.get<std::string>());
        } else {
            Collect(item, look, prefabs);
        }
    }
}

}  // namespace

Engine::SceneLook ReadSceneLook(const Engine::AssetDatabase& assets, const std::string& sceneFile) {
    Engine::SceneLook look;
    std::deque<std::string> files{sceneFile};
    std::set<std::string> seen;
    while (!files.empty()) {
        const std::string path = Engine::AssetDatabase::NormalizePath(files.front());
        files.pop_front();
        // The set keeps prefabs that name each other from looping forever, and a prefab placed
        // several times adds its lights once.
        if (path.empty() || !seen.insert(path).second) {
            continue;
        }
        Engine::Result<Engine::AssetStream> file = assets.Open(path);
        const Engine::Result<std::string> text =
            file.Ok() ? file.Value().ReadAll() : Engine::Result<std::string>(Engine::Failure{});
        // A file nested too deep for the recursion below is left to the scene's load, which
        // refuses it with its reason.
        if (!text.Ok() || Engine::FindJsonTextProblem(text.Value())) {
            continue;
        }
        // With exceptions turned off, malformed text comes back as a discarded value.
        const nlohmann::json document = nlohmann::json::parse(text.Value(), nullptr, false);
        if (!document.is_discarded()) {
            Collect(document, look, files);
        }
    }
    return look;
}

}  // namespace Grimhalde
