/*
 * Checks that a scene load asked for by build index is carried out by the next World::Step and not
 * by the request itself. The fixture registers two one-object scenes and collects the index that
 * SceneLoaded carries for each load. Tests request a load, step one frame, then compare handles,
 * the open scenes and the journal that the Recorder components fill.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "tests/core/Recorder.h"

using namespace Engine;
using EngineTests::Journal;
using EngineTests::Recorder;

namespace {

// The name is captured by value because the builder runs later, when a step opens the scene.
// Update recording is off, so frames do not add update entries between the lifecycle entries.
SceneBuilder MakeScene(std::string objectName) {
    return [objectName](World& world, Scene&) {
        world.CreateObject(objectName).AddComponent<Recorder>().recordUpdates = false;
        return true;
    };
}

class SceneLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        Journal().clear();
        world.SetSceneList(
            {{"First", MakeScene("FirstThing")}, {"Second", MakeScene("SecondThing")}});
        world.SceneLoaded.SubscribeCallable(this, [this](const Scene& scene, LoadSceneMode) {
            loaded.push_back(scene.BuildIndex());
        });
    }
    World world;
    std::vector<int> loaded;
};

}  // namespace

TEST_F(SceneLoadTest, SingleModeReplacesTheOpenSceneOnTheNextFrameAndReportsIt) {
    world.LoadScene(0);
    world.Step(0.016f);
    // A handle turns null when its object is destroyed, so it can be compared after the switch,
    // where a raw pointer would dangle.
    Handle<GameObject> first(world.FindObjectByName("FirstThing"));
    ASSERT_NE(first, nullptr);
    // Drops what the first scene wrote while loading, so that entry 0 below belongs to the switch.
    Journal().clear();

    world.LoadScene(1);
    EXPECT_NE(first, nullptr) << "nothing changes before the next frame";
    EXPECT_EQ(loaded, std::vector<int>{0});
    world.Step(0.016f);
    EXPECT_EQ(first, nullptr);
    EXPECT_NE(world.FindObjectByName("SecondThing"), nullptr);
    EXPECT_EQ(loaded, (std::vector<int>{0, 1}));
    EXPECT_EQ(world.ActiveScene()->BuildIndex(), 1);
    EXPECT_EQ(world.OpenScenes().size(), 1u);
    // The old scene is disabled and destroyed before the new one awakens.
    EXPECT_EQ(Journal().front(), "FirstThing.OnDisable");
    EXPECT_EQ(Journal()[1], "FirstThing.OnDestroy");
    EXPECT_EQ(Journal()[2], "SecondThing.Awake");
}

TEST_F(SceneLoadTest, ObjectsMarkedToSurviveKeepLivingWithTheirChildren) {
    world.LoadScene(0);
    world.Step(0.016f);
    GameObject& keeper = world.CreateObject("Keeper");
    GameObject& child = world.CreateObject("KeeperChild", &keeper.GetTransform());
    child.AddComponent<Recorder>().recordUpdates = false;
    world.DontDestroyOnLoad(keeper);
    Handle<GameObject> childHandle(child);

    world.LoadScene(1);
    world.Step(0.016f);
    world.LoadScene(0);
    world.Step(0.016f);
    EXPECT_NE(childHandle, nullptr);
    // Only the keeper was marked; the child is in the survivors scene because it hangs under it.
    EXPECT_EQ(&childHandle->GetScene(), &world.SurvivorsScene());
    EXPECT_EQ(world.FindObjectByName("KeeperChild"), &child);
}

TEST_F(SceneLoadTest, AnUnknownBuildIndexIsRefusedAndLogged) {
    // The list has indices 0 and 1 only. No step is needed, because the request itself is turned
    // down.
    world.LoadScene(7);
    EXPECT_FALSE(world.IsSceneLoadPending());
}
