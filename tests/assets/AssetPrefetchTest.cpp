// Assets loaded ahead of the scenes that use them: what is found, in which frames, and how a
// broken asset is still reported by the scene that needs it.
#include <gtest/gtest.h>

#include "engine/assets/AssetPrefetch.h"
#include "engine/assets/ProblemLog.h"
#include "tests/assets/AssetsFixture.h"

namespace AssetsTest {
namespace {

// Carries no data, since the tests ask only whether an object was made and stored under its path.
class PrefetchedPicture : public Engine::Asset {
    ENGINE_OBJECT(PrefetchedPicture, Engine::Asset)
};

// Writes a small room whose assets cover the good, missing, broken and faulty cases, and registers
// a .pic loader that notes each file it is given. Tests read that record to see what was loaded,
// in which order and how often.
class AssetPrefetchTest : public AssetsFixture {
protected:
    AssetPrefetchTest() {
        assets.RegisterLoader(
            ".pic",
            [this](Engine::AssetStream& stream)
                -> Engine::Result<std::shared_ptr<Engine::Asset>> {
                const std::filesystem::path file = stream.AssetPath();
                loads.push_back(file.filename().string());
                if (file.stem() == "broken") {
                    return Engine::Failure{"not a picture"};
                }
                return std::shared_ptr<Engine::Asset>(std::make_shared<PrefetchedPicture>());
            });
        temp.Write("pictures/wall.pic", "x");
        temp.Write("pictures/door.pic", "x");
        temp.Write("pictures/broken.pic", "");
        // The misspelled field makes this config load with a problem instead of failing outright.
        temp.Write("config/Odd.json", R"({"type": "TestConfig", "fields": {"_sped": 2}})");
        temp.Write("prefabs/Painted.json", R"({"name": "Painted", "components": [
            {"type": "TestLamp", "fields": {"_picture": "pictures/door.pic",
                                            "_channel": "config/DoorOpened.json"}}],
            "children": [{"prefab": "prefabs/Door.json"}]})");
        // The room places Painted twice, and Painted itself contains the Door prefab, so both
        // repeated and nested prefabs are covered.
        temp.Write("scenes/Room.json", R"({"name": "Room", "objects": [
            {"name": "Wall", "components": [{"type": "TestLamp", "fields": {
                "_picture": "pictures/wall.pic", "_lines": ["pictures/missing.pic", "hello"],
                "_spare": "pictures/broken.pic", "_config": "config/Odd.json"}}]},
            {"prefab": "prefabs/Painted.json"},
            {"prefab": "prefabs/Painted.json"}]})");
    }

    // The limit of 100 steps turns a prefetch that never finishes into a failed Done check instead
    // of a hanging test.
    void Run(Engine::AssetPrefetch& prefetch) {
        for (int step = 0; step < 100 && prefetch.Advance(); ++step) {
        }
    }

    // File names in the order the .pic loader was called, failed reads included.
    std::vector<std::string> loads;
};

TEST_F(AssetPrefetchTest, LoadsWhatScenesAndTheirPrefabsNameOnceEachButNoDocument) {
    Engine::AssetPrefetch prefetch(world, assets, {"scenes/Room.json"});
    Run(prefetch);
    EXPECT_TRUE(prefetch.Done());
    // The scene's own pictures come before those of its prefabs. missing.pic has no file and so
    // never reaches the loader, and door.pic appears once although Painted is placed twice.
    EXPECT_EQ(loads, (std::vector<std::string>{"wall.pic", "broken.pic", "door.pic"}));
    EXPECT_NE(assets.FindLoaded("pictures/wall.pic"), nullptr);
    EXPECT_NE(assets.FindLoaded("pictures/door.pic"), nullptr);
    EXPECT_NE(assets.FindLoaded("config/DoorOpened.json"), nullptr) << "a configuration asset";
    EXPECT_EQ(assets.FindLoaded("prefabs/Painted.json"), nullptr) << "a prefab is a document";
    EXPECT_TRUE(assets.FailureReason("prefabs/Painted.json").empty());
    EXPECT_EQ(assets.FindLoaded("prefabs/Door.json"), nullptr);
    // A name that leads to no file leaves no remembered failure, so a later real load can still
    // report it.
    EXPECT_TRUE(assets.FailureReason("pictures/missing.pic").empty());
}

TEST_F(AssetPrefetchTest, ABrokenAssetIsReportedByItsFirstRealLoadAsBefore) {
    Engine::AssetPrefetch prefetch(world, assets, {"scenes/Room.json"});
    Run(prefetch);
    EXPECT_EQ(assets.FindLoaded("pictures/broken.pic"), nullptr);
    EXPECT_TRUE(assets.FailureReason("pictures/broken.pic").empty()) << "forgotten again";
    Engine::ProblemLog log;
    // Had the prefetch left its failure in the database, this load would return nullptr without
    // adding anything to the log.
    EXPECT_EQ(assets.Load("pictures/broken.pic", log), nullptr);
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_EQ(log.Problems()[0].message, "not a picture");
    // One that loads with a problem is read again by its user, who is told.
    EXPECT_EQ(assets.FindLoaded("config/Odd.json"), nullptr);
    Engine::ProblemLog configLog;
    EXPECT_NE(assets.Load("config/Odd.json", configLog), nullptr);
    ASSERT_EQ(configLog.Count(), 1u);
    EXPECT_EQ(configLog.Problems()[0].field, "_sped");
}

// With a budget of zero microseconds each frame does the least it can, which is one step, so
// single calls can be counted.
TEST_F(AssetPrefetchTest, FramesAfterTheStartSettleFirstThenEachLoadsAtLeastOneThing) {
    Engine::AssetPrefetch prefetch(world, assets, {"scenes/Room.json"},
                                   std::chrono::microseconds(0));
    for (int frame = 0; frame < Engine::AssetPrefetch::kSettlingFrames; ++frame) {
        prefetch.OnFrameEnd();
    }
    EXPECT_TRUE(loads.empty());
    EXPECT_FALSE(prefetch.Done());
    prefetch.OnFrameEnd();  // reads the scene
    prefetch.OnFrameEnd();  // the configuration asset ("_config" comes first)
    EXPECT_TRUE(loads.empty());
    prefetch.OnFrameEnd();  // its first picture, before its prefabs are read
    EXPECT_EQ(loads, (std::vector<std::string>{"wall.pic"}));
    // Twenty frames are more than the remaining work needs; the three loads are then wall, broken
    // and door.
    for (int frame = 0; frame < 20; ++frame) {
        prefetch.OnFrameEnd();
    }
    EXPECT_TRUE(prefetch.Done());
    EXPECT_EQ(loads.size(), 3u);
}

TEST_F(AssetPrefetchTest, QuietWorkTakesOneStepInEachQuietFrameUntilItHasNoMore) {
    // No scenes are given, so the quiet work is not kept waiting behind any loading.
    Engine::AssetPrefetch prefetch(world, assets, {}, std::chrono::microseconds(0));
    int steps = 0;
    // Returns true at steps 1 and 2 and false at step 3; the five frames further down therefore
    // add two steps, not five.
    prefetch.SetQuietWork([&steps] { return ++steps < 3; });
    for (int frame = 0; frame < Engine::AssetPrefetch::kSettlingFrames; ++frame) {
        prefetch.OnFrameEnd();
    }
    EXPECT_EQ(steps, 0) << "not in the frames after the start";
    prefetch.OnFrameEnd();
    EXPECT_EQ(steps, 1);
    for (int frame = 0; frame < 5; ++frame) {
        prefetch.OnFrameEnd();
    }
    EXPECT_EQ(steps, 3) << "ends with its first false";
}

TEST_F(AssetPrefetchTest, AMissingOrBrokenSceneFileLeavesNothingBehind) {
    temp.Write("scenes/Bad.json", "{ not json");
    // One file exists but cannot be parsed and the other does not exist; neither may keep the
    // prefetch from finishing.
    Engine::AssetPrefetch prefetch(world, assets, {"scenes/Bad.json", "scenes/Nowhere.json"});
    Run(prefetch);
    EXPECT_TRUE(prefetch.Done());
    EXPECT_TRUE(loads.empty());
    // Counts every kind of asset, where loads would show only pictures.
    EXPECT_EQ(assets.LoadedCount(), 0u);
}

}  // namespace
}  // namespace AssetsTest
