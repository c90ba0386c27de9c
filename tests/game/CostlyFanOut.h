#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace GrimhaldeTest {

/// The worst file for a load's cost: prefabs/CostlyFan0.json .. CostlyFan<levels-1>.json under
/// `root`, each object carrying `components` and instancing the next level twice, all at
/// the same spot (co-located colliders are the broadphase's worst case), and
/// scenes/CostlyFan.json with one instance of the first: 2^levels - 1 objects.
inline void WriteCostlyFanOut(const std::filesystem::path& root, int levels,
                              const std::vector<std::string>& components) {
    std::filesystem::create_directories(root / "prefabs");
    std::filesystem::create_directories(root / "scenes");
    for (int level = 0; level < levels; ++level) {
        std::string text = "{\"name\": \"Fan\", \"components\": [";
        for (const std::string& component : components) {
            text.append(component == components.front() ? "" : ", ");
            text.append("{\"type\": \"").append(component).append("\"}");
        }
        text.append("]");
        if (level + 1 < levels) {
            const std::string next = "prefabs/CostlyFan" + std::to_string(level + 1) + ".json";
            text.append(", \"children\": [{\"prefab\": \"").append(next);
            text.append("\"}, {\"prefab\": \"").append(next).append("\"}]");
        }
        text.append("}");
        std::ofstream(root / ("prefabs/CostlyFan" + std::to_string(level) + ".json")) << text;
    }
    std::ofstream(root / "scenes/CostlyFan.json")
        << R"({"name": "CostlyFan", "objects": [{"prefab": "prefabs/CostlyFan0.json"}]})";
}

}  // namespace GrimhaldeTest
