/*
 * Draws random numbers from one shared generator, so after Seed the same calls in the same order
 * give the same results. Perlin noise does not use that generator and depends on its coordinates
 * alone.
 */
#include "engine/core/Random.h"

#include <random>

// libstb carries the implementation.
#include <stb/stb_perlin.h>

namespace Engine {
namespace {

std::mt19937& Generator() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

}  // namespace

void Random::Seed(uint32_t seed) {
    Generator().seed(seed);
}

int Random::RangeInt(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // The distribution includes both ends, hence the -1: a range from 0 to 3 yields 0, 1 or 2.
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(Generator());
}

float Random::Value() {
    // 2^24 + 1 steps hit both 0 and 1 exactly, which a real-valued distribution never would.
    constexpr uint32_t steps = 1u << 24;
    return static_cast<float>(std::uniform_int_distribution<uint32_t>(0, steps)(Generator())) /
           static_cast<float>(steps);
}

float Random::RangeFloat(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

glm::vec3 Random::InsideUnitSphere() {
    // Points of the enclosing cube that fall outside the sphere are drawn again, which keeps the
    // spread even. The count of numbers taken from the generator therefore varies per call.
    while (true) {
        const glm::vec3 p(RangeFloat(-1, 1), RangeFloat(-1, 1), RangeFloat(-1, 1));
        if (glm::dot(p, p) <= 1.0f) {
            return p;
        }
    }
}

float PerlinNoise(float x, float y) {
    const float sample = stb_perlin_noise3(x, y, 0.0f, 0, 0, 0);
    // A raw sample of -0.5 becomes 0.25.
    return glm::clamp(sample * 0.5f + 0.5f, 0.0f, 1.0f);
}

}  // namespace Engine
