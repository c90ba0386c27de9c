/*
 * Turns canvases into PNG files and supplies the noise the recipes are built from. CellHash gives
 * each grid point a fixed value, TilingNoise blends the four points round a position, and
 * TilingFbm adds up four finer and fainter layers of that. None of them keeps state, so equal
 * arguments give equal results.
 */
#include "tools/texgen/TextureCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <stb/stb_image_write.h>
#include <glm/glm.hpp>

namespace GrimhaldeTexgen {

std::string TextureCanvas::SavePng(const std::string& path) const {
    std::vector<std::uint8_t> bytes(Pixels.size() * 3);
    for (std::size_t i = 0; i < Pixels.size(); ++i) {
        for (int c = 0; c < 3; ++c) {
            // Recipes may leave 0..1, so values are clamped before the cast; 0.5 becomes 127.5 and
            // rounds to 128.
            bytes[i * 3 + c] = static_cast<std::uint8_t>(
                std::lround(std::clamp(Pixels[i][c], 0.0f, 1.0f) * 255.0f));
        }
    }
    if (stbi_write_png(path.c_str(), Width, Height, 3, bytes.data(), Width * 3) == 0) {
        return path + ": could not be written";
    }
    return {};
}

float CellHash(int x, int y, int seed) {
    // Unsigned arithmetic makes overflow wrap in a defined way, and negative coordinates convert
    // cleanly.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFFu) / 65535.0f;
}

float TilingNoise(float x, float y, int period, int seed) {
    // Floor, not a bare cast, keeps negative positions right: -0.25 lies in cell -1 at 0.75.
    const int xi = static_cast<int>(std::floor(x));
    const int yi = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(xi);
    const float fy = y - static_cast<float>(yi);
    const auto at = [&](int dx, int dy) {
        // The second remainder handles negative cells: with period 4, cell -1 becomes 3. The
        // period must not be zero.
        return CellHash(((xi + dx) % period + period) % period,
                        ((yi + dy) % period + period) % period, seed);
    };
    const float sx = fx * fx * (3.0f - 2.0f * fx);
    const float sy = fy * fy * (3.0f - 2.0f * fy);
    return glm::mix(glm::mix(at(0, 0), at(1, 0), sx), glm::mix(at(0, 1), at(1, 1), sx), sy);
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
        // The period doubles with the coordinates, so every layer repeats over the same distance
        // as the first.
        period *= 2;
        amplitude *= 0.5f;
    }
    // The weights add up to 0.9375; dividing by them restores the full 0..1 range.
    return sum / total;
}

}  // namespace GrimhaldeTexgen
