/*
 * Drives an asset database through real files: a path is brought to one spelling, looked up in the
 * temporary root and then in the fixtures, and turned into an object either by its declared type
 * or by a loader registered for its extension. Overrides are laid over the fields, and later loads
 * of the same path give back the same object or the same remembered failure. Tests that need files
 * of their own must therefore write them before the first load of that path. Scene tests load a
 * scene, step the world once, and compare what the components point at with what the database
 * holds.
 */
#include <gtest/gtest.h>

#include "engine/assets/SceneList.h"
#include "engine/core/Scene.h"
#include "tests/assets/AssetsFixture.h"

namespace AssetsTest {
namespace {

using Engine::Asset;
using Engine::AssetProblem;
using Engine::Failure;
using Engine::Result;

// Made only by the .tex loader in LoadersAreChosenByTheLongestExtension; source records which file
// that loader was handed.
class TestTexture : public Engine::Asset {
    ENGINE_OBJECT(TestTexture, Engine::Asset)
public:
    std::string source;
};

class AssetDatabaseTest : public AssetsFixture {};

TEST_F(AssetDatabaseTest, MissingFieldsKeepConstructionDefaults) {
    auto config = assets.Load<TestConfig>("config/DoorConfig.json");
    ASSERT_NE(config, nullptr);
    // The file supplies 4.5 where a TestConfig starts with 2.5, while the count of 3 further down
    // is the starting value.
    EXPECT_FLOAT_EQ(config->_speed, 4.5f);
    EXPECT_EQ(config->_label, "heavy door");
    EXPECT_EQ(config->_count, 3);
    EXPECT_EQ(config->_steps, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_EQ(config->loadedCalls, 1);
    EXPECT_EQ(config->AssetPath(), "config/DoorConfig.json");
}

TEST_F(AssetDatabaseTest, AnAssetIsOneObjectAcrossSceneLoads) {
    world.SetSceneList(Engine::MakeSceneList(assets, {"scenes/Hall.json", "scenes/Cellar.json"}));
    world.LoadScene(0);
    // Objects are looked up only after a step, so the test does not depend on LoadScene changing
    // the scene at once.
    world.Step(0.016f);
    auto* lamp = world.FindObjectByName("Lamp")->GetComponent<TestLamp>();
    auto* door = world.FindObjectByName("FrontDoor")->GetComponent<TestDoor>();
    // Keeping a shared_ptr holds the first channel alive, so a second one could not turn up at the
    // same address and pass the comparisons below by chance.
    const std::shared_ptr<TestChannel> channel = lamp->_channel;
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(door->_opened, channel);
    world.LoadScene(1);
    world.Step(0.016f);
    // With the lamp gone, Hall is known to be unloaded, so the marker got its channel from the new
    // scene's own load.
    ASSERT_EQ(world.FindObjectByName("Lamp"), nullptr);
    auto* marker = world.FindObjectByName("CellarMarker")->GetComponent<TestLamp>();
    EXPECT_EQ(marker->_channel, channel);
    EXPECT_EQ(assets.FindLoaded("config/DoorOpened.json"), channel);
    EXPECT_EQ(assets.Load<TestConfig>("config/DoorConfig.json")->loadedCalls, 1);
}

// Short of memory: what a scene holds stays the one object; the rest is read again when asked.
TEST_F(AssetDatabaseTest, DroppingUnheldAssetsKeepsWhatTheScenesHold) {
    world.SetSceneList(Engine::MakeSceneList(assets, {"scenes/Hall.json"}));
    world.LoadScene(0);
    world.Step(0.016f);
    const std::shared_ptr<TestChannel> held =
        world.FindObjectByName("Lamp")->GetComponent<TestLamp>()->_channel;
    ASSERT_NE(held, nullptr);
    // Loaded ahead of need, held by nobody.
    temp.Write("config/Spare.json", R"({"type": "TestConfig", "fields": {"_speed": 2.5}})");
    // The returned pointer is a temporary that dies with this statement, which leaves the database
    // as the only owner of the spare.
    ASSERT_EQ(assets.Load<TestConfig>("config/Spare.json")->loadedCalls, 1);

    // Only the spare is known to be unheld; the scene load may have left other assets without a
    // holder, so the exact number is not fixed.
    EXPECT_GE(assets.DropUnheld(), 1u);
    EXPECT_EQ(assets.FindLoaded("config/DoorOpened.json"), held);
    EXPECT_EQ(assets.FindLoaded("config/Spare.json"), nullptr);
    const auto again = assets.Load<TestConfig>("config/Spare.json");
    ASSERT_NE(again, nullptr);
    EXPECT_FLOAT_EQ(again->_speed, 2.5f) << "read again from its file";
    EXPECT_EQ(again->loadedCalls, 1) << "a new object";
    EXPECT_EQ(assets.FindLoaded("config/Spare.json"), again) << "held now, it stays";
    // Everything still loaded has an owner by now: the scene keeps its assets and the local
    // pointer keeps the spare, so nothing is left to drop.
    EXPECT_EQ(assets.DropUnheld(), 0u);
    EXPECT_EQ(assets.FindLoaded("config/Spare.json"), again);
}

TEST_F(AssetDatabaseTest, PathsAreNormalisedToOneName) {
    const auto direct = assets.Load("config/DoorConfig.json");
    EXPECT_EQ(assets.Load("./config//DoorConfig.json"), direct);
    EXPECT_EQ(assets.Load("config\\DoorConfig.json"), direct);
    // A path that climbs above the root normalises to the empty string, which stands for no asset
    // at all.
    EXPECT_EQ(Engine::AssetDatabase::NormalizePath("../secret.json"), "");
    // Leaving the root is refused even when the path then leads down again into a folder of
    // fixtures.
    EXPECT_EQ(assets.Load("../fixtures/config/DoorConfig.json"), nullptr);
}

// Plainly written paths take a shorter way than the others; both must agree.
TEST(AssetPaths, NormaliseAlikePlainOrNot) {
    // Segments are resolved from left to right: in a/../b.json the two dots cancel a and leave
    // b.json, and a leading slash is dropped. The result is empty when no file name remains, as
    // for a/ and a/b/.., or when the path rises above the root. A path whose first segment merely
    // begins with two dots, such as ..a/b.json, is refused as well, while a/..b.json keeps its
    // name.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"config/A.json", "config/A.json"},
        {"A.json", "A.json"},
        {"a/b/c.d.json", "a/b/c.d.json"},
        {"..a/b.json", ""},
        {"a/..b.json", "a/..b.json"},
        {"a/.b.json", "a/.b.json"},
        {"", ""},
        {".", ""},
        {"..", ""},
        {"a/", ""},
        {"/a/b.json", "a/b.json"},
        {"a//b.json", "a/b.json"},
        {"a/./b.json", "a/b.json"},
        {"a/../b.json", "b.json"},
        {"a/b/..", ""},
        {"a\\b.json", "a/b.json"},
        {"../a.json", ""},
    };
    for (const auto& [path, normal] : cases) {
        // Printing the input path tells which row failed, since the loop runs all rows in one
        // test.
        EXPECT_EQ(Engine::AssetDatabase::NormalizePath(path), normal) << path;
    }
}

TEST_F(AssetDatabaseTest, RootsAreSearchedInOrder) {
    temp.Write("config/DoorConfig.json", R"({"type": "TestConfig", "fields": {"_count": 42}})");
    temp.Write("config/Generated.json", R"({"type": "TestConfig"})");
    // Both roots have this file and the fixture's count is 3, so 42 shows that the temporary root
    // is searched first.
    EXPECT_EQ(assets.Load<TestConfig>("config/DoorConfig.json")->_count, 42);
    EXPECT_NE(assets.Load<TestConfig>("config/Generated.json"), nullptr);
    EXPECT_NE(assets.Load<TestChannel>("config/DoorOpened.json"), nullptr);  // fixtures only
}

TEST_F(AssetDatabaseTest, OverridesApplyByFileStemOrTypeName) {
    temp.Write("config/Other.json", R"({"type": "TestConfig", "fields": {"_label": "other"}})");
    EXPECT_TRUE(assets.SetOverride("DoorConfig._speed", "9.5"));
    // The part before the dot may be a type name, in which case it reaches each asset of that
    // type: both configs below get _loud, but only DoorConfig gets the speed.
    EXPECT_TRUE(assets.SetOverride("TestConfig._loud", "true"));
    EXPECT_TRUE(assets.SetOverride("Other._label", "plain words"));  // not JSON: a string
    // A well-formed target is accepted even if nothing bears the name; that shows up only in
    // UnusedOverrides after loading.
    EXPECT_TRUE(assets.SetOverride("Nobody._count", "1"));
    // Without a dot there is no field to set, so the target is refused at once.
    EXPECT_FALSE(assets.SetOverride("NoField", "1"));
    auto door = assets.Load<TestConfig>("config/DoorConfig.json");
    auto other = assets.Load<TestConfig>("config/Other.json");
    EXPECT_FLOAT_EQ(door->_speed, 9.5f);
    EXPECT_TRUE(door->_loud);
    EXPECT_EQ(door->_label, "heavy door");
    EXPECT_TRUE(other->_loud);
    EXPECT_EQ(other->_label, "plain words");
    EXPECT_EQ(other->loadedCalls, 1);
    // Asked last, because an override counts as used once a load has applied it.
    EXPECT_EQ(assets.UnusedOverrides(), (std::vector<std::string>{"Nobody._count"}));
}

TEST_F(AssetDatabaseTest, BadOverridesAreReportedAtLoad) {
    assets.SetOverride("DoorConfig._sped", "1");
    // The inner quotes make this a valid JSON string, so what fails is its kind against a number
    // field, not its parsing.
    assets.SetOverride("DoorConfig._count", "\"many\"");
    Engine::ProblemLog log;
    auto door = std::dynamic_pointer_cast<TestConfig>(assets.Load("config/DoorConfig.json", log));
    ASSERT_NE(door, nullptr);
    // A rejected override leaves the field as it was and does not cost the caller the asset.
    EXPECT_EQ(door->_count, 3);
    ASSERT_EQ(log.Count(), 2u);
    EXPECT_EQ(log.Problems()[0].field, "_sped");
    EXPECT_EQ(log.Problems()[1].field, "_count");
}

TEST_F(AssetDatabaseTest, LoadersAreChosenByTheLongestExtension) {
    using AssetPointer = std::shared_ptr<Asset>;
    int textureLoads = 0;
    // The loader keeps a reference to the local counter, so no .tex file may be loaded once this
    // test body has ended.
    assets.RegisterLoader(".tex", [&](Engine::AssetStream& stream) -> Result<AssetPointer> {
        const std::filesystem::path file = stream.AssetPath();
        ++textureLoads;
        if (file.stem() == "broken") {
            return Failure{"not a texture"};
        }
        auto texture = std::make_shared<TestTexture>();
        texture->source = file.filename().string();
        return AssetPointer(texture);
    });
    assets.RegisterLoader(".anim.json", [](Engine::AssetStream&) -> Result<AssetPointer> {
        return AssetPointer(std::make_shared<TestChannel>());
    });
    temp.Write("textures/wall.tex", "pixels");
    temp.Write("textures/broken.tex", "");
    // An empty object names no type, so the general .json route could not build a TestChannel from
    // it; success proves the longer .anim.json was matched.
    temp.Write("anims/Open.anim.json", "{}");
    const auto wall = assets.Load<TestTexture>("textures/wall.tex");
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->source, "wall.tex");
    // The loader sets only source, so the path must have been put in by the database.
    EXPECT_EQ(wall->AssetPath(), "textures/wall.tex");
    EXPECT_EQ(assets.Load("textures/wall.tex"), wall);
    EXPECT_NE(assets.Load<TestChannel>("anims/Open.anim.json"), nullptr);

    Engine::ProblemLog log;
    EXPECT_EQ(assets.Load("textures/broken.tex", log), nullptr);
    EXPECT_EQ(assets.Load("textures/broken.tex", log), nullptr);
    // One call for wall.tex and one for broken.tex; the second load of each adds none.
    EXPECT_EQ(textureLoads, 2);  // a failure is remembered, and reported once
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_EQ(log.Problems()[0].message, "not a texture");
    EXPECT_EQ(assets.FailureReason("textures/broken.tex"), "not a texture");
}

TEST_F(AssetDatabaseTest, TheSceneListLoadsByBuildIndex) {
    const std::vector<std::string> names = {"Initialization", "MainMenu", "Mansion",
                                            "Death",          "Cellar",   "Final"};
    std::vector<std::string> files;
    for (const std::string& name : names) {
        files.push_back("scenes/" + name + ".json");
    }
    world.SetSceneList(Engine::MakeSceneList(assets, files));
    std::vector<std::pair<std::string, int>> loaded;
    world.SceneLoaded.SubscribeCallable(this,
                                        [&](const Engine::Scene& scene, Engine::LoadSceneMode) {
                                            loaded.emplace_back(scene.Name(), scene.BuildIndex());
                                        });
    // Index 4 goes before 3 so that a build index taken from the order of loading would show in
    // the recorded list.
    for (int index : {0, 1, 2, 4, 3, 5}) {
        world.LoadScene(index);
        world.Step(0.016f);
        ASSERT_NE(world.FindObjectByName(names[static_cast<size_t>(index)] + "Marker"), nullptr);
        // Each of these scenes holds just its marker, so a count of one also proves that the
        // previous scene was removed.
        EXPECT_EQ(world.AllObjects().size(), 1u);
    }
    EXPECT_EQ(loaded, (std::vector<std::pair<std::string, int>>{{"Initialization", 0},
                                                                {"MainMenu", 1},
                                                                {"Mansion", 2},
                                                                {"Cellar", 4},
                                                                {"Death", 3},
                                                                {"Final", 5}}));
}

}  // namespace
}  // namespace AssetsTest
