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

}  // namespace GrimhaldeTexgen
