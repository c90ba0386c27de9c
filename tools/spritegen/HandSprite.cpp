/*
 * Paints a pointing hand by measuring signed distances at each pixel's centre. Hand and Cuff
 * describe their silhouettes in a 256-unit square with y up; TutorialHand maps every pixel into
 * that square, converts the distances to pixels and lets Coverage turn them into soft edges. The
 * shapes therefore do not depend on the picture's size.
 */
#include "tools/spritegen/HandSprite.h"

#include "tools/spritegen/SignedDistance.h"

#include <algorithm>
#include <cmath>

namespace SpriteGen {
namespace {

double Hand(Point p) {
    double d = RoundedBox(p, {134, 106}, {44, 40}, 22);       // palm
    // Taking the minimum joins the parts into one shape. The fingertip ends at 226 + 17 = 243
    // units, so the 6-unit rim reaches 249 and stays inside the square.
    d = std::min(d, Capsule(p, {116, 140}, {116, 226}, 17));  // index finger, up
    d = std::min(d, Capsule(p, {146, 146}, {146, 128}, 15));  // folded fingers
    d = std::min(d, Capsule(p, {170, 142}, {170, 124}, 14));
    d = std::min(d, Capsule(p, {191, 130}, {191, 112}, 12));
    d = std::min(d, Capsule(p, {92, 104}, {66, 140}, 14));  // thumb
    return d;
}

double Cuff(Point p) {
    return RoundedBox(p, {136, 52}, {42, 18}, 6);
}

}  // namespace

Picture TutorialHand(int size) {
    constexpr double Outline = 6.0;
    Picture picture{size, size, std::vector<std::uint8_t>(static_cast<size_t>(size * size * 4))};
    // Units per pixel: at size 128 it is 2, and the 6-unit rim becomes 3 pixels.
    const double scale = 256.0 / size;
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            // Samples the pixel's centre and flips the rows, which count from the top: row 0 of
            // 256 lies at y = 255.5.
            const Point p{(column + 0.5) * scale, (size - row - 0.5) * scale};
            const double hand = Hand(p) / scale;
            const double cuff = Cuff(p) / scale;
            const double shape = std::min(hand, cuff);
            const double alpha = Coverage(shape - Outline / scale);
            // Light glove, a greyer cuff, a dark rim between and around them.
            const double glove = Coverage(hand);
            // The glove wins where the two overlap; without the second factor both terms would add
            // up in the grey below.
            const double band = Coverage(cuff) * (1.0 - glove);
            const double fill = std::max(glove, band);
            const double grey = 0.14 + (0.97 - 0.14) * glove + (0.72 - 0.14) * band;
            const double value = fill > 0.0 ? grey : 0.14;
            std::uint8_t* out = &picture.Rgba[static_cast<size_t>((row * size + column) * 4)];
            const auto byte = [](double v) {
                return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
            };
            out[0] = out[1] = out[2] = byte(value);
            out[3] = byte(alpha);
        }
    }
    return picture;
}

}  // namespace SpriteGen
