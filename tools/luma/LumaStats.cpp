/*
 * Measures how bright a picture is, overall and in its middle, and how much of it is nearly black.
 * MeasurePng decodes a file into four bytes a pixel and passes them to MeasureLuma, which gathers
 * its sums in one pass. They share no state, but MeasureLuma relies on the vector holding width *
 * height * 4 bytes.
 */
#include "tools/luma/LumaStats.h"

#include <stb/stb_image.h>

namespace GrimhaldeTools {

LumaStats MeasureLuma(const std::vector<std::uint8_t>& rgba, int width, int height) {
    LumaStats stats;
    // An empty picture gives all zeros and never reaches the divisions by the pixel count.
    if (width <= 0 || height <= 0) {
        return stats;
    }
    double sum = 0.0;
    double centreSum = 0.0;
    std::size_t centreCount = 0;
    std::size_t dark = 0;
    for (int y = 0; y < height; ++y) {
        // The rounding remainder goes to the centre: of 100 rows, 33 to 66 count, which is 34.
        const bool centreRow = y >= height / 3 && y < height - height / 3;
        for (int x = 0; x < width; ++x) {
            // Widened before multiplying, so the index is not computed in int.
            const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
            const double luma = 0.299 * rgba[i] + 0.587 * rgba[i + 1] + 0.114 * rgba[i + 2];
            sum += luma;
            // Strictly below: a luma of exactly 16 is not dark.
            dark += luma < 16.0 ? 1 : 0;
            if (centreRow && x >= width / 3 && x < width - width / 3) {
                centreSum += luma;
                ++centreCount;
            }
        }
    }
    const double count = static_cast<double>(width) * height;
    stats.Mean = sum / count;
    stats.CentreMean = centreCount > 0 ? centreSum / static_cast<double>(centreCount) : 0.0;
    stats.DarkShare = static_cast<double>(dark) / count;
    return stats;
}

Engine::Result<LumaStats> MeasurePng(const std::string& path) {
    int width = 0;
    int height = 0;
    int channels = 0;
    // The final 4 forces RGBA whatever the file holds, which the stride in MeasureLuma depends on.
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (pixels == nullptr) {
        return Engine::Failure{path + ": " + stbi_failure_reason()};
    }
    const std::vector<std::uint8_t> rgba(pixels,
                                         pixels + static_cast<std::size_t>(width) * height * 4);
    // The vector has its own copy by now, so the decoder's buffer can go.
    stbi_image_free(pixels);
    return MeasureLuma(rgba, width, height);
}

}  // namespace GrimhaldeTools
