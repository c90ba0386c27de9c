#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/World.h"

using namespace Engine;

namespace {

class Ticker : public Component {
    ENGINE_OBJECT(Ticker, Component)
public:
    static void Reflect(TypeBuilder<Ticker>& type) { type.Method("Ring", &Ticker::Ring); }

    std::vector<double> ticks;
    int rings = 0;
    bool finished = false;

    Routine TickEvery(float seconds, int count) {
        WaitForSeconds wait{seconds};  // one wait object, awaited on every pass
        for (int i = 0; i < count; ++i) {
            co_await wait;
            ticks.push_back(Time::GameTime());
        }
        finished = true;
    }
    Routine Forever() {
        while (true) {
            co_await WaitForNextFrame{};
            ticks.push_back(Time::GameTime());
        }
    }
    void Ring() { ++rings; }
};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.CreateScene("Test");
        ticker = &world.CreateObject("Ticker").AddComponent<Ticker>();
    }
    void Run(int frames, float dt = 0.1f) {
        for (int i = 0; i < frames; ++i) {
            world.Step(dt);
        }
    }
    World world;
    Ticker* ticker = nullptr;
};

struct Nest : Component {
    ENGINE_OBJECT(Nest, Component)
public:
    std::vector<int>* order = nullptr;
    Routine Inner(int id) {
        co_await WaitForSeconds{0.1f};
        order->push_back(id);
    }
    Routine Outer() {
        co_await Inner(1);
        order->push_back(2);
        co_await WaitUntil{[this] { return order->size() >= 3; }};
        order->push_back(4);
    }
    Routine Third() {
        co_await WaitForSeconds{0.2f};
        order->push_back(3);
    }
};
struct Counter : Component {
    ENGINE_OBJECT(Counter, Component)
public:
    int resumes = 0;
    Routine Loop() {
        while (true) {
            co_await WaitForEndOfFrame{};
            ++resumes;
        }
    }
};

}  // namespace

TEST_F(RoutineTest, WaitsCountScaledTimeAndStandStillAtTimeScaleZero) {
    ticker->StartRoutine(ticker->TickEvery(0.25f, 3));
    ticker->Invoke("Ring", 0.45f);
    Run(2);  // t = 0.2
    EXPECT_TRUE(ticker->ticks.empty());
    Time::SetTimeScale(0.0f);
    Run(50);
    EXPECT_TRUE(ticker->ticks.empty()) << "frozen time holds routine waits";
    EXPECT_EQ(ticker->rings, 0) << "frozen time holds scheduled calls";
    Time::SetTimeScale(1.0f);
    Run(7);  // t = 0.9
    ASSERT_EQ(ticker->ticks.size(), 3u);
    EXPECT_NEAR(ticker->ticks[0], 0.3, 1e-6);
    EXPECT_NEAR(ticker->ticks[1], 0.6, 1e-6) << "each wait starts when the routine resumes";
    EXPECT_NEAR(ticker->ticks[2], 0.9, 1e-6);
    EXPECT_TRUE(ticker->finished);
    EXPECT_EQ(ticker->rings, 1);
}

TEST_F(RoutineTest, StoppedRoutineDropsItsPendingWait) {
    RoutineHandle routine = ticker->StartRoutine(ticker->TickEvery(0.1f, 100));
    Run(3);
    const size_t before = ticker->ticks.size();
    ticker->StopRoutine(routine);
    EXPECT_FALSE(world.GetScheduler().IsRunning(routine));
    Run(10);
    EXPECT_EQ(ticker->ticks.size(), before);
    // A new routine reusing the freed slot is not woken by the old routine's timer.
    ticker->StartRoutine(ticker->TickEvery(10.0f, 1));
    Run(5);
    EXPECT_EQ(ticker->ticks.size(), before);
}

TEST_F(RoutineTest, RoutinesEndWithDeactivationButNotWithDisabling) {
    ticker->StartRoutine(ticker->Forever());
    Run(2);
    ticker->SetEnabled(false);
    Run(2);
    EXPECT_EQ(ticker->ticks.size(), 4u) << "a disabled component's routines go on";
    ticker->GetGameObject().SetActive(false);
    ticker->GetGameObject().SetActive(true);
    Run(2);
    EXPECT_EQ(ticker->ticks.size(), 4u);
    EXPECT_EQ(world.GetScheduler().RunningCount(), 0u);
}

TEST_F(RoutineTest, ScheduledCallsSurviveDisablingEndWithDestructionAndCancelByName) {
    ticker->Invoke("Ring", 0.15f);
    ticker->SetEnabled(false);
    Run(2);
    EXPECT_EQ(ticker->rings, 1);

    ticker->Invoke("Ring", 0.15f);
    ticker->Invoke("Ring", 0.15f);
    EXPECT_TRUE(ticker->IsInvoking("Ring"));
    ticker->CancelInvoke("Ring");
    EXPECT_FALSE(ticker->IsInvoking("Ring"));
    Run(2);
    EXPECT_EQ(ticker->rings, 1);

    ticker->Invoke("Ring", 0.05f);
    world.Destroy(ticker->GetGameObject());
    Run(3);
    EXPECT_EQ(world.GetScheduler().RunningCount(), 0u);
}

TEST_F(RoutineTest, EqualTimesRunInQueueOrderAndNestedRoutinesAreAwaited) {
    std::vector<int> order;
    Nest& nest = world.CreateObject("Nest").AddComponent<Nest>();
    nest.order = &order;
    nest.StartRoutine(nest.Outer());
    nest.StartRoutine(nest.Third());
    Run(4);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(RoutineTest, EndOfFrameWaitResumesAfterTheFrameAndNeverInTheSameFrameTwice) {
    Counter& counter = world.CreateObject("Counter").AddComponent<Counter>();
    counter.StartRoutine(counter.Loop());
    Run(5);
    EXPECT_EQ(counter.resumes, 5);
}
