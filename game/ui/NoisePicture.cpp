/*
 * Fills grey textures with random noise samples. GenerateTexture has two routes: for offsets of
 * exactly 0 and 1 it picks bytes from a table built once per run, and for other ranges it computes
 * a Perlin value per pixel through CalculateColor. Either way the pixels are gathered in the
 * caller's scratch buffer and handed to the texture in one go.
 */
#include "game/ui/NoisePicture.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/render/RuntimeTexture.h"
#include "engine/render/Texture.h"

namespace ProjectGrimhalde {

namespace {

constexpr int TableSize = 256;

/// The noise over the unit square, sampled once on a 256 x 256 grid as grey bytes: a picture
/// asks for 1,600 samples ten times a second, and the grid is finer than the bytes they become.
const std::array<std::uint8_t, TableSize * TableSize>& UnitSquareNoise() {
    // A local static is built on the first call, and the language guarantees that this happens
    // once even with several threads; later calls only return the reference.
    static const auto table = [] {
        std::array<std::uint8_t, TableSize * TableSize> bytes{};
        for (int i = 0; i < TableSize; ++i) {
            for (int j = 0; j < TableSize; ++j) {
                // Dividing by 255 rather than 256 puts both edges of the square on the grid: index
                // 0 samples 0.0 and index 255 samples 1.0.
                const float v = Engine::PerlinNoise(static_cast<float>(i) / (TableSize - 1),
                                                    static_cast<float>(j) / (TableSize - 1));
                // Clamped first, because a value outside 0 to 1 would not fit the byte; 0.5 scales
                // to 127.5 and rounds to 128.
                bytes[static_cast<std::size_t>(i * TableSize + j)] =
                    static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
            }
        }
        return bytes;
    }();
    return table;
}

/// A small generator for the per-pixel draws, seeded from the game's random numbers once per
/// picture; two uniform coordinates come out of each 32-bit step.
class PixelRandom {
public:
    // The seed range starts at 1 because a zero state would stay zero through every shift and xor
    // in Next().
    PixelRandom() : _state(static_cast<std::uint32_t>(Engine::Random::RangeInt(1, 0x7fffffff))) {}
    std::uint32_t Next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return _state;
    }

private:
    std::uint32_t _state;
};

}  // namespace

void NoisePicture::WarmUp() {
    UnitSquareNoise();
}

glm::vec4 NoisePicture::CalculateColor(float minOffset, float maxOffset) {
    const float a = Engine::Random::RangeFloat(minOffset, maxOffset);
    const float b = Engine::Random::RangeFloat(minOffset, maxOffset);
    const float v = Engine::PerlinNoise(a, b);
    return {v, v, v, 1.0f};
}

std::shared_ptr<Engine::Texture> NoisePicture::GenerateTexture(int width, int height,
                                                               float minOffset, float maxOffset,
                                                               const Engine::World* world,
                                                               std::vector<std::uint8_t>& scratch) {
    std::shared_ptr<Engine::Texture> texture = Engine::RuntimeTexture::Create(width, height, world);
    // The size is read back from the texture, so the buffer and the loops follow what was really
    // created.
    width = texture->GetWidth();
    height = texture->GetHeight();
    scratch.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    const bool unitSquare = minOffset == 0.0f && maxOffset == 1.0f;
    const auto& table = UnitSquareNoise();
    PixelRandom random;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            std::uint8_t grey = 0;
            if (unitSquare) {
                const std::uint32_t draw = random.Next();
                // The top byte picks the row and the next one the column: a draw of 0x80400000
                // reads row 128, column 64. The low 16 bits go unused.
                grey = table[(draw >> 24) * TableSize + ((draw >> 16) & 0xff)];
            } else {
                grey = static_cast<std::uint8_t>(
                    std::lround(CalculateColor(minOffset, maxOffset).r * 255.0f));
            }
            // The buffer stores row after row although the loops go down the columns: at width 40,
            // the pixel at x 3, y 2 starts at byte (2 * 40 + 3) * 4 = 332.
            std::uint8_t* pixel = scratch.data() + (static_cast<std::size_t>(y) * width + x) * 4;
            pixel[0] = grey;
            pixel[1] = grey;
            pixel[2] = grey;
            pixel[3] = 255;
        }
    }
    texture->SetPixelsRgba8(scratch);
    texture->Apply();
    return texture;
}

}  // namespace ProjectGrimhalde
