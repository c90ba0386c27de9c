/*
 * Draws the icon by evaluating distance shapes at sample points in a 256-unit square with y up, so
 * one drawing serves every pixel size. For each sample inside the rounded square, Shade layers
 * background, beam, glow and ghost; the pixel loop then averages those colours and turns the share
 * of samples inside into alpha.
 */
#include "tools/spritegen/AppIcon.h"

#include <algorithm>
#include <cmath>

#include "tools/spritegen/SignedDistance.h"

namespace SpriteGen {
namespace {

struct Color {
    double r, g, b;
};

Color Mix(Color a, Color b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

double Circle(Point p, Point centre, double radius) {
    return std::hypot(p.x - centre.x, p.y - centre.y) - radius;
}

/// The ghost: a round head over a body whose hem hangs in three scallops, hollow eyes and a
/// mouth open in a wail.
double Ghost(Point p) {
    // Taking the minimum joins shapes. Head and body both span x 64 to 192, so the sides meet
    // flush, and the scallops carry the hem down from y 70 to 50.5.
    double d = std::min(Circle(p, {128, 150}, 64), RoundedBox(p, {128, 112}, {64, 42}, 4));
    for (const double x : {85.5, 128.0, 170.5}) {
        d = std::min(d, Circle(p, {x, 72}, 21.5));
    }
    // The maximum with a negated distance cuts a hole: at an eye's centre the circle gives -13, so
    // the result is 13, outside the ghost.
    d = std::max(d, -Circle(p, {104, 160}, 13));
    d = std::max(d, -Circle(p, {152, 160}, 13));
    // Shrinking y by 0.7 makes the mouth taller than wide: 9 units to each side, about 12.9 up and
    // down.
    const Point mouth{(p.x - 128) * 1.0, (p.y - 120) * 0.7};
    return std::max(d, -(std::hypot(mouth.x, mouth.y) - 9));
}

/// The beam: a wedge from the lower-left corner towards the ghost, fading with distance.
double Beam(Point p) {
    const Point origin{20, 20};
    const double dx = p.x - origin.x, dy = p.y - origin.y;
    const double along = (dx + dy) / std::sqrt(2.0);
    // Behind the origin the width below can turn negative, which would clamp to full brightness
    // instead of none.
    if (along <= 0) {
        return 0;
    }
    const double across = std::abs(dx - dy) / std::sqrt(2.0);
    const double edge = std::clamp(1.0 - across / (10 + along * 0.42), 0.0, 1.0);
    return std::pow(edge, 0.7) * std::clamp(1.0 - along / 300, 0.0, 1.0);
}

Color Shade(Point p) {
    const Color top{0.13, 0.11, 0.24};
    const Color bottom{0.03, 0.03, 0.07};
    Color color = Mix(bottom, top, std::clamp(p.y / 256, 0.0, 1.0));
    color = Mix(color, {0.98, 0.86, 0.55}, 0.32 * Beam(p));
    const double ghost = Ghost(p);
    // Full strength at the outline and inside, about 0.14 at 18 units out. The eye and mouth holes
    // count as outside, so they glow too.
    const double glow = std::exp(-std::max(ghost, 0.0) / 18) * 0.38;
    color = Mix(color, {0.62, 0.74, 1.0}, glow);
    const double body = std::clamp(0.5 - ghost, 0.0, 1.0);
    const Color pale =
        Mix({0.80, 0.86, 0.98}, {0.97, 0.98, 1.0}, std::clamp((p.y - 50) / 160, 0.0, 1.0));
    return Mix(color, pale, body);
}

}  // namespace

Picture AppIcon(int size) {
    Picture picture{size, size, std::vector<std::uint8_t>(static_cast<size_t>(size * size * 4))};
    const double scale = 256.0 / size;
    // Four by four samples a pixel: at 16 pixels the eyes are a pixel or two wide.
    constexpr int Samples = 4;
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            Color sum{0, 0, 0};
            double covered = 0;
            for (int sy = 0; sy < Samples; ++sy) {
                for (int sx = 0; sx < Samples; ++sx) {
                    // Row 0 is the top of the picture but y points up, hence the flip. At size 16
                    // the first sample lands at (2, 254).
                    const Point p{(column + (sx + 0.5) / Samples) * scale,
                                  (size - row - (sy + 0.5) / Samples) * scale};
                    if (RoundedBox(p, {128, 128}, {122, 122}, 44) > 0) {
                        continue;  // outside the rounded square: clear
                    }
                    const Color c = Shade(p);
                    sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
                    covered += 1;
                }
            }
            std::uint8_t* out = &picture.Rgba[static_cast<size_t>((row * size + column) * 4)];
            const auto byte = [](double v) {
                return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
            };
            // Dividing by the covered samples keeps rim colours undarkened: 8 of 16 inside gives
            // the full colour with alpha 128. The floor of 1 avoids 0/0 in the empty corners.
            const double n = std::max(covered, 1.0);
            out[0] = byte(sum.r / n);
            out[1] = byte(sum.g / n);
            out[2] = byte(sum.b / n);
            out[3] = byte(covered / (Samples * Samples));
        }
    }
    return picture;
}

}  // namespace SpriteGen
