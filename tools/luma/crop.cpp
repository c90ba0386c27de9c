// grimhalde_crop IN.png X Y WIDTH HEIGHT ZOOM OUT.png: a part of a screenshot enlarged with
// square pixels, for judging edges, banding and dithering by eye.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

int main(int argc, char** argv) {
    if (argc != 8) {
        std::fputs("usage: grimhalde_crop IN.png X Y WIDTH HEIGHT ZOOM OUT.png\n", stderr);
        return 2;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    // Asking for 3 channels drops any alpha, so the offsets below count 3 bytes per pixel.
    stbi_uc* pixels = stbi_load(argv[1], &width, &height, &channels, 3);
    if (pixels == nullptr) {
        std::fprintf(stderr, "%s: %s\n", argv[1], stbi_failure_reason());
        return 1;
    }
    const int x0 = std::atoi(argv[2]);
    const int y0 = std::atoi(argv[3]);
    const int w = std::atoi(argv[4]);
    const int h = std::atoi(argv[5]);
    // At least 1, since the copy loop divides by it; text that is not a number reads as 0 and
    // becomes 1.
    const int zoom = std::max(1, std::atoi(argv[6]));
    // An exact fit passes: in a picture 1280 wide, X 1000 with WIDTH 280 ends at 1280. Bad
    // arguments exit with 2, a failed read or write with 1.
    if (w <= 0 || h <= 0 || x0 < 0 || y0 < 0 || x0 + w > width || y0 + h > height) {
        std::fprintf(stderr, "%s: the part lies outside the %dx%d picture\n", argv[1], width,
                     height);
        stbi_image_free(pixels);
        return 2;
    }
    std::vector<unsigned char> out(static_cast<std::size_t>(w) * zoom * h * zoom * 3);
    for (int y = 0; y < h * zoom; ++y) {
        for (int x = 0; x < w * zoom; ++x) {
            // Integer division repeats a source pixel `zoom` times across and down: at zoom 4, x 0
            // to 3 read column x0 and 4 to 7 read x0 + 1.
            const unsigned char* from =
                pixels + (static_cast<std::size_t>(y0 + y / zoom) * width + x0 + x / zoom) * 3;
            unsigned char* to = out.data() + (static_cast<std::size_t>(y) * w * zoom + x) * 3;
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
        }
    }
    stbi_image_free(pixels);
    // The last argument is the row length in bytes; rows are packed without padding.
    if (stbi_write_png(argv[7], w * zoom, h * zoom, 3, out.data(), w * zoom * 3) == 0) {
        std::fprintf(stderr, "%s: could not be written\n", argv[7]);
        return 1;
    }
    return 0;
}
