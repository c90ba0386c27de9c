#include "engine/core/TilingNoise.h"

#include <algorithm>
#include <cstdint>

#include <stb/stb_perlin.h>

namespace Engine {

namespace {

// Perlin noise is 0 at every whole x and y; a plane between the z lattice has no such grid.
constexpr float Plane = 0.5f;
// Scales the noise (spread about 0.3 around 0) to a spread of about 0.21 around 0.5, what the
// textures painted with it were tuned for.
constexpr float Contrast = 0.72f;

}  // namespace

float TilingNoise(float x, float y, int period, int seed) {
    const float noise = stb_perlin_noise3_wrap_nonpow2(x, y, Plane, period, period, 0,
                                                       static_cast<unsigned char>(seed));
    return std::clamp(0.5f + Contrast * noise, 0.0f, 1.0f);
}

float CellHash(int x, int y, int seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFFu) / 65535.0f;
}

float TilingFbm(float x, float y, int period, int seed) {
    float sum = 0.0f;
    float amplitude = 0.5f;
    float total = 0.0f;
    for (int octave = 0; octave < 4; ++octave) {
        sum += amplitude * TilingNoise(x, y, period, seed + octave);
        total += amplitude;
        x *= 2.0f;
        y *= 2.0f;
        period *= 2;
        amplitude *= 0.5f;
    }
    return sum / total;
}

}  // namespace Engine
