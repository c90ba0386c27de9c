/*
 * Checks three engine helpers that need no World: random ranges and seeding, the bounds and spread
 * of Perlin noise, and the capture of spdlog messages by level and text.
 */
#include <gtest/gtest.h>

#include <spdlog/spdlog.h>
#include "engine/core/Log.h"
#include "engine/core/Random.h"

using namespace Engine;

TEST(RandomTest, RangesKeepTheirEndsAndSeedingRepeats) {
    Random::Seed(7);
    bool sawLow = false, sawHigh = false;
    // The range holds just 3, 4 and 5, so 2000 draws leave practically no chance of missing either
    // end.
    for (int i = 0; i < 2000; ++i) {
        const int value = Random::RangeInt(3, 6);
        ASSERT_GE(value, 3);
        ASSERT_LT(value, 6) << "the upper end is exclusive";
        sawLow |= value == 3;
        sawHigh |= value == 5;
        const float f = Random::RangeFloat(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
        // The slack covers rounding in the length calculation.
        ASSERT_LE(glm::length(Random::InsideUnitSphere()), 1.0f + 1e-6f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // An empty range gives its lower end.
    EXPECT_EQ(Random::RangeInt(4, 4), 4);
    Random::Seed(42);
    const float first = Random::Value();
    Random::Seed(42);
    EXPECT_EQ(Random::Value(), first);
}

TEST(NoiseTest, PerlinStaysWithinZeroAndOneAndVaries) {
    float low = 1.0f, high = 0.0f;
    for (int i = 0; i < 400; ++i) {
        // Fractional steps keep nearly all samples off whole-number coordinates, where gradient
        // noise is constant and would show no variation.
        const float n = PerlinNoise(i * 0.37f, i * 0.11f);
        low = std::min(low, n);
        high = std::max(high, n);
    }
    EXPECT_GE(low, 0.0f);
    EXPECT_LE(high, 1.0f);
    EXPECT_GT(high - low, 0.3f);
}

TEST(LogTest, CaptureSeesLevelsAndText) {
    // The capture must exist before the messages are logged.
    LogCapture capture;
    spdlog::info("Has internet connection.");
    spdlog::warn("low");
    spdlog::error("bad {}", 1);
    EXPECT_TRUE(capture.Contains("info", "Has internet connection."));
    EXPECT_TRUE(capture.Contains("warning", "low"));
    EXPECT_TRUE(capture.Contains("error", "bad 1"));
    EXPECT_EQ(capture.Count("error"), 1u);
}
