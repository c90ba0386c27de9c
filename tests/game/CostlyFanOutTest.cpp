// One load builds at most a bounded number of each costly kind of component, whatever a file of
// prefabs instancing each other multiplies into.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/SceneLoader.h"
#include "engine/core/Scene.h"
#include "tests/flow/FlowTestWorld.h"
#include "tests/game/CostlyFanOut.h"
#include "tests/game/PlayWorld.h"

namespace {

// Matches the exact type name, so an object adds one for each component of that very type and a
// component of a derived type is not counted.
size_t CountComponents(const Engine::World& world, const std::string& typeName) {
    size_t count = 0;
    for (const Engine::GameObject* object : world.AllObjects()) {
        for (const Engine::Component* component : object->GetComponents<Engine::Component>()) {
            count += component->GetType().Name() == typeName ? 1 : 0;
        }
    }
    return count;
}

TEST(CostlyFanOut, EachCostlyKindStopsAtItsLimitWithOneProblem) {
    struct Case {
        const char* component;
        size_t limit;
    };
    for (const Case c :
         {Case{"BoxCollider", 4096}, Case{"SphereCollider", 4096}, Case{"Rigidbody", 32},
          Case{"CharacterController", 32}, Case{"Light", 4096}, Case{"AudioSource", 4096}}) {
        const std::string component = c.component;
        const size_t limit = c.limit;
        SCOPED_TRACE(component);
        GrimhaldeTest::TemporaryFolder folder;
        // Thirteen levels give 2^13 - 1 = 8191 objects with one component each, well past the
        // largest limit of 4096. Twelve levels would give 4095 and never reach it.
        GrimhaldeTest::WriteCostlyFanOut(folder.Path(), 13, {component});  // 8191 objects
        GrimhaldeTest::PlayWorld play;
        play.assets.AddRoot(folder.Path());
        Engine::SceneLoader loader(play.assets);
        loader.SetInert(true);
        std::vector<Engine::AssetProblem> problems;
        loader.CreateScene(play.world, "scenes/CostlyFan.json", &problems);
        // The limit drops components, not objects: every object of the fan must still be there.
        EXPECT_EQ(play.world.AllObjects().size(), 8191u);
        EXPECT_EQ(CountComponents(play.world, component), limit);
        // All refusals of one kind share one entry: for Rigidbody, 8191 - 32 = 8159 are refused
        // and reported once. The assertion also guards the index below.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].message.find("more than " + std::to_string(limit)), std::string::npos)
            << problems[0].ToString();
    }
}

}  // namespace
