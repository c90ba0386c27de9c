/*
 * Steps a Raycaster through exact frames of game time and checks when it casts, what it reports
 * and what a direct query answers. Make builds the caster and an optional target, a Recorder
 * subscribes to its two events, and RunFor lets the time pass. The Recorder has to be attached
 * before the time runs, or earlier casts go unrecorded. The expected counts follow from the 0.3
 * second interval rounded up to whole frames: 20 frames, or 0.3125 seconds.
 */
#include <vector>

#include <gtest/gtest.h>

#include "game/interaction/Raycaster.h"
#include "tests/game/GameTestWorld.h"

using namespace ProjectGrimhalde;
using GrimhaldeTest::GameTestWorld;

namespace {

/// A frame length that sums exactly in binary, so the cast times are predictable.
constexpr float Frame = 1.0f / 64.0f;

/// Writes down the game time and the result of every periodic cast.
struct Recorder {
    // The handlers keep this pointer, so a recorder must stay where it was built while the
    // raycaster is being stepped.
    explicit Recorder(Raycaster& raycaster) {
        raycaster.SuccessfulHit.SubscribeCallable(this, [this](const Engine::RaycastHit& hit) {
            Times.push_back(Engine::Time::GameTime());
            Hits.push_back(true);
            Distances.push_back(hit.Distance);
        });
        raycaster.HitFailed.SubscribeCallable(this, [this] {
            Times.push_back(Engine::Time::GameTime());
            Hits.push_back(false);
        });
    }
    std::vector<double> Times;
    std::vector<bool> Hits;
    // Filled on hits only, so its indices match Times and Hits only as long as no cast has missed.
    std::vector<float> Distances;
};

class RaycasterTest : public testing::Test {
protected:
    /// A raycaster at the origin looking along +Z, with a one-unit box whose face is `distance`
    /// ahead (none when negative).
    Raycaster& Make(bool continuous, float distance = -1.0f, int boxLayer = 0) {
        if (distance >= 0.0f) {
            Engine::GameObject& box = _test.Box("Target", {0.0f, 0.0f, distance + 0.5f}, {1, 1, 1});
            box.SetLayer(boxLayer);
        }
        Engine::GameObject& object = _test.world.CreateObject("Eye");
        // Kept inactive until Configure has run, so the caster is first enabled with its final
        // interval, length and mode, and _enabledAt marks the start of the first interval.
        object.SetActive(false);
        auto& raycaster = object.AddComponent<Raycaster>();
        raycaster.Configure(0.3f, 1.75f, continuous);
        object.SetActive(true);
        _enabledAt = Engine::Time::GameTime();
        return raycaster;
    }
    void RunFor(double seconds) {
        const double end = Engine::Time::GameTime() + seconds;
        // Runs whole frames until the end is reached: 0.3 - Frame is 18.2 frames and becomes 19,
        // or 0.297 seconds, still short of a cast. The small slack keeps rounding from adding a
        // frame.
        while (Engine::Time::GameTime() < end - 1e-9) {
            _test.Step(Frame);
        }
    }

    GameTestWorld _test;
    double _enabledAt = 0.0;
};

TEST_F(RaycasterTest, NotContinuousNeverCastsByItselfButStillAnswersAQuery) {
    Raycaster& raycaster = Make(false, 1.0f);
    Recorder recorder(raycaster);
    RunFor(2.0);
    EXPECT_TRUE(recorder.Times.empty());

    std::string seen;
    raycaster.TryGetObject([&](Engine::GameObject& object) { seen = object.Name(); });
    EXPECT_EQ(seen, "Target");
}

TEST_F(RaycasterTest, CastsOneIntervalAfterEnablingAndEveryIntervalAfterThat) {
    Raycaster& raycaster = Make(true);
    Recorder recorder(raycaster);
    RunFor(0.3 - Frame);
    EXPECT_TRUE(recorder.Times.empty()) << "the first cast waits a full interval";
    // Makes 211 frames in all, so a cast every 20 frames gives 10. The bounds allow one either
    // way.
    RunFor(3.0);
    ASSERT_GE(recorder.Times.size(), 9u);
    ASSERT_LE(recorder.Times.size(), 11u);
    EXPECT_GE(recorder.Times[0] - _enabledAt, 0.3 - 1e-6);
    EXPECT_LT(recorder.Times[0] - _enabledAt, 0.3 + Frame + 1e-6);
    for (size_t i = 1; i < recorder.Times.size(); ++i) {
        const double gap = recorder.Times[i] - recorder.Times[i - 1];
        EXPECT_GE(gap, 0.3 - 1e-6) << i;
        EXPECT_LT(gap, 0.3 + Frame + 1e-6) << i;
        EXPECT_FALSE(recorder.Hits[i]) << "nothing ahead";
    }
}

struct DistanceCase {
    const char* Name;
    float Distance;
    int Layer;
    bool Hit;
};

class RaycasterDistance : public RaycasterTest, public testing::WithParamInterface<DistanceCase> {};

TEST_P(RaycasterDistance, ReportsWhatLiesWithinTheRayLengthOnRaycastLayers) {
    const DistanceCase& c = GetParam();
    Raycaster& raycaster = Make(true, c.Distance, c.Layer);
    Recorder recorder(raycaster);
    RunFor(1.0);
    // One second is 64 frames, with casts at frames 20, 40 and 60.
    ASSERT_EQ(recorder.Hits.size(), 3u);
    for (size_t i = 0; i < recorder.Hits.size(); ++i) {
        EXPECT_EQ(recorder.Hits[i], c.Hit) << i;
    }
    if (c.Hit) {
        EXPECT_NEAR(recorder.Distances[0], c.Distance, 1e-3f);
    }
}

// The length set by Make is 1.75, between the 2.0 and 1.5 cases. The names become part of the test
// names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Raycaster, RaycasterDistance,
                         testing::Values(DistanceCase{"BeyondTheDefaultLength", 2.0f, 0, false},
                                         DistanceCase{"WithinTheDefaultLength", 1.5f, 0, true},
                                         DistanceCase{"OnAnotherLayer", 1.0f, 8, true},
                                         DistanceCase{"OnTheIgnoreRaycastLayer", 1.0f,
                                                      Engine::Layers::IgnoreRaycast, false}),
                         [](const testing::TestParamInfo<DistanceCase>& info) {
                             return std::string(info.param.Name);
                         });

TEST_F(RaycasterTest, DisablingEndsTheDetectorAndEnablingStartsAFreshOne) {
    Raycaster& raycaster = Make(true, 1.0f);
    Recorder recorder(raycaster);
    // Stops at frame 29, nine frames into the second interval. Had that progress survived the
    // disabling, the next cast would come 11 frames after enabling instead of 20.
    RunFor(0.45);
    ASSERT_EQ(recorder.Times.size(), 1u);
    raycaster.SetEnabled(false);
    RunFor(1.5);
    EXPECT_EQ(recorder.Times.size(), 1u) << "no event while disabled";

    raycaster.SetEnabled(true);
    const double enabledAgain = Engine::Time::GameTime();
    RunFor(0.3 - Frame);
    EXPECT_EQ(recorder.Times.size(), 1u) << "a full interval after enabling again";
    RunFor(2.0 * Frame);
    ASSERT_EQ(recorder.Times.size(), 2u);
    EXPECT_GE(recorder.Times[1] - enabledAgain, 0.3 - 1e-6);
}

TEST_F(RaycasterTest, StandsStillWhileTheGameIsPaused) {
    Raycaster& raycaster = Make(true, 1.0f);
    Recorder recorder(raycaster);
    RunFor(0.35);
    ASSERT_EQ(recorder.Times.size(), 1u);
    Engine::Time::SetTimeScale(0.0f);
    // Steps directly, because RunFor waits for game time to advance and would never return at a
    // time scale of 0.
    for (int i = 0; i < 120; ++i) {
        _test.Step(Frame);
    }
    EXPECT_EQ(recorder.Times.size(), 1u);
    Engine::Time::SetTimeScale(1.0f);
    // The 3 frames left over before the pause and these 20 complete one more interval, not two.
    RunFor(0.3);
    EXPECT_EQ(recorder.Times.size(), 2u);
}

TEST_F(RaycasterTest, AQueryWithoutCallbackOrWithoutHitCallsNothing) {
    Raycaster& raycaster = Make(false);
    raycaster.TryGetObject(nullptr);
    bool called = false;
    raycaster.TryGetObject([&](Engine::GameObject&) { called = true; });
    EXPECT_FALSE(called);
}

TEST_F(RaycasterTest, TheRayStartsAtTheObjectAndFollowsItsForwardAxisWhateverTheLength) {
    Raycaster& raycaster = Make(false);
    raycaster.GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
    // A yaw of 90 degrees turns the forward axis from +Z to +X. The direction must keep length 1
    // although the ray length is now 7.
    raycaster.GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    raycaster.Configure(0.3f, 7.0f, false);
    const Raycaster::Ray ray = raycaster.CreateRay();
    EXPECT_NEAR(glm::length(ray.Origin - glm::vec3(1.0f, 2.0f, 3.0f)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(ray.Direction - glm::vec3(1.0f, 0.0f, 0.0f)), 0.0f, 1e-5f);
}

}  // namespace
