// Start-up scenes that lack a singleton, or hold one twice: never a crash, never a lost object.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "tests/flow/FlowScenes.h"
#include "tests/flow/FlowTestWorld.h"

using namespace ProjectGrimhalde;

namespace {

// The flow scene list with another start-up scene in front.
std::vector<Engine::SceneEntry> WithStartup(Engine::SceneBuilder startup) {
    // A copy of the list in which only entry 0 gets a new builder; its name and all later scenes
    // stay, so a successful start-up still has somewhere to go.
    std::vector<Engine::SceneEntry> list = GrimhaldeTest::FlowSceneList();
    list[0].build = std::move(startup);
    return list;
}

void AddBootstrap(Engine::World& world) {
    // Bootstrap sits on an object of its own, and the scenes below add it after the singletons
    // under test.
    world.CreateObject("Bootstrap").AddComponent<Bootstrap>();
}

}  // namespace

TEST(IncompleteStartupTest, AMissingSingletonIsNamedAndTheGameStaysInTheStartUpScene) {
    struct Case {
        const char* missing;
        std::function<void(Engine::World&)> build;
    };
    // Each scene leaves out exactly one of the three singletons. In the last one the holder is a
    // plain object, so the other two exist but nothing provides UndestroyableParent.
    const Case cases[] = {
        {"SaveLoadSystem",
         [](Engine::World& world) {
             Engine::GameObject& holder = world.CreateObject("UndestroyableParent");
             holder.AddComponent<UndestroyableParent>();
             holder.AddComponent<ScenesSwitcher>();
         }},
        {"ScenesSwitcher",
         [](Engine::World& world) {
             Engine::GameObject& holder = world.CreateObject("UndestroyableParent");
             holder.AddComponent<UndestroyableParent>();
             holder.AddComponent<SaveLoadSystem>();
         }},
        {"UndestroyableParent",
         [](Engine::World& world) {
             Engine::GameObject& holder = world.CreateObject("Holder");
             holder.AddComponent<ScenesSwitcher>();
             holder.AddComponent<SaveLoadSystem>();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        GrimhaldeTest::TemporaryFolder folder;
        GrimhaldeTest::ResetRun(folder.Path());
        // Has to come after ResetRun, which puts the status back to None. With the ads reported as
        // ready, the absent singleton is what is left to hold the start-up back.
        VendraAdsSDKData::SetInitializationStatus(InitializationStatusType::Successful);
        // Created before the world, so that it also catches what is logged while the scene loads.
        Engine::LogCapture log;
        Engine::World world;
        // Capturing c by reference is fine because the world that holds this builder ends with the
        // same loop pass.
        world.SetSceneList(WithStartup([&](Engine::World& w, Engine::Scene&) {
            c.build(w);
            AddBootstrap(w);
            return true;
        }));
        world.LoadScene(0);
        // Several frames, so that a scene change requested late would still have time to happen
        // and be noticed.
        for (int frame = 0; frame < 5; ++frame) {
            world.Step(0.016f);
        }
        ASSERT_NE(world.ActiveScene(), nullptr);
        // Index 0 is the start-up scene, so any switch, even to a wrong scene, fails here.
        EXPECT_EQ(world.ActiveScene()->BuildIndex(), 0) << "the game stays where it is";
        EXPECT_TRUE(log.Contains("error", c.missing)) << "the error names it";
        EXPECT_TRUE(log.Contains("error", "stays in the start-up scene"));
        world.Shutdown();
    }
}

TEST(IncompleteStartupTest, ASecondSingletonSharingTheFirstsObjectRemovesOnlyItself) {
    struct Case {
        const char* what;
        std::function<void(Engine::World&)> build;
    };
    // In each scene the duplicate sits on the first one's object or on an ancestor of it. If it
    // destroyed its whole object instead of just its own component, the first and the singletons
    // beside it would go as well.
    const Case cases[] = {
        {"a second ScenesSwitcher on the holder",
         [](Engine::World& world) {
             Engine::GameObject& holder = world.CreateObject("UndestroyableParent");
             holder.AddComponent<UndestroyableParent>();
             holder.AddComponent<ScenesSwitcher>();
             holder.AddComponent<SaveLoadSystem>();
             holder.AddComponent<ScenesSwitcher>();
         }},
        {"a second SaveLoadSystem on the holder, above the first",
         [](Engine::World& world) {
             Engine::GameObject& holder = world.CreateObject("UndestroyableParent");
             holder.AddComponent<UndestroyableParent>();
             holder.AddComponent<ScenesSwitcher>();
             // The child gets its SaveLoadSystem before the holder does, so the deeper one is the
             // first and the holder's is the duplicate.
             Engine::GameObject& saves = world.CreateObject("Saves", &holder.GetTransform());
             saves.AddComponent<SaveLoadSystem>();
             holder.AddComponent<SaveLoadSystem>();
         }},
        {"a second UndestroyableParent on the root, above the first",
         [](Engine::World& world) {
             Engine::GameObject& root = world.CreateObject("UndestroyableParent");
             Engine::GameObject& inner = world.CreateObject("Inner", &root.GetTransform());
             inner.AddComponent<UndestroyableParent>();
             inner.AddComponent<ScenesSwitcher>();
             inner.AddComponent<SaveLoadSystem>();
             // Added last, so the root holds the duplicate while the real singleton lives on
             // Inner. Destroying the root would take all three singletons with it.
             root.AddComponent<UndestroyableParent>();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GrimhaldeTest::TemporaryFolder folder;
        GrimhaldeTest::ResetRun(folder.Path());
        VendraAdsSDKData::SetInitializationStatus(InitializationStatusType::Successful);
        Engine::LogCapture log;
        Engine::World world;
        world.SetSceneList(WithStartup([&](Engine::World& w, Engine::Scene&) {
            c.build(w);
            AddBootstrap(w);
            return true;
        }));
        world.LoadScene(0);
        for (int frame = 0; frame < 3; ++frame) {
            world.Step(0.016f);
        }
        // These are ASSERTs because the pointers are dereferenced below; a null one ends the test
        // here instead of crashing it.
        ASSERT_NE(ScenesSwitcher::Instance(), nullptr);
        ASSERT_NE(SaveLoadSystem::Instance(), nullptr);
        ASSERT_NE(UndestroyableParent::Instance(), nullptr);
        // Reaching the main menu shows that the start-up ran to its end in spite of the duplicate.
        EXPECT_EQ(ScenesSwitcher::Instance()->ActiveScene(), GameScene::MainMenu);
        EXPECT_TRUE(log.Contains("warning", "gives way to the first"));
        // Counting starts from the root, since in the last case the surviving UndestroyableParent
        // is on a child and a leftover on the root would otherwise be missed.
        const Engine::GameObject& holder =
            UndestroyableParent::Instance()->GetTransform().Root().GetGameObject();
        // Exactly one of each: zero would mean the first was lost too, two that the duplicate
        // stayed.
        EXPECT_EQ(holder.GetComponentsInChildren<ScenesSwitcher>(true).size(), 1u);
        EXPECT_EQ(holder.GetComponentsInChildren<SaveLoadSystem>(true).size(), 1u);
        EXPECT_EQ(holder.GetComponentsInChildren<UndestroyableParent>(true).size(), 1u);
        world.Shutdown();
    }
}
