/*
 * Runs the start-up flow from the first scene to the main menu, frame by frame, in a world whose
 * scenes are built in code. Bootstrap waits in the first scene until the ads status is decided,
 * then asks for the menu, which opens on the following step. The switcher and the save system sit
 * on a holder that survives scene loads and are reached through static Instance calls. Further
 * tests cover duplicate singletons, the frame rate taken from a screen's refresh ratio, and the
 * time scale.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "game/ads/VendraAdsSDKData.h"
#include "game/flow/TimeController.h"
#include "tests/flow/FlowScenes.h"
#include "tests/flow/FlowTestWorld.h"

using namespace ProjectGrimhalde;
using GrimhaldeTest::TemporaryFolder;

namespace {

class FlowStartup : public ::testing::Test {
protected:
    void SetUp() override {
        GrimhaldeTest::ResetRun(_folder.Path());
        _world.SetSceneList(GrimhaldeTest::FlowSceneList());
        _world.GetClock().timeScale = 1.0f;
    }
    GameScene Active() const { return ScenesSwitcher::Instance()->ActiveScene(); }

    TemporaryFolder _folder;
    Engine::World _world;
};

// Records what SceneLoaded carries and what ActiveScene reads while the subscribers run.
class SceneLoadedProbe : public Engine::Component {
    ENGINE_OBJECT(SceneLoadedProbe, Engine::Component)
public:
    std::vector<std::pair<GameScene, GameScene>> seen;  // carried, ActiveScene at that moment
protected:
    void Awake() override {
        // The switcher must be registered by now, so the probe has to be created after the holder
        // that carries it.
        ScenesSwitcher::Instance()->SceneLoaded.Subscribe(this, &SceneLoadedProbe::OnLoaded);
        // Without this the probe would go with the first scene and miss the later loads.
        Engine::World::Current()->DontDestroyOnLoad(GetGameObject());
    }

private:
    void OnLoaded(GameScene scene) {
        seen.emplace_back(scene, ScenesSwitcher::Instance()->ActiveScene());
    }
};

}  // namespace

TEST_F(FlowStartup, StatusAlreadyKnownOpensTheMenuInTheSameFrame) {
    for (auto status : {InitializationStatusType::Successful, InitializationStatusType::Failed}) {
        SCOPED_TRACE(static_cast<int>(status));
        // A world of its own for each status, so the second pass does not meet the surviving
        // objects of the first.
        Engine::World world;
        world.SetSceneList(GrimhaldeTest::FlowSceneList());
        VendraAdsSDKData::SetInitializationStatus(status);
        world.LoadScene(0);
        // This step opens the start-up scene and runs Bootstrap, which only asks for the menu; the
        // next step opens it.
        world.Step(0.016f);
        EXPECT_TRUE(world.IsSceneLoadPending()) << "the menu is asked for in the first frame";
        world.Step(0.016f);
        EXPECT_EQ(ScenesSwitcher::Instance()->ActiveScene(), GameScene::MainMenu);
        EXPECT_NE(world.FindObjectByName("MainMenuMarker"), nullptr);
        EXPECT_NE(world.FindObjectByName("UndestroyableParent"), nullptr) << "survives the load";
        EXPECT_EQ(world.FindObjectByName("Bootstrap"), nullptr) << "destroyed with its scene";
    }
}

TEST_F(FlowStartup, WaitsFrameByFrameWhileTheStatusIsNone) {
    _world.LoadScene(0);
    for (int frame = 0; frame < 5; ++frame) {
        _world.Step(0.016f);
        ASSERT_FALSE(_world.IsSceneLoadPending());
        ASSERT_EQ(Active(), GameScene::Initialization);
    }
    EXPECT_TRUE(SaveLoadSystem::Instance()->HasRecord()) << "the progress is read first";
    // A failed ads start-up ends the wait just as a successful one does, so the game does not
    // depend on ads.
    VendraAdsSDKData::SetInitializationStatus(InitializationStatusType::Failed);
    _world.Step(0.016f);
    EXPECT_TRUE(_world.IsSceneLoadPending());
    _world.Step(0.016f);
    EXPECT_EQ(Active(), GameScene::MainMenu);
    EXPECT_EQ(VendraAdsSDKData::InitializationStatus(), InitializationStatusType::Failed)
        << "loading scenes leaves the status alone";
}

TEST_F(FlowStartup, SceneLoadedCarriesTheBuildIndexAndActiveSceneAlreadyEqualsIt) {
    _world.SetSceneList([] {
        auto list = GrimhaldeTest::FlowSceneList();
        // Wraps the first scene's builder so that the probe is added after the normal content,
        // when the switcher exists.
        list[0].build = [](Engine::World& world, Engine::Scene& scene) {
            GrimhaldeTest::BuildStartupScene(world, scene);
            world.CreateObject("Probe").AddComponent<SceneLoadedProbe>();
            return true;
        };
        return list;
    }());
    VendraAdsSDKData::SetInitializationStatus(InitializationStatusType::Successful);
    _world.LoadScene(0);
    _world.Step(0.016f);
    _world.Step(0.016f);
    ScenesSwitcher::Instance()->LoadScene(GameScene::Cellar);
    _world.Step(0.016f);
    auto* probe = _world.FindFirstComponent<SceneLoadedProbe>();
    ASSERT_NE(probe, nullptr);
    // The first pair shows that a component created while a scene is being built is subscribed in
    // time for that scene's own event.
    const std::vector<std::pair<GameScene, GameScene>> expected = {
        {GameScene::Initialization, GameScene::Initialization},
        {GameScene::MainMenu, GameScene::MainMenu},
        {GameScene::Cellar, GameScene::Cellar}};
    EXPECT_EQ(probe->seen, expected);
}

TEST_F(FlowStartup, ASecondSingletonDestroysItsWholeObjectAndTheFirstKeepsWorking) {
    VendraAdsSDKData::SetInitializationStatus(InitializationStatusType::Successful);
    _world.LoadScene(0);
    _world.Step(0.016f);
    ScenesSwitcher* first = ScenesSwitcher::Instance();
    Engine::GameObject& copy = _world.CreateObject("SecondHolder");
    // Attached before the second switcher is added, so the duplicate already has a child when it
    // finds the first one registered.
    Engine::GameObject& child = _world.CreateObject("Child", &copy.GetTransform());
    copy.AddComponent<ScenesSwitcher>();
    Engine::Handle<Engine::GameObject> copyHandle(copy), childHandle(child);
    _world.Step(0.016f);
    EXPECT_EQ(copyHandle, nullptr);
    EXPECT_EQ(childHandle, nullptr) << "everything under the duplicate goes too";
    EXPECT_EQ(ScenesSwitcher::Instance(), first);
    _world.Step(0.016f);
    EXPECT_EQ(first->ActiveScene(), GameScene::MainMenu);

    // Once the registered one's object is gone, the next instance registers normally.
    Engine::GameObject& dispatcherObject = _world.CreateObject("D1");
    dispatcherObject.AddComponent<GameEventsDispatcher>();
    GameEventsDispatcher* registered = GameEventsDispatcher::Instance();
    // Registration happens inside AddComponent, with no step in between.
    EXPECT_EQ(registered, dispatcherObject.GetComponent<GameEventsDispatcher>());
    _world.Destroy(dispatcherObject);
    // The step carries out the destruction; after it Instance is null and does not point at the
    // dead component.
    _world.Step(0.016f);
    EXPECT_EQ(GameEventsDispatcher::Instance(), nullptr);
    Engine::GameObject& next = _world.CreateObject("D2");
    next.AddComponent<GameEventsDispatcher>();
    EXPECT_EQ(GameEventsDispatcher::Instance(), next.GetComponent<GameEventsDispatcher>());
}

TEST_F(FlowStartup, ASecondUndestroyableParentIsMarkedAndThenDestroyedWhole) {
    VendraAdsSDKData::SetInitializationStatus(InitializationStatusType::Successful);
    _world.LoadScene(0);
    _world.Step(0.016f);
    Engine::GameObject& second = _world.CreateObject("SecondParent");
    second.AddComponent<UndestroyableParent>();
    // The mark is set inside AddComponent, before any step. The menu load in the next step spares
    // objects in the survivors scene, so the handle turns null only because the duplicate destroys
    // itself.
    EXPECT_EQ(&second.GetScene(), &_world.SurvivorsScene());
    Engine::Handle<Engine::GameObject> handle(second);
    _world.Step(0.016f);
    EXPECT_EQ(handle, nullptr);
    EXPECT_NE(UndestroyableParent::Instance(), nullptr);
}

TEST(FramerateControllerTest, TruncatesTheRatioAndFallsBackTo60WhenTheScreenDoesNotSay) {
    struct Case {
        uint32_t numerator, denominator;
        int expected;
    };
    // 60000 / 1001 is about 59.94 and is cut to 59, not rounded to 60. 1 / 2 is cut to 0, which is
    // no usable rate, so 60 is used. A zero denominator must be caught before the division, and
    // 4294967295 does not fit in an int, so both also give 60.
    const Case cases[] = {
        {60, 1, 60}, {60000, 1001, 59}, {5994, 100, 59}, {144, 1, 144},        {0, 0, 60},
        {60, 0, 60}, {0, 1, 60},        {1, 2, 60},      {4294967295u, 1, 60},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FramerateController::TargetFrameRateFor(c.numerator, c.denominator), c.expected)
            << c.numerator << "/" << c.denominator;
    }
}

TEST(FramerateControllerTest, WithoutAScreenTheStartUpSetsSixty) {
    Engine::World world;
    // Sets another value first, so the 60 below must come from the component and cannot be left
    // over from an earlier test.
    Engine::Application::SetTargetFrameRate(-1);
    world.CreateObject("Rate").AddComponent<FramerateController>();
    EXPECT_EQ(Engine::Application::TargetFrameRate(), 60);
}

TEST(TimeControllerTest, FreezesAndNormalisesTheTimeScale) {
    Engine::World world;
    TimeController::FreezeTime();
    // Compared exactly and without a step in between: the scale jumps straight to 0 and back to 1
    // and is not eased over frames.
    EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);
    TimeController::NormilizeTime();
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
}
