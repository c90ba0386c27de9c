// g++ 12 reports a false -Wrestrict inside std::string concatenation at -O3 (its bug 105329).
#pragma GCC diagnostic ignored "-Wrestrict"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/flow/FlowScenes.h"
#include "tests/flow/FlowTestWorld.h"

using namespace ProjectGrimhalde;

namespace {

// Shared by the listeners of every test here, as "label:EventName" in call order. It outlives a
// test, so each test clears it before anything is published.
std::vector<std::string> journal;

// A scene component that subscribes when it starts and never unsubscribes, as the game's do.
class EventListener : public Engine::Component {
    ENGINE_OBJECT(EventListener, Engine::Component)
public:
    std::string label;
    bool republish = false;

    void Handle(GameEvent gameEvent) {
        // Written before any republishing, so an outer event stands ahead of the one it causes.
        journal.push_back(label + ":" + Engine::EnumName(gameEvent));
        // Tied to one event on purpose: the nested GrimhaldeScreamingStart comes back into this
        // same method, fails this condition and so ends the recursion after one level.
        if (republish && gameEvent == GameEvent::LightHitsGrimhalde) {
            GameEventsDispatcher::Instance()->Publish(GameEvent::GrimhaldeScreamingStart);
        }
    }

protected:
    void Start() override {
        // A listener hears nothing before its Start has run, which is why the tests step the world
        // once before they publish to it.
        GameEventsDispatcher::Instance()->OnEventPublished.Subscribe(this, &EventListener::Handle);
    }
};

}  // namespace

TEST(GameEventsDispatcherTest, NoSubscriberDoesNothingAndEverySubscriberGetsEveryValue) {
    journal.clear();
    Engine::World world;
    auto& dispatcher = world.CreateObject("Dispatcher").AddComponent<GameEventsDispatcher>();
    for (const auto& entry : Engine::EnumTraits<GameEvent>::entries) {
        dispatcher.Publish(entry.value);
    }
    EXPECT_TRUE(journal.empty());
    auto& listener = world.CreateObject("A").AddComponent<EventListener>();
    listener.label = "A";
    world.Step(0.016f);
    for (const auto& entry : Engine::EnumTraits<GameEvent>::entries) {
        dispatcher.Publish(entry.value);
    }
    // One listener and one call per enum value give eight entries; the first and last names below
    // also pin the order to that of the enum table.
    ASSERT_EQ(journal.size(), 8u);
    EXPECT_EQ(journal.front(), "A:OnPauseScreenOpen");
    EXPECT_EQ(journal.back(), "A:FramedPhotoTaken");
}

TEST(GameEventsDispatcherTest, ANestedPublicationReachesEveryoneBeforeTheOuterOneGoesOn) {
    journal.clear();
    Engine::World world;
    auto& dispatcher = world.CreateObject("Dispatcher").AddComponent<GameEventsDispatcher>();
    auto& first = world.CreateObject("A").AddComponent<EventListener>();
    first.label = "A";
    // Only A republishes, and it is created before B, so B's two entries show whether the nested
    // event overtakes the outer one.
    first.republish = true;
    world.CreateObject("B").AddComponent<EventListener>().label = "B";
    world.Step(0.016f);
    dispatcher.Publish(GameEvent::LightHitsGrimhalde);
    // A gets the outer event and publishes inside its handler; that call reaches A and B before it
    // returns, and only then does B get the outer event. A queued dispatcher would put
    // B:LightHitsGrimhalde second.
    const std::vector<std::string> expected = {"A:LightHitsGrimhalde", "A:GrimhaldeScreamingStart",
                                               "B:GrimhaldeScreamingStart", "B:LightHitsGrimhalde"};
    EXPECT_EQ(journal, expected);
}

TEST(GameEventsDispatcherTest, AfterASceneChangeOnlyTheNewScenesSubscribersAreCalled) {
    journal.clear();
    GrimhaldeTest::TemporaryFolder folder;
    GrimhaldeTest::ResetRun(folder.Path());
    Engine::World world;
    auto list = GrimhaldeTest::FlowSceneList();
    for (int index : {2, 4}) {
        const std::string label = list[index].name;
        // The label is captured by value because the builder runs at LoadScene, long after this
        // loop pass has ended.
        list[index].build = [label](Engine::World& w, Engine::Scene&) {
            w.CreateObject("Dispatcher").AddComponent<GameEventsDispatcher>();
            w.CreateObject("Listener").AddComponent<EventListener>().label = label;
            return true;
        };
    }
    world.SetSceneList(list);
    world.LoadScene(2);
    world.Step(0.016f);
    // Instance() is looked up again after each load, as each of the two scenes builds its own
    // dispatcher.
    GameEventsDispatcher::Instance()->Publish(GameEvent::RadioLaughted);
    world.LoadScene(4);
    world.Step(0.016f);
    GameEventsDispatcher::Instance()->Publish(GameEvent::PlayerCatched);
    // A Mansion listener still subscribed after the change would add a third entry,
    // "Mansion:PlayerCatched".
    const std::vector<std::string> expected = {"Mansion:RadioLaughted", "Cellar:PlayerCatched"};
    EXPECT_EQ(journal, expected);
}
