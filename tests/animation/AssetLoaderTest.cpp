/*
 * Checks that animation clips and controllers load through the asset database, using small JSON
 * files written to a temporary directory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/animation/AnimationAssetLoaders.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/AssetDatabase.h"

namespace Engine {
namespace {

TEST(AnimationAssetLoaderTest, ClipsAndControllersLoadOnceThroughTheDatabase) {
    // The directory name is fixed, so files left by an aborted run are simply overwritten: the
    // streams below truncate them.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / "grimhalde_animation_assets";
    std::filesystem::create_directories(root / "animations");
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before the database reads them.
    std::ofstream(root / "animations/Door Opening.anim.json")
        << R"({"tracks": [{"path": "Hinge", "property": "rotation",
               "keys": [[0, [0, 0, 0]], [1, [0, 90, 0]]]}],
               "events": [{"time": 1, "method": "SetOpenedState"}]})";
    std::ofstream(root / "animations/Door.controller.json") << R"({"states": [{"name": "Closed"},
                          {"name": "Door Opening", "clip": "animations/Door Opening.anim.json"}]})";
    std::ofstream(root / "animations/Broken.controller.json")
        << R"({"states": [{"name": "A", "clip": "animations/Missing.anim.json"}]})";

    AssetDatabase database({root});
    RegisterAnimationLoaders(database);
    auto controller = database.Load<AnimatorController>("animations/Door.controller.json");
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(controller->States.size(), 2u);
    const auto& clip = controller->States[1].Clip;
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name, "Door Opening");  // from the file name
    // The clip states no length; its last key and its event are both at 1 s.
    EXPECT_FLOAT_EQ(clip->Length, 1.0f);
    // Compares pointers: the clip named by the controller and the one loaded directly must be the
    // same shared object.
    EXPECT_EQ(clip, database.Load<AnimationClip>("animations/Door Opening.anim.json"));

    // The controller itself is well formed. A clip that cannot be found fails the whole load, and
    // the reason must name that clip.
    EXPECT_EQ(database.Load<AnimatorController>("animations/Broken.controller.json"), nullptr);
    EXPECT_NE(database.FailureReason("animations/Broken.controller.json").find("Missing"),
              std::string::npos);
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace Engine
