/*
 * Checks an event channel that keeps a list of callbacks and calls them on Publish(). A channel
 * tells two empty states apart: one that never had a list reports an error, one whose list has run
 * empty reports a warning. Messages appear only when the matching flags are set, which MakeLoud
 * does, and a LogCapture collects them for comparison. The later tests cover changes to the list
 * during a publication and subscribers that are destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "toolkit/Events/ScriptableEvent.h"

using Quillmere::Toolwright::Events::ScriptableEvent;

namespace Listeners {

// A plain object as subscriber, outside the engine's object system. Its namespace and type name
// appear in the text LogInfo() is expected to write, so renaming or moving it breaks that test.
struct Counter {
    int calls = 0;
    ScriptableEvent* channel = nullptr;
    Counter* other = nullptr;
    void Hit() { ++calls; }
    // Does the same as Hit() under another name, because a callback is told apart by its method as
    // well as its object.
    void Other() { ++calls; }
    // Changes the list while Publish() is walking it. Both `channel` and `other` must be set
    // before the call.
    void SubscribeAnother() {
        ++calls;
        channel->Subscribe(TOOLWRIGHT_CALLBACK(other, &Counter::Hit));
    }
    void RemoveSelf() {
        ++calls;
        channel->Unsubscribe(TOOLWRIGHT_CALLBACK(this, &Counter::RemoveSelf));
    }
};

// A component, so a world can destroy it while it is still subscribed.
struct Listener : Engine::Component {
    ENGINE_OBJECT(Listener, Engine::Component)
public:
    int calls = 0;
    void Hit() { ++calls; }
};

}  // namespace Listeners

using Listeners::Counter;

namespace {

// The flags are off on a new channel, as the quiet channel test shows. The name is set because the
// expected messages contain it.
void MakeLoud(ScriptableEvent& channel) {
    channel.SetName("RequestToReward");
    channel._logDataClearing = channel._logSubscription = channel._logUnsubscription = true;
    channel._logReSubscription = channel._logPublishingWithoutSubscribers = true;
    channel._logAccessingNonExistentSubscribersListError = true;
    channel._logNonExistentSubscriberDeleting = true;
}

}  // namespace

TEST(ScriptableEventTest, MissingListThenEmptyListAreReportedDifferently) {
    ScriptableEvent channel;
    MakeLoud(channel);
    Counter counter;
    Engine::LogCapture log;
    EXPECT_FALSE(channel.Publish());
    EXPECT_TRUE(log.Contains("error", "Обращение к несуществующему списку подписчиков."));
    channel.Unsubscribe(TOOLWRIGHT_CALLBACK(&counter, &Counter::Hit));
    // Two errors, one from Publish() and one from Unsubscribe(): neither call creates the list.
    EXPECT_EQ(log.Count("error"), 2u) << "unsubscribing from a fresh channel reports it too";
    EXPECT_EQ(channel.SubscribersCount(), 0);

    log.Clear();
    // Subscribing creates the list and unsubscribing leaves it empty, so the next Publish() gives
    // a warning where the first gave an error.
    channel.Subscribe(TOOLWRIGHT_CALLBACK(&counter, &Counter::Hit));
    channel.Unsubscribe(TOOLWRIGHT_CALLBACK(&counter, &Counter::Hit));
    EXPECT_FALSE(channel.Publish());
    const std::vector<Engine::LogCapture::Line> expected = {
        {"info", "Callback подписался на событие RequestToReward."},
        {"info", "Callback отписался от события RequestToReward."},
        {"warning", "Попытка публикации события RequestToReward без подписчиков. Отмена операции."},
    };
    const auto lines = log.Lines();
    // Equal sizes are required before the loop, which indexes both lists together.
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].level, expected[i].level);
        EXPECT_EQ(lines[i].text, expected[i].text);
    }
    EXPECT_EQ(counter.calls, 0);
}

TEST(ScriptableEventTest, DuplicatesAreRefusedAndUnknownSubscribersReported) {
    ScriptableEvent channel;
    MakeLoud(channel);
    Counter counter;
    channel.Subscribe(TOOLWRIGHT_CALLBACK(&counter, &Counter::Hit));
    Engine::LogCapture log;
    channel.Subscribe(TOOLWRIGHT_CALLBACK(&counter, &Counter::Hit));
    EXPECT_EQ(channel.SubscribersCount(), 1);
    EXPECT_TRUE(log.Contains("warning",
                             "Попытка повторного добавления Callback в список подписчиков события "
                             "RequestToReward. Отмена операции."));
    // The object is subscribed, but with Hit(), so this pair is unknown and the entry stays.
    channel.Unsubscribe(TOOLWRIGHT_CALLBACK(&counter, &Counter::Other));
    EXPECT_TRUE(log.Contains("error",
                             "Попытка удалить несуществующего подписчика Callback из списка "
                             "подписчиков события RequestToReward."));
    EXPECT_TRUE(channel.Publish());
    // One call, not two: the refused duplicate was not stored.
    EXPECT_EQ(counter.calls, 1);
}

TEST(ScriptableEventTest, ClearingKeepsAnEmptyListAndLogsEvenWithoutOne) {
    // Clearing a channel that never had a list still logs its message.
    ScriptableEvent fresh;
    MakeLoud(fresh);
    Engine::LogCapture log;
    fresh.ClearSubscribersData();
    EXPECT_TRUE(log.Contains("info", "Данные о подписчиках события RequestToReward очищены."));
    EXPECT_EQ(fresh.SubscribersCount(), 0);

    ScriptableEvent channel;
    MakeLoud(channel);
    Counter counter;
    channel.Subscribe(TOOLWRIGHT_CALLBACK(&counter, &Counter::Hit));
    // Disabling the channel drops the subscribers just as clearing does.
    channel.OnDisable();
    EXPECT_EQ(channel.SubscribersCount(), 0);
    log.Clear();
    EXPECT_FALSE(channel.Publish());
    EXPECT_TRUE(log.Contains("warning", "без подписчиков")) << "empty list, not a missing one";
    EXPECT_EQ(log.Count("error"), 0u);
}

// Repeats the calls that are reported on a loud channel: publishing without a list, unknown and
// duplicate subscribers, publishing an empty list, and clearing.
TEST(ScriptableEventTest, AQuietChannelLogsNothing) {
    ScriptableEvent channel;
    Counter counter;
    Engine::LogCapture log;
    channel.Publish();
    channel.Unsubscribe(TOOLWRIGHT_CALLBACK(&counter, &Counter::Hit));
    channel.Subscribe(TOOLWRIGHT_CALLBACK(&counter, &Counter::Hit));
    channel.Subscribe(TOOLWRIGHT_CALLBACK(&counter, &Counter::Hit));
    channel.Unsubscribe(TOOLWRIGHT_CALLBACK(&counter, &Counter::Hit));
    channel.Unsubscribe(TOOLWRIGHT_CALLBACK(&counter, &Counter::Hit));
    channel.Publish();
    channel.ClearSubscribersData();
    EXPECT_TRUE(log.Lines().empty());
}

TEST(ScriptableEventTest, LogInfoListsTheSubscribersInOrder) {
    ScriptableEvent channel;
    channel.SetName("ShakeTrigger");
    Counter a, b;
    Engine::LogCapture log;
    // Writes regardless of the flags, which are not set here; it is having no subscribers that
    // keeps it silent.
    channel.LogInfo();
    EXPECT_TRUE(log.Lines().empty()) << "an empty channel writes nothing";
    channel.Subscribe(TOOLWRIGHT_CALLBACK(&a, &Counter::Hit));
    channel.Subscribe(TOOLWRIGHT_CALLBACK(&b, &Counter::Other));
    channel.LogInfo();
    // The whole report is one log entry with line breaks inside, not one entry per subscriber.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, "info");
    EXPECT_EQ(log.Lines()[0].text,
              "Имя события: ShakeTrigger\nКол-во подписчиков: 2\n\nПодробная информация о "
              "подписчиках:\n\nИмя метода: Hit\nПринадлежит: Listeners::Counter \n\nИмя метода: "
              "Other\nПринадлежит: Listeners::Counter \n\n");
}

// The list starts as adder 0, empty 1, remover 2, after 3. The adder appends `added` at 4. When
// the remover at 2 takes itself out, `after` moves to 2 and `added` to 3; the walk goes on at 3,
// so it calls `added` and passes over `after`. Adder, the empty entry, `after` and `added` remain:
// four.
TEST(ScriptableEventTest, PublicationWalksTheLiveList) {
    ScriptableEvent channel;
    Counter adder, added, remover, after;
    adder.channel = remover.channel = &channel;
    adder.other = &added;
    channel.Subscribe(TOOLWRIGHT_CALLBACK(&adder, &Counter::SubscribeAnother));
    channel.Subscribe(ScriptableEvent::Callback{});  // an empty entry is skipped
    channel.Subscribe(TOOLWRIGHT_CALLBACK(&remover, &Counter::RemoveSelf));
    channel.Subscribe(TOOLWRIGHT_CALLBACK(&after, &Counter::Hit));
    EXPECT_TRUE(channel.Publish());
    EXPECT_EQ(adder.calls, 1);
    EXPECT_EQ(added.calls, 1) << "a subscriber added during the walk is called in it";
    EXPECT_EQ(remover.calls, 1);
    EXPECT_EQ(after.calls, 0) << "removing an entry shifts the next one onto the walked index";
    EXPECT_EQ(channel.SubscribersCount(), 4);
}

TEST(ScriptableEventTest, NameComesFromTheAssetFileWhenNotAuthored) {
    ScriptableEvent channel;
    // No SetName() here, so the name is the file name without its folder and extension.
    channel.SetAssetPath("config/events/RequestToReward.json");
    EXPECT_EQ(channel.Name(), "RequestToReward");
}

TEST(ScriptableEventTest, ANewComponentWhereADestroyedSubscriberLivedIsANewSubscriber) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer holds freed blocks back, so no address comes back";
#endif
    Engine::World world;
    world.CreateScene("Channel");
    ScriptableEvent channel;
    auto* gone = &world.CreateObject("Gone").AddComponent<Listeners::Listener>();
    channel.Subscribe(TOOLWRIGHT_CALLBACK(gone, &Listeners::Listener::Hit));
    // Kept for comparison only: once the object is destroyed, nothing may be read through it.
    const void* address = gone;
    world.Destroy(gone->GetGameObject());
    // Destroy() is followed by a step before the count is checked, so that the removal has been
    // carried out.
    world.Step(0.02f);
    EXPECT_EQ(channel.SubscribersCount(), 0) << "a destroyed subscriber no longer counts";

    // The allocator hands a freed block of the same size straight back, as a new scene would.
    Listeners::Listener* reborn = nullptr;
    // Components made at other addresses stay alive and keep their blocks, so each further try
    // gets a different one.
    for (int i = 0; i < 32 && reborn == nullptr; ++i) {
        auto& made = world.CreateObject("Reborn").AddComponent<Listeners::Listener>();
        if (&made == address) {
            reborn = &made;
        }
    }
    ASSERT_NE(reborn, nullptr) << "no component was made at the freed address";
    channel.Subscribe(TOOLWRIGHT_CALLBACK(reborn, &Listeners::Listener::Hit));
    // A channel that compared bare addresses would take the new component for the destroyed one
    // and refuse it as a duplicate.
    EXPECT_EQ(channel.SubscribersCount(), 1);
    EXPECT_TRUE(channel.Publish());
    EXPECT_EQ(reborn->calls, 1);
    channel.Subscribe(TOOLWRIGHT_CALLBACK(reborn, &Listeners::Listener::Hit));
    EXPECT_EQ(channel.SubscribersCount(), 1) << "the same live object is still a duplicate";
}
