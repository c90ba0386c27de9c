#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

/// RGBA pixels, 8 bits per channel, sRGB-encoded, rows from the top (as image files store them).
struct Image {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Rgba;

    bool IsEmpty() const { return Width <= 0 || Height <= 0; }

    /// The four bytes of one pixel; (0, 0) is the top-left. No bounds check beyond an assert.
    const std::uint8_t* PixelAt(int x, int y) const;

    /// Writes a PNG file. Returns an empty string on success, else a message naming the file.
    std::string SavePng(const std::string& path) const;
};

}  // namespace Engine
