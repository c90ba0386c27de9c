// Prefabs that instance each other cannot multiply a scene past the object limit.
#include <string>

#include <gtest/gtest.h>

#include "engine/assets/AssetValidator.h"
#include "engine/core/Scene.h"
#include "tests/assets/AssetsFixture.h"

namespace AssetsTest {
namespace {

// prefabs/Fan0.json .. Fan<levels-1>.json, each holding two instances of the next: the first
// one stands for 2^levels - 1 objects.
void WriteFanOut(const TempRoot& root, int levels) {
    for (int level = 0; level < levels; ++level) {
        std::string children;
        // The last level gets no children, which ends the chain. With three levels the objects are
        // 1 + 2 + 4 = 7.
        if (level + 1 < levels) {
            const std::string next = "prefabs/Fan" + std::to_string(level + 1) + ".json";
            children =
                R"(, "children": [{"prefab": ")" + next + R"("}, {"prefab": ")" + next + R"("}])";
        }
        root.Write("prefabs/Fan" + std::to_string(level) + ".json",
                   R"({"name": "Fan)" + std::to_string(level) +
                       R"(", "components": [{"type": "TestLamp"}])" + children + "}");
    }
    root.Write("scenes/Fan.json", R"({"objects": [{"prefab": "prefabs/Fan0.json"}]})");
}

class InstantiationLimitTest : public AssetsFixture {};

TEST_F(InstantiationLimitTest, AFanOutOfPrefabsStopsAtTheLimitWithOneProblem) {
    // 17 levels stand for 131071 objects, far beyond the limit set next.
    WriteFanOut(temp, 17);
    loader.SetObjectLimit(1000);
    std::vector<Engine::AssetProblem> problems;
    Engine::Scene& scene = Load("scenes/Fan.json", &problems);
    // The scene is filled exactly to the limit and kept. All the instances left out share one
    // problem.
    EXPECT_EQ(scene.Objects().size(), 1000u);
    ASSERT_EQ(problems.size(), 1u);
    // rfind from position 0 tests for a prefix: the problem names a prefab file, not the scene.
    EXPECT_EQ(problems[0].file.rfind("prefabs/Fan", 0), 0u) << "where the limit was met";
    EXPECT_NE(problems[0].message.find("more than 1000 objects"), std::string::npos)
        << problems[0].ToString();
}

TEST_F(InstantiationLimitTest, APrefabInstancedAtRunTimeHasTheSameLimit) {
    // 12 levels stand for 4095 objects against a limit of 300.
    WriteFanOut(temp, 12);
    loader.SetObjectLimit(300);
    // The instance goes into the active scene, so one has to exist first.
    Engine::Scene& scene = world.CreateScene("Run", -1);
    (void)scene;
    std::vector<Engine::AssetProblem> problems;
    // Meeting the limit still returns the root; it counts among the 300 objects.
    ASSERT_NE(loader.InstantiatePrefab(world, "prefabs/Fan0.json", nullptr, &problems), nullptr);
    EXPECT_EQ(world.ActiveScene()->Objects().size(), 300u);
    EXPECT_EQ(problems.size(), 1u);
}

TEST_F(InstantiationLimitTest, TheDefaultLimitHoldsAHundredThousandAndTheValidatorSaysSo) {
    EXPECT_EQ(Engine::SceneLoader(assets).ObjectLimit(), 100000u);
    WriteFanOut(temp, 18);
    // Only the scratch root is validated, so problems in the fixtures cannot change the totals.
    const std::vector<Engine::AssetProblem> problems = Engine::ValidateAll({temp.Path()});
    size_t overLimit = 0;
    for (const Engine::AssetProblem& problem : problems) {
        overLimit += problem.message.find("more than 100000 objects") != std::string::npos;
    }
    // The scene and the two prefabs at the top, each alone more than the limit.
    EXPECT_EQ(overLimit, 3u);
    // The equal total means one problem for each file over the limit and none of another kind.
    EXPECT_EQ(problems.size(), 3u);
}

}  // namespace
}  // namespace AssetsTest
