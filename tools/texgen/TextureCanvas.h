#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace GrimhaldeTexgen {

/// An RGB picture in sRGB values from 0 to 1, row 0 at the top, written as a PNG.
struct TextureCanvas {
    TextureCanvas(int width, int height) : Width(width), Height(height), Pixels(width * height) {}

    glm::vec3& At(int x, int y) { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
    const glm::vec3& At(int x, int y) const {
        return Pixels[static_cast<std::size_t>(y) * Width + x];
    }

    /// Empty on success, else what went wrong.
    std::string SavePng(const std::string& path) const;

    int Width;
    int Height;
    std::vector<glm::vec3> Pixels;
};

/// Value noise that repeats every `period` cells, smooth between them, 0..1.
float TilingNoise(float x, float y, int period, int seed);
/// Four octaves of TilingNoise, each twice as fine, 0..1.
float TilingFbm(float x, float y, int period, int seed);
/// A hash of a cell and a seed, 0..1.
float CellHash(int x, int y, int seed);

}  // namespace GrimhaldeTexgen
