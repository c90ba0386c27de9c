/*
 * Checks the order in which a world calls its components' lifecycle methods, and what handles and
 * lookups return along the way. Recorder components write "name.method" entries to a shared
 * journal; a test builds a scene, steps frames and compares the journal. Scene loads, Start and
 * requested destruction wait for Step, while Awake, OnEnable and OnDisable can come straight from
 * the call that causes them. The small components declared here provoke a fault, a lookup during
 * destruction and focus changes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/core/Recorder.h"

using namespace Engine;
using EngineTests::Journal;
using EngineTests::Recorder;
using ::testing::ElementsAre;

namespace {

class LifecycleTest : public ::testing::Test {
protected:
    // The journal is not part of the fixture, so entries of an earlier test in the same process
    // would spoil the comparisons.
    void SetUp() override { Journal().clear(); }
    World world;
};

struct Faulty : Component {
    ENGINE_OBJECT(Faulty, Component)
protected:
    void Update() override { throw std::runtime_error("boom"); }
};
// Not a Component, so finding it through GetComponent means matching a component by an interface
// it also implements.
struct IOpenable {
    virtual ~IOpenable() = default;
    virtual void Open() = 0;
};
struct Door : Component, IOpenable {
    ENGINE_OBJECT(Door, Component)
public:
    void Open() override {}
};
struct Trapdoor : Door {
    ENGINE_OBJECT(Trapdoor, Door)
};
// What a component finds on its object while it is being destroyed.
struct Sighting {
    std::vector<IOpenable*> Openables;
    std::vector<Door*> DoorsFromTheParent;
    IOpenable* First = nullptr;
};
// Runs its lookups from OnDestroy and stores them in a Sighting owned by the test, which must set
// the pointer first and keep the target alive until the component is destroyed. Its object needs a
// parent, since Parent() is dereferenced.
struct LookingRoundAtItsEnd : Door {
    ENGINE_OBJECT(LookingRoundAtItsEnd, Door)
public:
    Sighting* sighting = nullptr;

protected:
    void OnDestroy() override {
        GameObject& own = GetGameObject();
        sighting->Openables = own.GetComponents<IOpenable>();
        sighting->DoorsFromTheParent =
            own.GetTransform().Parent()->GetGameObject().GetComponentsInChildren<Door>();
        sighting->First = own.GetComponent<IOpenable>();
    }
};
struct FocusWatcher : Component {
    ENGINE_OBJECT(FocusWatcher, Component)
public:
    std::vector<bool> told;

protected:
    void OnApplicationFocus(bool hasFocus) override { told.push_back(hasFocus); }
};

}  // namespace

TEST_F(LifecycleTest, SceneLoadCreatesAllObjectsBeforeAnyAwakeAndStartsBeforeFirstUpdate) {
    world.SetSceneList({{"Level", [](World& w, Scene&) {
                             GameObject& a = w.CreateObject("A");
                             a.AddComponent<Recorder>();
                             GameObject& b = w.CreateObject("B", &a.GetTransform());
                             b.AddComponent<Recorder>();
                             Journal().push_back("built");
                             return true;
                         }}});
    world.SceneLoaded.SubscribeCallable(this, [](const Scene& scene, LoadSceneMode) {
        Journal().push_back("loaded " + std::to_string(scene.BuildIndex()));
    });
    world.LoadScene(0);
    EXPECT_TRUE(Journal().empty()) << "a load completes on the next frame";
    world.Step(0.016f);
    // The builder finishes first, then each object gets Awake and OnEnable as a pair, A before its
    // child B. SceneLoaded fires ahead of both Starts, and A and B have both had Update before
    // either gets LateUpdate.
    EXPECT_THAT(Journal(), ElementsAre("built", "A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable",
                                       "loaded 0", "A.Start", "B.Start", "A.Update", "B.Update",
                                       "A.LateUpdate", "B.LateUpdate"));
}

TEST_F(LifecycleTest, InactiveObjectAwakensOnFirstActivationAndStartsBeforeItsFirstUpdate) {
    world.CreateScene("Test", -1, [](World& w, Scene&) {
        GameObject& hidden = w.CreateObject("Hidden");
        // Switched off inside the builder, before an Awake would be due, so the object has not yet
        // been active when the scene is ready.
        hidden.SetActive(false);
        hidden.AddComponent<Recorder>().recordUpdates = false;
        return true;
    });
    world.Step(0.016f);
    EXPECT_TRUE(Journal().empty());
    // The argument true lets the search see inactive objects. Awake and OnEnable then run within
    // SetActive, while Start waits for the next step.
    world.FindAllComponents<Recorder>(true).front()->GetGameObject().SetActive(true);
    EXPECT_THAT(Journal(), ElementsAre("Hidden.Awake", "Hidden.OnEnable"));
    world.Step(0.016f);
    EXPECT_THAT(Journal(), ElementsAre("Hidden.Awake", "Hidden.OnEnable", "Hidden.Start"));
}

TEST_F(LifecycleTest, ComponentEnabledLateStartsOnceBeforeItsFirstUpdate) {
    world.CreateScene("Test");
    Recorder& recorder = world.CreateObject("R").AddComponent<Recorder>();
    // Awake and OnEnable have already run in AddComponent, so this adds OnDisable and the step
    // after it adds nothing.
    recorder.SetEnabled(false);
    world.Step(0.016f);
    recorder.SetEnabled(true);
    world.Step(0.016f);
    // Start has already run, so toggling adds just OnDisable and OnEnable, and the last step goes
    // straight to Update.
    recorder.SetEnabled(false);
    recorder.SetEnabled(true);
    world.Step(0.016f);
    EXPECT_THAT(Journal(), ElementsAre("R.Awake", "R.OnEnable", "R.OnDisable", "R.OnEnable",
                                       "R.Start", "R.Update", "R.LateUpdate", "R.OnDisable",
                                       "R.OnEnable", "R.Update", "R.LateUpdate"));
}

TEST_F(LifecycleTest, DestroyRunsAfterTheFrameDisableThenDestroyChildrenFirstAndHandlesReadEmpty) {
    world.CreateScene("Test");
    GameObject& parent = world.CreateObject("Parent");
    Recorder& parentRecorder = parent.AddComponent<Recorder>();
    parentRecorder.recordUpdates = false;
    GameObject& child = world.CreateObject("Child", &parent.GetTransform());
    child.AddComponent<Recorder>().recordUpdates = false;
    world.Step(0.016f);
    Journal().clear();

    Handle<GameObject> parentHandle(parent);
    Handle<GameObject> childHandle(child);
    Handle<Recorder> recorderHandle(parentRecorder);
    // A request only: the journal and the handles stay as they are until the step below, which
    // takes the child down before the parent.
    world.Destroy(parent);
    EXPECT_TRUE(Journal().empty());
    EXPECT_NE(parentHandle, nullptr) << "destruction waits for the end of the frame";
    world.Step(0.016f);
    EXPECT_THAT(Journal(), ElementsAre("Child.OnDisable", "Child.OnDestroy", "Parent.OnDisable",
                                       "Parent.OnDestroy"));
    EXPECT_EQ(parentHandle, nullptr);
    EXPECT_EQ(childHandle, nullptr);
    EXPECT_EQ(recorderHandle, nullptr);
    EXPECT_FALSE(recorderHandle);
    // An empty handle may be compared and tested, but reaching through it throws.
    EXPECT_THROW(recorderHandle->SetEnabled(true), NullHandleError);
    EXPECT_EQ(world.FindObjectByName("Child"), nullptr);
}

TEST_F(LifecycleTest, DeactivatingDisablesTheSubtreeAtOnceAndLookupsSkipIt) {
    world.CreateScene("Test");
    GameObject& root = world.CreateObject("Root");
    GameObject& leaf = world.CreateObject("Leaf", &root.GetTransform());
    leaf.AddComponent<Recorder>().recordUpdates = false;
    world.Step(0.016f);
    Journal().clear();
    root.SetActive(false);
    EXPECT_THAT(Journal(), ElementsAre("Leaf.OnDisable"));
    // The leaf keeps its own flag and is inactive through its root, so switching the root on again
    // is enough to bring it back.
    EXPECT_FALSE(leaf.ActiveInHierarchy());
    EXPECT_TRUE(leaf.ActiveSelf());
    EXPECT_EQ(world.FindObjectByName("Leaf"), nullptr);
    EXPECT_EQ(world.FindFirstComponent<Recorder>(), nullptr);
    root.SetActive(true);
    EXPECT_EQ(world.FindObjectByName("Leaf"), &leaf);
}

TEST_F(LifecycleTest, AFaultInOneComponentIsLoggedAndTheFrameGoesOn) {
    LogCapture log;
    world.CreateScene("Test");
    // Created ahead of Good, so its throw comes first and Good.Update in the journal shows that
    // the frame carried on.
    world.CreateObject("Bad").AddComponent<Faulty>();
    world.CreateObject("Good").AddComponent<Recorder>();
    world.Step(0.016f);
    EXPECT_TRUE(log.Contains("error", "boom"));
    EXPECT_NE(std::find(Journal().begin(), Journal().end(), "Good.Update"), Journal().end());
}

TEST_F(LifecycleTest, ShutdownSendsQuitToEveryComponentBeforeDestroyingThem) {
    world.CreateScene("Test");
    world.CreateObject("A").AddComponent<Recorder>().recordUpdates = false;
    world.Step(0.016f);
    Journal().clear();
    // Does its work at once: no step follows, yet OnDisable and OnDestroy are in the journal.
    world.Shutdown();
    EXPECT_THAT(Journal(), ElementsAre("A.OnApplicationQuit", "A.OnDisable", "A.OnDestroy"));
}

TEST_F(LifecycleTest, LookupsByContractOnTheObjectAndBelowAndTheTypeRegistry) {
    world.CreateScene("Test");
    GameObject& house = world.CreateObject("House");
    GameObject& hatch = world.CreateObject("Hatch", &house.GetTransform());
    Trapdoor& trapdoor = hatch.AddComponent<Trapdoor>();
    // GetComponent looks at the object itself, so the house finds nothing, while the InChildren
    // form reaches the hatch below it.
    EXPECT_EQ(house.GetComponent<IOpenable>(), nullptr);
    EXPECT_EQ(house.GetComponentInChildren<IOpenable>(), &trapdoor);
    EXPECT_EQ(hatch.GetComponent<IOpenable>(), &trapdoor);
    EXPECT_EQ(trapdoor.GetType().Name(), "Trapdoor");
    // Compared by address, so a type must have a single descriptor.
    EXPECT_EQ(trapdoor.GetType().Base(), &Door::StaticType());
    EXPECT_TRUE(trapdoor.GetType().IsA(Door::StaticType()));
    EXPECT_EQ(world.FindFirstComponent<Door>(), &trapdoor);
    // Destroys the component alone; the hatch stays and can still be asked afterwards.
    world.Destroy(trapdoor);
    world.Step(0.016f);
    EXPECT_EQ(hatch.GetComponent<IOpenable>(), nullptr);
}

TEST_F(LifecycleTest, AComponentBeingDestroyedIsFoundByNoLookup) {
    world.CreateScene("Test");
    GameObject& house = world.CreateObject("House");
    GameObject& hatch = world.CreateObject("Hatch", &house.GetTransform());
    Sighting sighting;
    auto& going = hatch.AddComponent<LookingRoundAtItsEnd>();
    going.sighting = &sighting;
    // Added after going, so a lookup that returned the first match would give the dying component
    // if it were still listed.
    Trapdoor& staying = hatch.AddComponent<Trapdoor>();
    world.Step(0.016f);
    world.Destroy(going);
    world.Step(0.016f);
    // While it is told of its end it is no longer among its object's components.
    EXPECT_THAT(sighting.Openables, ElementsAre(&staying));
    EXPECT_THAT(sighting.DoorsFromTheParent, ElementsAre(&staying));
    EXPECT_EQ(sighting.First, &staying);
}

TEST_F(LifecycleTest, FocusChangesReachEnabledComponentsOfActiveObjectsOnce) {
    world.CreateScene("Test");
    auto& enabled = world.CreateObject("Enabled").AddComponent<FocusWatcher>();
    auto& disabled = world.CreateObject("Disabled").AddComponent<FocusWatcher>();
    disabled.SetEnabled(false);
    GameObject& hidden = world.CreateObject("Hidden");
    auto& inactive = hidden.AddComponent<FocusWatcher>();
    hidden.SetActive(false);
    EXPECT_TRUE(world.ApplicationHasFocus());
    world.SetApplicationFocus(true);  // already focused: nothing to tell
    world.SetApplicationFocus(false);
    world.SetApplicationFocus(false);
    world.SetApplicationFocus(true);
    // Four calls but two changes: the world starts out focused, so the first call and the repeated
    // false tell nobody anything.
    EXPECT_THAT(enabled.told, ElementsAre(false, true));
    EXPECT_TRUE(disabled.told.empty());
    EXPECT_TRUE(inactive.told.empty());
}
