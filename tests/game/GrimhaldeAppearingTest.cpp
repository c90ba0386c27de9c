/*
 * Checks when the scheduler brings the ghost out and at which of the three spots around the
 * player. The tests build a GhostRig with the scheduler on, take the first step, in which she
 * disappears, and measure the waits from there. The timing tests work on the recorded appearance
 * and disappearance times; the spot tests put boxes round the player and look at where she ends
 * up. Game time and the time scale are global, so a test that stops time sets it going again
 * itself.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "tests/game/GhostRig.h"

using namespace ProjectGrimhalde;
using GrimhaldeTest::GameEventLog;
using GrimhaldeTest::GameTestWorld;
using GrimhaldeTest::GhostRig;
using GrimhaldeTest::GhostRigOptions;
using GrimhaldeTest::RunGameTime;

namespace {

// Whole seconds add up exactly from tenths of a second in game time.
constexpr float Frame = 0.1f;

// Scheduler keeps its default of true, so the cycles run. Equal `min` and `max` take the chance
// out of the wait and make the appearance time exact.
GhostRigOptions Timing(int min, int max, int stay) {
    GhostRigOptions options;
    options.MinSpawnTime = min;
    options.MaxSpawnTime = max;
    options.TimeToDisappear = stay;
    options.ChaseSpeed = 0.0f;  // she must not catch the player while the cycles are counted
    return options;
}

// All three are whole seconds. Max itself is not drawn unless it equals Min: 5 and 12 give waits
// from 5 to 11.
struct WaitCase {
    const char* Name;
    int Min, Max, Stay;
};

class AppearanceWaits : public testing::TestWithParam<WaitCase> {};

TEST_P(AppearanceWaits, FirstAfterTheQuietStartThenWholeSecondsFromMinToBelowMax) {
    const WaitCase& c = GetParam();
    // A fixed seed makes the drawn waits, and with them the result, the same on each run.
    Engine::Random::Seed(1234);
    GameTestWorld test;
    test.Floor();
    GhostRig rig(test, Timing(c.Min, c.Max, c.Stay));
    test.Step(Frame);
    ASSERT_EQ(rig.DisappearedAt.size(), 1u) << "every scene begins with her gone";
    const double start = rig.DisappearedAt[0];

    // Subtracting the current time turns a point in time into a duration. For Min 5 the run stops
    // at start + 11.9, one frame before the earliest possible appearance at start + 12.
    RunGameTime(test, start + 7.0 + c.Min - Frame - Engine::Time::GameTime(), Frame);
    EXPECT_TRUE(rig.AppearedAt.empty()) << "nothing within 7 s and the shortest wait";
    // Long enough for the 20 appearances asked for below: with 5, 12 and 4 this is 640 s, while
    // the longest cycle is 11 + 4 = 15 s, which leaves room for about 42.
    RunGameTime(test, 40.0 * (c.Max + c.Stay), Frame);
    ASSERT_GE(rig.AppearedAt.size(), 20u);
    const double first = rig.AppearedAt[0] - start - 7.0;
    EXPECT_GE(first, c.Min - 1e-6);
    // The longest draw is Max - 1, so 5 to 12 must give at most 11. With equal ends the wait can
    // be nothing but Min.
    EXPECT_LT(first, c.Max == c.Min ? c.Min + 1e-6 : c.Max - 1.0 + 1e-6);

    std::vector<int> seen;
    for (size_t i = 1; i < rig.AppearedAt.size(); ++i) {
        // Each appearance ends with the timer's Disappear, which starts the next wait.
        const double stayEnd = rig.AppearedAt[i - 1] + c.Stay;
        const double wait = rig.AppearedAt[i] - stayEnd;
        EXPECT_NEAR(wait, std::round(wait), 1e-6) << "waits are whole seconds";
        const int n = static_cast<int>(std::lround(wait));
        EXPECT_GE(n, c.Min);
        // For equal ends such as 4 and 4 the bound becomes 5, which still lets the one possible
        // wait of 4 through.
        EXPECT_LT(n, std::max(c.Max, c.Min + 1));
        seen.push_back(n);
    }
    // A range of 1 to 2 holds the single value 1 and so cannot vary; the check needs at least two
    // possible waits.
    if (c.Max - c.Min >= 2) {
        EXPECT_NE(*std::min_element(seen.begin(), seen.end()),
                  *std::max_element(seen.begin(), seen.end()))
            << "the wait is drawn afresh each time";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scheduling, AppearanceWaits,
    testing::Values(WaitCase{"AuthoredDefaults", 5, 12, 4}, WaitCase{"TenToTwenty", 10, 20, 3},
                    WaitCase{"EqualEnds", 4, 4, 2}, WaitCase{"OneWide", 1, 2, 5}),
    [](const testing::TestParamInfo<WaitCase>& info) { return std::string(info.param.Name); });

TEST(Scheduling, APauseDuringAWaitDelaysTheAppearanceByThePause) {
    GameTestWorld test;
    test.Floor();
    GhostRig rig(test, Timing(3, 3, 4));
    test.Step(Frame);
    const double start = Engine::Time::UnscaledTime();
    RunGameTime(test, 5.0, Frame);
    Engine::Time::SetTimeScale(0.0f);
    // Forty frames of 0.1 s are 4 s of real time in which game time does not move, so the frames
    // are counted instead of using RunGameTime.
    for (int i = 0; i < 40; ++i) {
        test.Step(Frame);
    }
    Engine::Time::SetTimeScale(1.0f);
    EXPECT_TRUE(rig.AppearedAt.empty());
    RunGameTime(test, 5.0, Frame);
    ASSERT_EQ(rig.AppearedAt.size(), 1u);
    // 5 s before the pause, 4 s in it and 5 s after make 14 s of real time, yet just the 7 + 3 s
    // of game time she needs to appear.
    EXPECT_NEAR(Engine::Time::UnscaledTime() - start, 10.0 + 4.0, 1e-4);
}

TEST(Scheduling, DisablingTheSchedulerEndsItsRoutinesAndEnablingDoesNotResume) {
    GameTestWorld test;
    test.Floor();
    GhostRig rig(test, Timing(1, 1, 4));
    test.Step(Frame);
    // She appears after 7 + 1 = 8 s and would leave at 12 s, so at 9 s the scheduler is switched
    // off in the middle of her stay.
    RunGameTime(test, 9.0, Frame);
    ASSERT_EQ(rig.AppearedAt.size(), 1u);
    rig.appearing->SetEnabled(false);
    RunGameTime(test, 10.0, Frame);
    EXPECT_EQ(rig.DisappearedAt.size(), 1u) << "the pending Disappear() went with the routines";
    rig.appearing->SetEnabled(true);
    RunGameTime(test, 20.0, Frame);
    EXPECT_EQ(rig.AppearedAt.size(), 1u);
}

/// Where she comes out, against a small room of tagged boxes. The player stands at the origin
/// looking along +Z; the spots lie 2.5 units behind, left and right of him.
struct SpotCase {
    const char* Name;
    struct Box {
        glm::vec3 Centre, Size;
        const char* Tag;
    };
    std::vector<Box> Boxes;
    float SightLength;
    bool Appears;
    // Where she must stand afterwards. If no spot is clear this is the right-hand one, the last
    // tried, because she is moved to a spot before it is tested and is not moved back.
    glm::vec3 Where;
};

class AppearanceSpots : public testing::TestWithParam<SpotCase> {};

TEST_P(AppearanceSpots, TheFirstClearSpotInOrderWinsOrNoneAtAll) {
    const SpotCase& c = GetParam();
    GameTestWorld test;
    test.Floor();
    for (const SpotCase::Box& box : c.Boxes) {
        test.Box(c.Name, box.Centre, box.Size).SetTag(box.Tag);
    }
    GhostRigOptions options = Timing(1, 1, 4);
    options.SightLength = c.SightLength;
    GhostRig rig(test, options);
    GameEventLog log(*test.dispatcher);
    test.Step(Frame);
    // With a wait fixed at 1 s the attempt falls at 8 s; the extra frame makes sure it has been
    // made.
    RunGameTime(test, 7.0 + 1.0 + Frame, Frame);

    EXPECT_EQ(rig.AppearedAt.size(), c.Appears ? 1u : 0u);
    EXPECT_EQ(rig.ghost->State(), c.Appears ? GrimhaldeState::Present : GrimhaldeState::Absent);
    const glm::vec3 at = rig.GhostPosition();
    EXPECT_NEAR(at.x, c.Where.x, 1e-4f);
    EXPECT_NEAR(at.z, c.Where.z, 1e-4f);
    // Turning towards the player must not tilt her forwards or backwards.
    EXPECT_NEAR(rig.ghostObject->GetTransform().EulerAngles().x, 0.0f, 1e-3f);
    if (!c.Appears) {
        EXPECT_TRUE(log.Events.empty()) << "a skipped cycle publishes nothing";
        EXPECT_EQ(rig.DisappearedAt.size(), 1u);
        // One more second takes in the next attempt, as the wait is again 1 s.
        RunGameTime(test, 1.0, Frame);
        EXPECT_TRUE(rig.AppearedAt.empty()) << "the next attempt fails the same way";
    }
}

// Covers z from -2.7 to -2.5, so its near face touches the rear spot. WallLeft and WallRight do
// the same to the side spots.
const SpotCase::Box WallBehind{{0.0f, 1.5f, -2.6f}, {8.0f, 3.0f, 0.2f}, "Wall"};
const SpotCase::Box WallLeft{{-2.6f, 1.5f, 0.0f}, {0.2f, 3.0f, 8.0f}, "Wall"};
const SpotCase::Box WallRight{{2.6f, 1.5f, 0.0f}, {0.2f, 3.0f, 8.0f}, "Wall"};
// Fills x from -1.5 to -1.0, between the left spot and the player, and leaves the spot itself
// free. CrateBehindUntagged stands the same way before the rear spot.
const SpotCase::Box CupboardLeft{{-1.25f, 1.0f, 0.0f}, {0.5f, 2.0f, 0.6f}, "Furniture"};
const SpotCase::Box CrateBehindUntagged{{0.0f, 1.0f, -1.25f}, {0.5f, 2.0f, 0.5f}, ""};
const SpotCase::Box WallFarBehind{{0.0f, 1.5f, -4.0f}, {8.0f, 3.0f, 0.2f}, "Wall"};

// The spots are tried in the order rear, left, right. In the last case a ray of 1 unit ends short
// of the player 2.5 units away and hits nothing, which counts as a clear spot.
INSTANTIATE_TEST_SUITE_P(
    Scheduling, AppearanceSpots,
    testing::Values(
        SpotCase{"NothingAroundBehind", {}, 10.0f, true, {0.0f, 1.0f, -2.5f}},
        SpotCase{"AWallFarBehindDoesNotMatter", {WallFarBehind}, 10.0f, true, {0, 1, -2.5f}},
        SpotCase{"WallBehindGivesTheLeftSpot", {WallBehind}, 10.0f, true, {-2.5f, 1.0f, 0.0f}},
        SpotCase{"FurnitureBetweenGivesTheRightSpot",
                 {WallBehind, CupboardLeft},
                 10.0f,
                 true,
                 {2.5f, 1.0f, 0.0f}},
        SpotCase{"AnUntaggedObstacleOnTheRayStillBlocks",
                 {CrateBehindUntagged},
                 10.0f,
                 true,
                 {-2.5f, 1.0f, 0.0f}},
        SpotCase{"AllBlockedNoAppearance",
                 {WallBehind, WallLeft, WallRight},
                 10.0f,
                 false,
                 {2.5f, 1.0f, 0.0f}},
        SpotCase{"APlayerBeyondTheRayIsAccepted", {}, 1.0f, true, {0.0f, 1.0f, -2.5f}}),
    [](const testing::TestParamInfo<SpotCase>& info) { return std::string(info.param.Name); });

}  // namespace
