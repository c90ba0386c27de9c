/*
 * Pins down percentage arithmetic, state switching and time pausing in three independent groups of
 * tests. The arithmetic tests loop over tables of inputs and exact results, so a change in
 * rounding, clamping or overflow handling shows up as a named case. The state tests let fake
 * states write into a shared journal, which turns the order of enter and exit calls into a list
 * that can be compared. The pause tests act through a time scale that is set by static calls, with
 * a World alive for the length of each test.
 */
#include <limits>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "toolkit/Math/PercentageCalculator.h"
#include "toolkit/StatesManagement/StateMachine.h"
#include "toolkit/Time/GlobalTimePauseService.h"

using Quillmere::Toolwright::Math::PercentageCalculator;
using Quillmere::Toolwright::StatesManagement::IState;
using Quillmere::Toolwright::StatesManagement::StateMachine;
using Quillmere::Toolwright::Time::GlobalTimePauseService;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Serves both directions of the calculation: a is the value when a percentage is asked for, and
// the percentage when a value is asked for. min may lie above max, since reversed ranges are among
// the cases.
struct IntCase {
    int a, min, max, expected;
};

TEST(PercentageCalculatorTest, PercentageOfIntegersTruncatesTheSinglePrecisionProduct) {
    // The order of the float steps matters: 53 / 100 is stored just below 0.53, and times 100 it
    // stays just below 53, so it truncates to 52, while 29 / 100 times 100 rounds back to exactly
    // 29. Rounding to nearest or computing in double would break such cases. Values outside the
    // range clamp to 0 or 100 (-3 and 11 in 0..10), and an empty range (7..7) or a reversed one
    // (12 in 10..5) gives 0.
    const IntCase cases[] = {
        {53, 0, 100, 52}, {59, 0, 100, 58}, {29, 0, 100, 29}, {1, 0, 3, 33},    {2, 0, 3, 66},
        {5, 5, 10, 0},    {10, 5, 10, 100}, {12, 10, 5, 0},   {-3, 0, 10, 0},   {50, 0, 100, 50},
        {7, 7, 7, 0},     {11, 0, 10, 100}, {0, -1, 1, 50},   {99, 0, 100, 99}, {3, 0, 4, 75},
    };
    for (const IntCase& c : cases) {
        EXPECT_EQ(PercentageCalculator::GetPercentageValue(c.a, c.min, c.max), c.expected)
            << c.a << " of " << c.min << ".." << c.max;
    }
}

TEST(PercentageCalculatorTest, PercentageOfFloatsFollowsTheSameSteps) {
    struct FloatCase {
        float a, min, max;
        int expected;
    };
    // 0.53 in 0..1 must give 52 just as 53 in 0..100 does, so the float overload may not round
    // where the integer one truncates. Empty and reversed ranges give 0 here too.
    const FloatCase cases[] = {
        {0.53f, 0.0f, 1.0f, 52},   {0.5f, 0.0f, 1.0f, 50},  {5.0f, 5.0f, 10.0f, 0},
        {10.0f, 5.0f, 10.0f, 100}, {12.0f, 10.0f, 5.0f, 0}, {2.0f, 2.0f, 2.0f, 0},
        {1.0f, 0.0f, 3.0f, 33},
    };
    for (const FloatCase& c : cases) {
        EXPECT_EQ(PercentageCalculator::GetPercentageValue(c.a, c.min, c.max), c.expected)
            << c.a << " of " << c.min << ".." << c.max;
    }
}

TEST(PercentageCalculatorTest, ValueFromPercentageOfIntegersTruncatesTowardZero) {
    // Truncation applies to the final sum, not to the share of the range: 55% of -10..0 is -10 +
    // 5.5 = -4.5, which becomes -4, whereas cutting 5.5 to 5 first would give -5. Percentages
    // outside 0..100 clamp to the ends, and a reversed range returns min (50% of 9..3 is 9).
    const IntCase cases[] = {
        {55, -10, 0, -4}, {33, 0, 10, 3}, {0, 3, 9, 3},   {100, 3, 9, 9},    {50, 9, 3, 9},
        {-5, 3, 9, 3},    {150, 3, 9, 9}, {50, 0, 10, 5}, {1, -100, 0, -99},
    };
    for (const IntCase& c : cases) {
        EXPECT_EQ(PercentageCalculator::GetValueFromPercentage(c.a, c.min, c.max), c.expected)
            << c.a << "% of " << c.min << ".." << c.max;
    }
}

// Ranges wider than an int: the differences wrap in 32 bits, results beyond an int saturate and
// NaN gives 0, identically in the debug (-O0) and release (-O3) builds.
TEST(PercentageCalculatorTest, RangesWiderThanAnIntGiveDefinedResults) {
    constexpr int lowest = std::numeric_limits<int>::min();
    constexpr int highest = std::numeric_limits<int>::max();
    // No clamping to 0..100 shows in these rows: once the differences have wrapped, the results
    // may be negative or far above 100. In the last row the two differences are one apart as
    // integers but equal in single precision, so the ratio is exactly 1.
    const IntCase percentages[] = {
        {0, lowest, highest, highest},    // 2^31 / -1, times 100: saturates
        {-1, lowest, 1, -100},            // INT_MAX / (wrapped) -(2^31 - 1)
        {highest - 1, -2, highest, 100},  // both differences wrap to about -2^31
    };
    for (const IntCase& c : percentages) {
        EXPECT_EQ(PercentageCalculator::GetPercentageValue(c.a, c.min, c.max), c.expected)
            << c.a << " of " << c.min << ".." << c.max;
    }
    // In the second row the width 3000000000 wraps to -1294967296; 99% of that is about
    // -1282017623, and adding min gives about -2282017623, which is below the lowest int.
    const IntCase values[] = {
        {50, lowest, highest, lowest},          // the range wraps to -1
        {99, -1000000000, 2000000000, lowest},  // below an int: saturates
    };
    for (const IntCase& c : values) {
        EXPECT_EQ(PercentageCalculator::GetValueFromPercentage(c.a, c.min, c.max), c.expected)
            << c.a << "% of " << c.min << ".." << c.max;
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    EXPECT_EQ(PercentageCalculator::GetPercentageValue(nan, 0.0f, 1.0f), 0);
    // Both differences are infinite, and infinity divided by infinity is NaN, so this reaches the
    // NaN rule from inputs that are not NaN themselves.
    EXPECT_EQ(PercentageCalculator::GetPercentageValue(0.0f, -infinity, infinity), 0);
}

TEST(PercentageCalculatorTest, ValueFromPercentageOfFloatsIsNotTruncated) {
    EXPECT_FLOAT_EQ(PercentageCalculator::GetValueFromPercentage(50, 0.0f, 1.0f), 0.5f);
    EXPECT_FLOAT_EQ(PercentageCalculator::GetValueFromPercentage(0, 2.0f, 4.0f), 2.0f);
    EXPECT_FLOAT_EQ(PercentageCalculator::GetValueFromPercentage(100, 2.0f, 4.0f), 4.0f);
    // A reversed range returns min here as well, not the midpoint 3.
    EXPECT_FLOAT_EQ(PercentageCalculator::GetValueFromPercentage(50, 4.0f, 2.0f), 4.0f);
    EXPECT_FLOAT_EQ(PercentageCalculator::GetValueFromPercentage(25, -1.0f, 1.0f), -0.5f);
}

// A state whose only effect is to append its name and the call to the journal. It keeps a
// reference, so the journal has to outlive it; the tests declare the journal first for that
// reason. Two states can share one journal, which records the order of calls across both.
class Journalled : public IState {
public:
    Journalled(std::string name, std::vector<std::string>& journal)
        : _name(std::move(name)), _journal(journal) {}
    void Enter() override { _journal.push_back(_name + ".Enter"); }
    void Exit() override { _journal.push_back(_name + ".Exit"); }

private:
    std::string _name;
    std::vector<std::string>& _journal;
};

TEST(StateMachineTest, DefaultStateIsEnteredInTheConstructorWithoutAnExit) {
    std::vector<std::string> journal;
    Journalled idle("Idle", journal);
    const StateMachine machine(&idle);
    EXPECT_EQ(machine.ActiveState(), &idle);
    EXPECT_THAT(journal, ElementsAre("Idle.Enter"));

    // Without a default state there is nothing to enter, and the active state reads as null.
    const StateMachine empty;
    EXPECT_EQ(empty.ActiveState(), nullptr);
}

TEST(StateMachineTest, ChangeStateExitsTheOldStateThenEntersTheNewOne) {
    std::vector<std::string> journal;
    Journalled idle("Idle", journal);
    Journalled walk("Walk", journal);
    StateMachine machine;
    // The first change starts from no state at all, so the journal gets an Enter with no Exit
    // before it.
    machine.ChangeState(&idle);
    machine.ChangeState(&walk);
    machine.ChangeState(&idle);
    EXPECT_EQ(machine.ActiveState(), &idle);
    EXPECT_THAT(journal,
                ElementsAre("Idle.Enter", "Idle.Exit", "Walk.Enter", "Walk.Exit", "Idle.Enter"));
}

TEST(StateMachineTest, ChangingToTheActiveStateOrToNothingDoesNothing) {
    std::vector<std::string> journal;
    Journalled idle("Idle", journal);
    StateMachine machine(&idle);
    // Drops the Idle.Enter written by the constructor, so that whatever is in the journal
    // afterwards comes from the two changes below.
    journal.clear();
    machine.ChangeState(&idle);
    // Null is ignored rather than taken as a request to leave the state: idle stays active and
    // gets no Exit.
    machine.ChangeState(nullptr);
    EXPECT_EQ(machine.ActiveState(), &idle);
    EXPECT_THAT(journal, IsEmpty());
}

TEST(GlobalTimePauseServiceTest, UnpauseRestoresScaleOneWhateverItWasBefore) {
    Engine::World world;
    // Starts from a scale other than 1, so that restoring the earlier scale and setting it to 1
    // can be told apart below.
    Engine::Time::SetTimeScale(0.5f);
    EXPECT_FALSE(GlobalTimePauseService::IsPaused());
    GlobalTimePauseService::Pause();
    EXPECT_TRUE(GlobalTimePauseService::IsPaused());
    EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);
    GlobalTimePauseService::Unpause();
    EXPECT_FALSE(GlobalTimePauseService::IsPaused());
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
}

TEST(GlobalTimePauseServiceTest, IsPausedIsTrueExactlyForScaleZero) {
    Engine::World world;
    // 0.001 is the telling case: however slow the game runs, it counts as paused only at exactly
    // zero, with no tolerance.
    for (const float scale : {0.001f, 0.5f, 1.0f, 3.0f}) {
        Engine::Time::SetTimeScale(scale);
        EXPECT_FALSE(GlobalTimePauseService::IsPaused()) << scale;
    }
    Engine::Time::SetTimeScale(0.0f);
    EXPECT_TRUE(GlobalTimePauseService::IsPaused());
}

TEST(GlobalTimePauseServiceTest, PauseFreezesGameTimeWhileFramesGoOn) {
    Engine::World world;
    world.CreateScene("Test");
    world.Step(0.1f);
    const double before = Engine::Time::GameTime();
    GlobalTimePauseService::Pause();
    world.Step(0.1f);
    // Exact equality is meant: at scale zero a step adds nothing to game time, not even a small
    // amount.
    EXPECT_EQ(Engine::Time::GameTime(), before);
    GlobalTimePauseService::Unpause();
    world.Step(0.1f);
    EXPECT_GT(Engine::Time::GameTime(), before);
}

}  // namespace
