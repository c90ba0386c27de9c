// The label sizes the glyph sheets are packed for ahead: the game's own scenes, and a small
// scene whose prefab holds the label while the scene holds the canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "app/LabelSizes.h"
#include "engine/assets/FolderAssetSource.h"

namespace {

using Grimhalde::LabelPixelSizes;

// Label sizes are products of float factors such as a font size and a canvas scale, so they are
// matched within a hundredth instead of exactly.
bool Has(const std::vector<float>& sizes, float size) {
    return std::any_of(sizes.begin(), sizes.end(),
                       [size](float s) { return std::abs(s - size) < 0.01f; });
}

// Writes a small asset tree, asks for the sizes at 1280x720 and expects the good labels in the
// order they are met, with the unusable files contributing nothing.
TEST(LabelSizes, EveryLabelOfAScenesPrefabsAtEveryCanvasScaleInTheOrderFound) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    const std::filesystem::path root = std::filesystem::temp_directory_path() /
                                       ("grimhalde-label-sizes-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "scenes");
    std::filesystem::create_directories(root / "prefabs");
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before LabelPixelSizes reads it.
    std::ofstream(root / "scenes/Menu.json") << R"({"name": "Menu", "objects": [
        {"name": "Canvas", "components": [{"type": "Canvas", "fields": {
            "_referenceResolution": [1920, 1080], "_matchWidthOrHeight": 0.5}}],
         "children": [{"name": "Title", "components": [{"type": "TextLabel",
            "fields": {"_fontSize": 90}}]}]},
        {"prefab": "prefabs/Hud.json"}, {"prefab": "prefabs/Missing.json"}]})";
    // This prefab has no canvas of its own, so its label can only be scaled by the one in the
    // scene that places it.
    std::ofstream(root / "prefabs/Hud.json") << R"({"name": "Hud", "children": [
        {"name": "Line", "components": [{"type": "TextLabel", "fields": {"_fontSize": 30}}]},
        {"prefab": "prefabs/Broken.json"}]})";
    // Unparsable on purpose. Like the absent Missing.json and Nowhere.json, it must not cost the
    // sizes found elsewhere.
    std::ofstream(root / "prefabs/Broken.json") << "{ not json";
    const std::vector<float> sizes =
        LabelPixelSizes({std::make_shared<Engine::FolderAssetSource>(root)},
                        {"scenes/Menu.json", "scenes/Nowhere.json"}, {1280.0f, 720.0f});
    // Removed before the checks, because a failed ASSERT returns from the test at once and would
    // leave the folder behind.
    std::filesystem::remove_all(root);
    // 1280x720 against 1920x1080 is two thirds either way.
    ASSERT_EQ(sizes.size(), 2u);
    // The scene's own label comes first: 90 * 2/3 = 60.
    EXPECT_NEAR(sizes[0], 60.0f, 0.01f);
    // The prefab's label follows: 30 * 2/3 = 20.
    EXPECT_NEAR(sizes[1], 20.0f, 0.01f);
}

TEST(LabelSizes, TheGamesScenesAndPrefabsGiveTheirSizes) {
    const std::vector<float> sizes =
        LabelPixelSizes({std::make_shared<Engine::FolderAssetSource>(
                            std::filesystem::path(GRIMHALDE_SOURCE_DIR) / "assets")},
                        {"scenes/Initialization.json", "scenes/MainMenu.json",
                         "scenes/Mansion.json", "scenes/Death.json"},
                        {1920.0f, 1080.0f});
    ASSERT_FALSE(sizes.empty());
    EXPECT_TRUE(Has(sizes, 140.0f)) << "the largest label at the reference resolution";
    EXPECT_TRUE(Has(sizes, 40.0f));
}

}  // namespace
