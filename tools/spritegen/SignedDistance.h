#pragma once

// Signed distances for pictures drawn as shapes in a 256-unit square, y up: negative inside.

#include <algorithm>
#include <cmath>

namespace SpriteGen {

struct Point {
    double x;
    double y;
};

inline double Capsule(Point p, Point a, Point b, double radius) {
    const Point pa{p.x - a.x, p.y - a.y};
    const Point ba{b.x - a.x, b.y - a.y};
    const double h =
        std::clamp((pa.x * ba.x + pa.y * ba.y) / (ba.x * ba.x + ba.y * ba.y), 0.0, 1.0);
    return std::hypot(pa.x - ba.x * h, pa.y - ba.y * h) - radius;
}

inline double RoundedBox(Point p, Point centre, Point half, double radius) {
    const double qx = std::abs(p.x - centre.x) - half.x + radius;
    const double qy = std::abs(p.y - centre.y) - half.y + radius;
    return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) -
           radius;
}

/// How much of a pixel a shape covers, from its distance in pixels: a one-pixel soft edge.
inline double Coverage(double distance) {
    return std::clamp(0.5 - distance, 0.0, 1.0);
}

}  // namespace SpriteGen
