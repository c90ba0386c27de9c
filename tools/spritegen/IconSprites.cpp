/*
 * Paints the button icons as grey shapes with an alpha channel. Each icon function only supplies a
 * silhouette, a lambda giving the signed distance in a 256-unit square with y up. Draw calls it
 * once per pixel and derives both the grey and the opacity from that one distance. A silhouette
 * needs at least 7 free units to the square's edge, or its rim is cut off.
 */
#include "tools/spritegen/IconSprites.h"

#include "tools/spritegen/SignedDistance.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace SpriteGen {
namespace {

/// A light shape with a dark rim `outline` units wide around it.
Picture Draw(int size, const std::function<double(Point)>& shape) {
    constexpr double Outline = 7.0;
    Picture picture{size, size, std::vector<std::uint8_t>(static_cast<size_t>(size * size * 4))};
    const double scale = 256.0 / size;
    const auto byte = [](double v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
    };
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            const Point p{(column + 0.5) * scale, (size - row - 0.5) * scale};
            const double d = shape(p) / scale;
            const double fill = Coverage(d);
            // Opacity uses the edge moved outwards by the rim, while the fill still ends at the
            // shape itself, which leaves the dark band between them. At size 128 the band is 3.5
            // pixels wide.
            const double alpha = Coverage(d - Outline / scale);
            std::uint8_t* out = &picture.Rgba[static_cast<size_t>((row * size + column) * 4)];
            out[0] = out[1] = out[2] = byte(0.12 + (0.96 - 0.12) * fill);
            out[3] = byte(alpha);
        }
    }
    return picture;
}

}  // namespace

Picture UseIcon(int size) {
    return Draw(size, [](Point p) {
        double d = RoundedBox(p, {132, 92}, {50, 46}, 24);          // palm
        d = std::min(d, Capsule(p, {94, 120}, {90, 196}, 14));      // little finger
        d = std::min(d, Capsule(p, {118, 126}, {116, 220}, 15));    // ring finger
        d = std::min(d, Capsule(p, {144, 126}, {146, 226}, 15));    // middle finger
        d = std::min(d, Capsule(p, {170, 120}, {176, 208}, 14));    // index finger
        return std::min(d, Capsule(p, {174, 84}, {214, 136}, 15));  // thumb
    });
}

Picture TorchIcon(int size) {
    return Draw(size, [](Point p) {
        double d = Capsule(p, {44, 44}, {122, 122}, 22);          // body
        d = std::min(d, Capsule(p, {124, 124}, {150, 150}, 34));  // head
        d = std::min(d, Capsule(p, {196, 166}, {232, 176}, 8));   // beam
        d = std::min(d, Capsule(p, {184, 184}, {212, 212}, 8));
        d = std::min(d, Capsule(p, {166, 196}, {176, 232}, 8));
        // The maximum with the negated capsule cuts a slot out of the body. It comes after the
        // unions, since a later one could fill the slot again. In the slot's middle the distance
        // is 5 units, less than the rim's 7, so it shows dark and not transparent.
        return std::max(d, -Capsule(p, {82, 70}, {70, 82}, 5));  // switch
    });
}

Picture PauseIcon(int size) {
    return Draw(size, [](Point p) {
        // The bars span 70..118 and 138..186. Of the 20 units between them the two rims take 14,
        // so a clear gap of 6 remains.
        return std::min(RoundedBox(p, {94, 128}, {24, 76}, 8),
                        RoundedBox(p, {162, 128}, {24, 76}, 8));
    });
}

}  // namespace SpriteGen
