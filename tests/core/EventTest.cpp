/*
 * Checks how Event delivers values to component methods and callables: order, nesting, changes
 * during a publication, destroyed subscribers and tokens. Listeners made by the fixture append
 * "name:value" to one shared log. Tests subscribe, publish and compare that log with a list, which
 * checks who was called, with what and in which order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/World.h"

using namespace Engine;

namespace {

struct Listener : Component {
    ENGINE_OBJECT(Listener, Component)
public:
    std::vector<std::string>* log = nullptr;
    Event<int>* event = nullptr;
    void Handle(int value) { log->push_back(Name() + ":" + std::to_string(value)); }
    void HandleAndRepublish(int value) {
        Handle(value);
        // Republishing just for 1 ends the recursion: the nested 2 passes through here without
        // publishing again.
        if (value == 1) {
            event->Publish(2);
        }
    }
    void HandleAndUnsubscribeOther(int value) {
        Handle(value);
        // Takes other off and puts it back while the publication is under way, so the subscriber
        // count ends as it began although the list was changed twice.
        event->Unsubscribe(other, &Listener::Handle);
        event->Subscribe(other, &Listener::Handle);
    }
    Listener* other = nullptr;
};

class EventTest : public ::testing::Test {
protected:
    void SetUp() override { world.CreateScene("Test"); }
    Listener& Make(const char* name) {
        Listener& listener = world.CreateObject(name).AddComponent<Listener>();
        listener.log = &log;
        listener.event = &event;
        return listener;
    }
    // Declared first and so destroyed last: the listeners, which belong to the world, are still
    // there when the event goes.
    World world;
    Event<int> event;
    std::vector<std::string> log;
};

}  // namespace

TEST_F(EventTest, SubscriptionOrderTwiceMeansTwiceAndUnsubscribeRemovesOne) {
    Listener& a = Make("a");
    Listener& b = Make("b");
    event.Publish(0);  // nobody listens: nothing happens
    event.Subscribe(&a, &Listener::Handle);
    event.Subscribe(&b, &Listener::Handle);
    event.Subscribe(&a, &Listener::Handle);
    event.Publish(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1", "a:1"}));
    log.clear();
    // Two subscriptions of a exist and one goes; a:2 ahead of b:2 shows that the earlier one
    // stayed.
    event.Unsubscribe(&a, &Listener::Handle);
    event.Publish(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a:2", "b:2"}));
}

TEST_F(EventTest, NestedPublicationReachesEveryoneBeforeTheOuterOneGoesOn) {
    Listener& a = Make("a");
    Listener& b = Make("b");
    event.Subscribe(&a, &Listener::HandleAndRepublish);
    event.Subscribe(&b, &Listener::Handle);
    event.Publish(1);
    // The handler of a publishes 2 while b is still waiting for 1, so b sees 2 before 1.
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "a:2", "b:2", "b:1"}));
}

TEST_F(EventTest, APublicationWalksTheListAsItStoodWhenItBegan) {
    Listener& a = Make("a");
    Listener& b = Make("b");
    a.other = &b;
    event.Subscribe(&a, &Listener::HandleAndUnsubscribeOther);
    event.Subscribe(&b, &Listener::Handle);
    event.Publish(1);
    // b was removed and added again during the walk; the walk still calls the b it started with.
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1"}));
    EXPECT_EQ(event.SubscriberCount(), 2u);
}

TEST_F(EventTest, ADestroyedSubscriberIsNeverCalled) {
    Listener& a = Make("a");
    Listener& b = Make("b");
    event.Subscribe(&a, &Listener::Handle);
    event.Subscribe(&b, &Listener::Handle);
    world.Destroy(a.GetGameObject());
    // Destroy takes effect at the end of a frame, so this step is needed before the listener is
    // really gone.
    world.Step(0.016f);
    event.Publish(3);
    EXPECT_EQ(log, (std::vector<std::string>{"b:3"}));
}

TEST_F(EventTest, ATokenEndsItsOwnSubscriptionWhenReleasedMovedOrGone) {
    Listener& a = Make("a");
    Listener& b = Make("b");
    Subscription first = event.Connect(&a, &Listener::Handle);
    event.Subscribe(&b, &Listener::Handle);
    {
        Subscription second = event.Connect(&a, &Listener::Handle);
        event.Publish(1);
        EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1", "a:1"}));
    }
    log.clear();
    event.Publish(2);  // the token that went took its own subscription, not the first one
    EXPECT_EQ(log, (std::vector<std::string>{"a:2", "b:2"}));

    Subscription moved = std::move(first);
    EXPECT_FALSE(first.IsActive());
    first.Release();  // a moved-from token ends nothing
    EXPECT_EQ(event.SubscriberCount(), 2u);
    moved.Release();
    EXPECT_FALSE(moved.IsActive());
    log.clear();
    event.Publish(3);
    EXPECT_EQ(log, (std::vector<std::string>{"b:3"}));
}

TEST_F(EventTest, ATokenReleasedDuringAPublicationOrAfterItsEventIsHarmless) {
    Listener& a = Make("a");
    Subscription token;
    // The callable captures token by reference and releases it while it is being called, so token
    // has to be declared beforehand and live as long as the subscription. The second publication
    // then reaches a alone.
    token = event.ConnectCallable([&](int value) {
        log.push_back("callable:" + std::to_string(value));
        token.Release();
    });
    event.Subscribe(&a, &Listener::Handle);
    event.Publish(1);
    event.Publish(2);
    EXPECT_EQ(log, (std::vector<std::string>{"callable:1", "a:1", "a:2"}));

    auto shortLived = std::make_unique<Event<int>>();
    Subscription outliving = shortLived->Connect(&a, &Listener::Handle);
    shortLived.reset();
    outliving.Release();  // its event is gone: nothing to end, nothing touched
    EXPECT_FALSE(outliving.IsActive());
}
