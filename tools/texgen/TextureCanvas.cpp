/*
 * Turns the canvas's float colors into packed 8-bit RGB rows and writes them as a PNG, reporting a
 * failed write as text.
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
            // Clamping comes first, since recipes may overshoot 1; rounding then takes 0.5 to 128.
            bytes[i * 3 + c] = static_cast<std::uint8_t>(
                std::lround(std::clamp(Pixels[i][c], 0.0f, 1.0f) * 255.0f));
        }
    }
    if (stbi_write_png(path.c_str(), Width, Height, 3, bytes.data(), Width * 3) == 0) {
        return path + ": could not be written";
    }
    return {};
}

}  // namespace GrimhaldeTexgen
