/*
 * Tests coroutine routines and calls scheduled by name: which frame each wait ends on, and what
 * stops them. Components record ticks, frame numbers or counts as their routines resume, and the
 * tests drive the World with fixed steps so the due frame can be worked out by hand. Waits run on
 * game time and are served from World::Step, so nothing moves between steps.
 */
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/World.h"

using namespace Engine;

namespace {

class Ticker : public Component {
    ENGINE_OBJECT(Ticker, Component)
public:
    // Registers Ring under its name, which is how Invoke, IsInvoking and CancelInvoke refer to it.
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
    // Has no end of its own, so it shows whether something outside stopped it.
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
        // Entries 1 and 2 come from this routine, so it stays here until Third adds the next one.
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

// Starts its routine from its first Update, and notes the frame of every step the routine takes.
struct Stepper : Component {
    ENGINE_OBJECT(Stepper, Component)
public:
    enum class Pattern { NextFrame, ZeroSeconds, TimedThenNextFrame };
    Pattern pattern = Pattern::NextFrame;
    std::vector<uint64_t> frames;

protected:
    // Starting here rather than in the test puts the first step inside frame 0, and leaves time to
    // set the pattern after AddComponent.
    void Update() override {
        if (!_begun) {
            _begun = true;
            StartRoutine(Steps());
        }
    }

private:
    Routine Steps() {
        while (true) {
            frames.push_back(Time::FrameCount());
            if (pattern == Pattern::NextFrame) {
                co_await WaitForNextFrame{};
            } else if (pattern == Pattern::ZeroSeconds) {
                co_await WaitForSeconds{0.0f};
            } else {
                co_await WaitForSeconds{0.1f};
                frames.push_back(Time::FrameCount());
                co_await WaitForNextFrame{};
            }
        }
    }
    bool _begun = false;
};

}  // namespace

TEST_F(RoutineTest, AStepThenAFrameWaitTakesOneStepPerFrameWhereverItWaits) {
    struct Case {
        Stepper::Pattern pattern;
        std::vector<uint64_t> frames;
    };
    const Case cases[] = {
        {Stepper::Pattern::NextFrame, {0, 1, 2, 3, 4, 5}},
        {Stepper::Pattern::ZeroSeconds, {0, 1, 2, 3, 4, 5}},
        // 0.1 s at 0.02 s a frame: resumes at frame 5, then the next frame is 6.
        {Stepper::Pattern::TimedThenNextFrame, {0, 5, 6, 11}},
    };
    for (const Case& c : cases) {
        World local;
        local.CreateScene("Steps");
        Stepper& stepper = local.CreateObject("Stepper").AddComponent<Stepper>();
        stepper.pattern = c.pattern;
        // Twelve frames, 0 to 11, just reach the second timed wait: it begins at frame 6 and takes
        // 5 frames of 0.02 s. The other patterns need only frames 0 to 5.
        const int frames = c.pattern == Stepper::Pattern::TimedThenNextFrame ? 12 : 6;
        for (int i = 0; i < frames; ++i) {
            local.Step(0.02f);
        }
        EXPECT_EQ(stepper.frames, c.frames) << "pattern " << static_cast<int>(c.pattern);
    }
}

TEST_F(RoutineTest, WaitsAndCallsFallDueOnTheFrameThatReachesThemDespiteFloatSteps) {
    struct Case {
        float frameSeconds;
        uint64_t framesPerWait;
    };
    // 0.3 s is 15 frames of 0.02 s or 18 of a sixtieth. Neither step is exact as a float, so a
    // plain sum could fall just short and slip a frame.
    for (const Case c : {Case{0.02f, 15}, Case{1.0f / 60.0f, 18}}) {
        World local;
        local.CreateScene("Timing");
        Ticker& timed = local.CreateObject("Ticker").AddComponent<Ticker>();
        std::vector<uint64_t> frames;
        // The references are parameters, not captures, because parameters live in the coroutine
        // frame. Captures would die with the temporary lambda while the routine still waits.
        timed.StartRoutine([](Ticker& self, std::vector<uint64_t>& out) -> Routine {
            WaitForSeconds interval{0.3f};
            for (int i = 0; i < 3; ++i) {
                co_await interval;
                out.push_back(Time::FrameCount());
            }
            (void)self;
        }(timed, frames));
        timed.Invoke("Ring", 0.3f);
        int ringsAtDue = -1;
        // Two frames beyond the third due frame, so an extra or late resume would show in the
        // list.
        for (uint64_t frame = 0; frame < 3 * c.framesPerWait + 2; ++frame) {
            local.Step(c.frameSeconds);
            // Sampled right after the due frame, 14 for a 0.02 s step, so a call one frame late
            // would read 0.
            if (frame == c.framesPerWait - 1) {
                ringsAtDue = timed.rings;
            }
        }
        // Frame k ends at (k + 1) steps of game time.
        const uint64_t n = c.framesPerWait;
        // For n = 15 the resumes fall on frames 14, 29 and 44.
        EXPECT_EQ(frames, (std::vector<uint64_t>{n - 1, 2 * n - 1, 3 * n - 1})) << c.frameSeconds;
        EXPECT_EQ(ringsAtDue, 1) << "a 0.3 s call at " << c.frameSeconds;
    }
}

TEST_F(RoutineTest, WaitsCountScaledTimeAndStandStillAtTimeScaleZero) {
    ticker->StartRoutine(ticker->TickEvery(0.25f, 3));
    ticker->Invoke("Ring", 0.45f);
    Run(2);  // t = 0.2
    EXPECT_TRUE(ticker->ticks.empty());
    Time::SetTimeScale(0.0f);
    // Fifty frames of 0.1 s would be 5 s at normal scale, enough to end all the waits if they
    // ignored the time scale.
    Run(50);
    EXPECT_TRUE(ticker->ticks.empty()) << "frozen time holds routine waits";
    EXPECT_EQ(ticker->rings, 0) << "frozen time holds scheduled calls";
    Time::SetTimeScale(1.0f);
    Run(7);  // t = 0.9
    ASSERT_EQ(ticker->ticks.size(), 3u);
    EXPECT_NEAR(ticker->ticks[0], 0.3, 1e-6);
    // A 0.25 s wait ends on the 0.3 s frame and the next counts from there: 0.55 becomes 0.6, then
    // 0.85 becomes 0.9. Counting from the exact due times would give 0.3, 0.5 and 0.8.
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
    // Off and on again with no frame between: the routine ends at the deactivation, and activating
    // the object does not bring it back.
    ticker->GetGameObject().SetActive(false);
    ticker->GetGameObject().SetActive(true);
    Run(2);
    EXPECT_EQ(ticker->ticks.size(), 4u);
    EXPECT_EQ(world.GetScheduler().RunningCount(), 0u);
}

TEST_F(RoutineTest, ScheduledCallsSurviveDisablingEndWithDestructionAndCancelByName) {
    // Due at 0.15 s, so it fires on the second 0.1 s frame although the component is disabled.
    ticker->Invoke("Ring", 0.15f);
    ticker->SetEnabled(false);
    Run(2);
    EXPECT_EQ(ticker->rings, 1);

    ticker->Invoke("Ring", 0.15f);
    ticker->Invoke("Ring", 0.15f);
    EXPECT_TRUE(ticker->IsInvoking("Ring"));
    // One cancel drops both pending calls of that name, so the count stays at 1 below.
    ticker->CancelInvoke("Ring");
    EXPECT_FALSE(ticker->IsInvoking("Ring"));
    Run(2);
    EXPECT_EQ(ticker->rings, 1);

    ticker->Invoke("Ring", 0.05f);
    // The ticker is gone once the steps have run, so the check asks the scheduler instead of
    // reading its count.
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
    // Inner adds 1 at 0.1 s and Outer goes on with 2, Third adds 3 at 0.2 s, and that releases
    // Outer's last wait for 4. If Inner were not awaited, 2 would come before 1.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(RoutineTest, EndOfFrameWaitResumesAfterTheFrameAndNeverInTheSameFrameTwice) {
    Counter& counter = world.CreateObject("Counter").AddComponent<Counter>();
    counter.StartRoutine(counter.Loop());
    Run(5);
    // Loop waits again as soon as it resumes. Serving that new wait in the same frame would push
    // the count past one per frame.
    EXPECT_EQ(counter.resumes, 5);
}
