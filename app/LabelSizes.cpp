/*
 * Gathers font sizes and canvas settings from the JSON of scene files and of the prefabs they
 * name, then multiplies them out into pixel sizes for one screen. LabelPixelSizes works through a
 * queue of paths, and Walk adds what each document holds to one shared Found. The scales are
 * worked out only after the last file, because each scale is applied to the font sizes of all
 * files, not just those of the canvas's own.
 */
#include "app/LabelSizes.h"

#include <algorithm>
#include <deque>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/ui/Canvas.h"

namespace Grimhalde {

namespace {

// Canvases, Matches and MinimumSizes run in parallel: index i in all three is the same canvas, so
// they must be added to together.
struct Found {
    std::vector<float> FontSizes;
    std::vector<glm::vec2> Canvases;  // reference resolutions
    std::vector<float> Matches;
    std::vector<glm::vec2> MinimumSizes;
    std::vector<std::string> Prefabs;
};

// Goes down through arrays and objects and stops at plain values. A canvas is recorded and its
// members are still walked, so canvases and labels nested inside it are found too.
void Walk(const nlohmann::json& value, Found& found) {
    if (value.is_array()) {
        for (const nlohmann::json& item : value) {
            Walk(item, found);
        }
        return;
    }
    if (!value.is_object()) {
        return;
    }
    if (const auto type = value.find("type");
        type != value.end() && *type == "Canvas" && value.contains("fields")) {
        const nlohmann::json& fields = value["fields"];
        // These values stand when a field is absent or of the wrong kind. The kinds are checked
        // first because get<float> throws on a value that is not a number.
        glm::vec2 reference(1920.0f, 1080.0f);
        float match = 0.5f;
        if (const auto r = fields.find("_referenceResolution");
            r != fields.end() && r->is_array() && r->size() == 2 && (*r)[0].is_number() &&
            (*r)[1].is_number()) {
            reference = {(*r)[0].get<float>(), (*r)[1].get<float>()};
        }
        if (const auto m = fields.find("_matchWidthOrHeight");
            m != fields.end() && m->is_number()) {
            match = m->get<float>();
        }
        glm::vec2 minimum(0.0f);
        if (const auto m = fields.find("_minimumSize"); m != fields.end() && m->is_array() &&
                                                        m->size() == 2 && (*m)[0].is_number() &&
                                                        (*m)[1].is_number()) {
            minimum = {(*m)[0].get<float>(), (*m)[1].get<float>()};
        }
        found.Canvases.push_back(reference);
        found.Matches.push_back(match);
        found.MinimumSizes.push_back(minimum);
    }
    for (const auto& [key, item] : value.items()) {
        if (key == "_fontSize" && item.is_number()) {
            found.FontSizes.push_back(item.get<float>());
        } else if (key == "prefab" && item.is_string()) {
            found.Prefabs.push_back(item.get<std::string>());
        } else {
            Walk(item, found);
        }
    }
}

}  // namespace

std::vector<float> LabelPixelSizes(std::vector<std::shared_ptr<const Engine::AssetSource>> sources,
                                   const std::vector<std::string>& sceneFiles,
                                   glm::vec2 screenPixels) {
    const Engine::AssetDatabase assets(std::move(sources));
    Found found;
    // Scenes in their order (the menu's labels are wanted first), then the prefabs they place.
    std::deque<std::string> queue(sceneFiles.begin(), sceneFiles.end());
    std::set<std::string> seen;
    while (!queue.empty()) {
        const std::string path = queue.front();
        queue.pop_front();
        // A path is handled once, which also ends the loop when prefabs name each other in a
        // circle.
        if (!seen.insert(path).second) {
            continue;
        }
        Engine::Result<Engine::AssetStream> file = assets.Open(path);
        const Engine::Result<std::string> text =
            file.Ok() ? file.Value().ReadAll() : Engine::Result<std::string>(Engine::Failure{});
        if (!text.Ok()) {
            continue;
        }
        // With the last argument false, broken JSON gives a discarded value instead of an
        // exception.
        const nlohmann::json document = nlohmann::json::parse(text.Value(), nullptr, false);
        if (document.is_discarded()) {
            continue;
        }
        // Only the prefab names are per file; the sizes and canvases keep adding up.
        found.Prefabs.clear();
        Walk(document, found);
        queue.insert(queue.end(), found.Prefabs.begin(), found.Prefabs.end());
    }
    std::vector<float> scales;
    for (std::size_t i = 0; i < found.Canvases.size(); ++i) {
        const float scale = Engine::Canvas::ScaleFactorFor(found.Canvases[i], found.Matches[i],
                                                           screenPixels, found.MinimumSizes[i]);
        if (std::find(scales.begin(), scales.end(), scale) == scales.end()) {
            scales.push_back(scale);
        }
    }
    std::vector<float> sizes;
    for (const float size : found.FontSizes) {
        // Sizes 20 and 30 at scales 1 and 1.5 give 20, 30, 30, 45: repeats stay in, and without a
        // canvas the result is empty.
        for (const float scale : scales) {
            sizes.push_back(size * scale);
        }
    }
    return sizes;
}

}  // namespace Grimhalde
