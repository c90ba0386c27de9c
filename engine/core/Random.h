#pragma once

#include <cstdint>

#include <glm/glm.hpp>

namespace Engine {

/// The game's random numbers: one generator for the process, seedable for tests.
class Random {
public:
    static void Seed(uint32_t seed);
    /// An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int RangeInt(int minInclusive, int maxExclusive);
    /// A float in [minInclusive, maxInclusive], both ends included.
    static float RangeFloat(float minInclusive, float maxInclusive);
    /// A float in [0, 1].
    static float Value();
    /// A point inside (or on) the sphere of radius 1.
    static glm::vec3 InsideUnitSphere();
};

/// A two-dimensional Perlin noise sample from about 0 to 1.
float PerlinNoise(float x, float y);

}  // namespace Engine
