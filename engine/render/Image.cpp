/*
 * Finds pixels in a tightly packed RGBA buffer and writes that buffer out as a PNG.
 */
#include "engine/render/Image.h"

#include <cassert>

#include <stb/stb_image_write.h>

namespace Engine {

const std::uint8_t* Image::PixelAt(int x, int y) const {
    assert(x >= 0 && y >= 0 && x < Width && y < Height);
    // In an image 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    return Rgba.data() + (static_cast<std::size_t>(y) * Width + x) * 4;
}

std::string Image::SavePng(const std::string& path) const {
    if (IsEmpty()) {
        return "Nothing to save to '" + path + "': the image is empty (headless renderer?)";
    }
    if (stbi_write_png(path.c_str(), Width, Height, 4, Rgba.data(), Width * 4) == 0) {
        return "Could not write '" + path + "': check that its folder exists and is writable";
    }
    return {};
}

}  // namespace Engine
