/*
 * Checks the rules of the singleton base through a small service that counts how often its hook
 * runs and notes which instance it saw. Each test adds services to scenes of its own world and
 * asks the static Instance() which one is registered. Destroying objects and loading scenes are
 * each followed by a world step before the result is checked.
 */
#include <type_traits>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "toolkit/Singleton/MonoSingleton.h"

using Quillmere::Toolwright::Singleton::MonoSingleton;

namespace {

class Service : public MonoSingleton<Service> {
    ENGINE_OBJECT(Service, MonoSingleton<Service>)
public:
    // Static, so it would carry over from one test to the next; the fixture resets it before each
    // test.
    inline static int initializations = 0;
    inline static Service* instanceSeenByHook = nullptr;

protected:
    void InitializeOnAwake() override {
        ++initializations;
        // Asking from inside the hook shows whether registration has already happened by then.
        instanceSeenByHook = Instance();
    }
};

// Instance() is the only way in: a read of the registered object, nothing to assign through.
static_assert(std::is_same_v<decltype(Service::Instance()), Service*>);
static_assert(!std::is_default_constructible_v<MonoSingleton<Service>>,
              "the base is abstract: only derived services are made");

class MonoSingletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        Service::initializations = 0;
        Service::instanceSeenByHook = nullptr;
        world.SetSceneList({{"First", [](Engine::World&, Engine::Scene&) { return true; }},
                            {"Second", [](Engine::World&, Engine::Scene&) { return true; }}});
    }

    Service& MakeService(const char* name) {
        Service* made = nullptr;
        world.CreateScene(name, -1, [&](Engine::World& w, Engine::Scene&) {
            made = &w.CreateObject(name).AddComponent<Service>();
            return true;
        });
        // For a duplicate the reference is only good until the next step, which removes its
        // object.
        return *made;
    }

    Engine::World world;
};

TEST_F(MonoSingletonTest, FirstInstanceRegistersBeforeItsHookRunsAndSurvivesSceneLoads) {
    // The instance belongs to the type and not to one world, so this also needs the services of
    // earlier tests to have gone with their worlds.
    EXPECT_EQ(Service::Instance(), nullptr);
    Service& first = MakeService("Services");
    EXPECT_EQ(Service::Instance(), &first);
    EXPECT_EQ(Service::initializations, 1);
    EXPECT_EQ(Service::instanceSeenByHook, &first);
    // Registering moves the object out of the scene it was built in; that is why the two scene
    // loads below leave it alone.
    EXPECT_EQ(&first.GetGameObject().GetScene(), &world.SurvivorsScene());

    world.LoadScene(1);
    world.Step(0.016f);
    world.LoadScene(0);
    world.Step(0.016f);
    EXPECT_EQ(Service::Instance(), &first);
    EXPECT_NE(world.FindObjectByName("Services"), nullptr);
}

TEST_F(MonoSingletonTest, LaterInstanceDestroysItsOwnObjectWithoutInitializing) {
    Service& first = MakeService("First");
    MakeService("Duplicate");
    EXPECT_EQ(Service::initializations, 1);
    EXPECT_EQ(Service::Instance(), &first);
    world.Step(0.016f);
    EXPECT_EQ(world.FindObjectByName("Duplicate"), nullptr);
    EXPECT_NE(world.FindObjectByName("First"), nullptr);
    EXPECT_EQ(Service::Instance(), &first);
}

TEST_F(MonoSingletonTest, DestroyedInstanceCountsAsAbsentSoTheNextOneRegisters) {
    Service& first = MakeService("First");
    // Destroy only takes the object out of use together with the step that follows, so the check
    // for null comes after it.
    world.Destroy(first.GetGameObject());
    world.Step(0.016f);
    EXPECT_EQ(Service::Instance(), nullptr);
    Service& second = MakeService("Second");
    EXPECT_EQ(Service::Instance(), &second);
    EXPECT_EQ(Service::initializations, 2);
}

TEST_F(MonoSingletonTest, ChildObjectCarriesItsRootIntoTheSurvivors) {
    Service* made = nullptr;
    world.CreateScene("Nested", -1, [&](Engine::World& w, Engine::Scene&) {
        Engine::GameObject& root = w.CreateObject("Root");
        made = &w.CreateObject("Child", &root.GetTransform()).AddComponent<Service>();
        return true;
    });
    ASSERT_EQ(Service::Instance(), made);
    // The service sits on the child, yet the whole tree moves: the check after this one finds the
    // parent still attached.
    EXPECT_EQ(&made->GetGameObject().GetScene(), &world.SurvivorsScene());
    EXPECT_EQ(made->GetTransform().Parent()->Name(), "Root");
}

}  // namespace
