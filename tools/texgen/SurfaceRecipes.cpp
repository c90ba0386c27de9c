/*
 * Paints seven 128 by 128 pictures of walls and floors, working out every pixel from its own
 * coordinates plus noise and hashes with fixed seeds. A recipe builds up one brightness in steps,
 * darkening it for pattern, joints or wear, and then scales it per channel for a faint tint. The
 * recipes keep no state of their own, so they can run in any order; the wooden ones share Grain.
 * Brightness is not clamped here, because saving the canvas does that.
 */
#include "tools/texgen/SurfaceRecipes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/glm.hpp>
#include "engine/core/TilingNoise.h"

namespace GrimhaldeTexgen {

using Engine::CellHash;
using Engine::TilingFbm;
using Engine::TilingNoise;

namespace {

constexpr int kSize = 128;
constexpr float kTau = 6.2831853f;

float Grain(float across, float along, int seed) {
    // Rings bent by slow noise, streaks from fine noise stretched along the grain.
    const float bend = TilingFbm(across / 32.0f, along / 64.0f, 4, seed) * 5.0f;
    // One full ring spans 18 pixels before bending: 18 / 9 = 2, times half of kTau, is a whole
    // turn. The bend is added to the phase, so it pushes rings sideways without altering their
    // contrast.
    const float rings = 0.5f + 0.5f * std::sin((across / 9.0f + bend) * kTau / 2.0f);
    const float streaks = TilingNoise(across / 2.0f, along / 32.0f, 64, seed + 7);
    // The weights add up to 1, so the result stays between 0 and 1 as long as the streaks do.
    return 0.62f * rings + 0.38f * streaks;
}

}  // namespace

TextureCanvas Wallpaper() {
    TextureCanvas canvas(kSize, kSize);
    constexpr int kCell = 32;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Rosettes on a half-drop grid: every other column shifted by half a cell.
            const int column = x / kCell;
            // In column 1 the shift is 16, so row 20 becomes 36 and wraps to row 4 of its cell.
            // The tile holds four columns, an even number, so the alternation carries on across
            // its left and right edges.
            const float shift = (column % 2) * 0.5f * kCell;
            glm::vec2 p((x % kCell) + 0.5f - 0.5f * kCell,
                        std::fmod(y + shift, static_cast<float>(kCell)) + 0.5f - 0.5f * kCell);
            // Scales the cell to run from about -0.97 to 0.97, which makes the radii below
            // fractions of half a cell.
            p /= 0.5f * kCell;
            const float r = glm::length(p);
            const float a = std::atan2(p.y, p.x);
            // The outline swings between 0.33 and 0.77 four times a turn, giving four petals that
            // point along the axes.
            const float petal = 0.55f + 0.22f * std::cos(4.0f * a);
            float motif = 1.0f - glm::smoothstep(petal - 0.08f, petal, r);
            motif -= 1.0f - glm::smoothstep(0.12f, 0.18f, r);  // an open centre
            // A thin ring at radius 0.86, broken into eight beads by the cosine. Taking the larger
            // value keeps ink from doubling where bead and petal tip touch.
            motif = std::max(motif, 1.0f - glm::smoothstep(0.05f, 0.1f, std::abs(r - 0.86f)) *
                                               (0.5f + 0.5f * std::cos(8.0f * a)));
            // Columns 0 and 1 of a cell both lie 0.5 from the centre line and get full ink; column
            // 2 lies 1.5 away and gets none.
            const float stripe = 1.0f - glm::smoothstep(0.5f, 1.2f, std::abs((x % kCell) - 0.5f));
            const float stain = TilingFbm(x / 32.0f, y / 32.0f, 4, 11);
            const float paper = 0.86f + 0.06f * TilingNoise(x / 1.5f, y / 1.5f, 85, 3);
            float v = paper - 0.2f * std::clamp(motif, 0.0f, 1.0f) - 0.12f * stripe;
            v *= 0.82f + 0.22f * stain;
            canvas.At(x, y) = glm::vec3(v, v * 0.97f, v * 0.92f);
        }
    }
    return canvas;
}

TextureCanvas Wood() {
    TextureCanvas canvas(kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float g = Grain(static_cast<float>(x), static_cast<float>(y), 21);
            const float v = 0.66f + 0.3f * g;
            canvas.At(x, y) = glm::vec3(v, v * 0.93f, v * 0.85f);
        }
    }
    return canvas;
}

TextureCanvas Floorboards() {
    TextureCanvas canvas(kSize, kSize);
    constexpr int kPlank = kSize / 4;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const int plank = x / kPlank;
            // The hash picks the row where the plank's first piece starts; the second starts half
            // a tile later. With joint 40, rows 40 to 103 are piece 0, the rest are piece 1 and
            // wrap past the bottom edge, and rows 40 and 104 are the dark butt joints. Adding
            // kSize before the remainder keeps the left side from going negative.
            const int joint = static_cast<int>(CellHash(plank, 0, 5) * kSize);
            const int piece = (y + kSize - joint) % kSize < kSize / 2 ? 0 : 1;
            const float tone = 0.78f + 0.2f * CellHash(plank, piece, 9);
            // Offset and seed both depend on the plank, so the grain breaks at each seam instead
            // of running on through the floor.
            const float g = Grain(static_cast<float>(x) + plank * 17.0f,
                                  static_cast<float>(y) + plank * 41.0f, 31 + plank);
            float v = tone * (0.72f + 0.28f * g);
            const int inPlank = x % kPlank;
            const float seam = inPlank == 0 ? 0.35f : inPlank == kPlank - 1 ? 0.75f : 1.0f;
            const int fromJoint = (y + kSize - joint) % (kSize / 2);
            const float butt = fromJoint == 0 ? 0.45f : 1.0f;
            v *= seam * butt;
            canvas.At(x, y) = glm::vec3(v, v * 0.92f, v * 0.84f);
        }
    }
    return canvas;
}

TextureCanvas CellarStone() {
    TextureCanvas canvas(kSize, kSize);
    constexpr int kCourse = 32;
    for (int y = 0; y < kSize; ++y) {
        const int course = y / kCourse;
        // Three to five stones a course, their joints jittered, the course shifted along.
        const int stones = 3 + static_cast<int>(CellHash(course, 0, 3) * 2.99f);
        std::vector<int> joints;
        for (int k = 0; k <= stones; ++k) {
            // The end joints stay at exactly 0 and kSize, which the search below relies on. Inner
            // ones move by at most 0.3 of a stone, so neighbours remain in rising order: with four
            // stones, a jitter of 0.25 puts joint 1 at 1.15 * 32 = 36.
            const float jitter = k == 0 || k == stones ? 0.0f : (CellHash(course, k, 4) - 0.5f);
            joints.push_back(static_cast<int>((k + 0.6f * jitter) * kSize / stones));
        }
        const int offset = static_cast<int>(CellHash(course, 1, 2) * kSize);
        for (int x = 0; x < kSize; ++x) {
            const int along = (x + offset) % kSize;
            int stone = 0;
            // Ends without a bounds check because along is at most 127 and the last joint is 128.
            while (along >= joints[static_cast<std::size_t>(stone) + 1]) {
                ++stone;
            }
            const int inStone = along - joints[static_cast<std::size_t>(stone)];
            const int stoneWidth = joints[static_cast<std::size_t>(stone) + 1] -
                                   joints[static_cast<std::size_t>(stone)];
            const int inCourse = y % kCourse;
            const float wobble = 3.0f * TilingFbm(x / 8.0f, y / 8.0f, 16, 29);
            const float edge = static_cast<float>(std::min({inStone, stoneWidth - 1 - inStone,
                                                            inCourse, kCourse - 1 - inCourse})) +
                               wobble - 1.0f;
            // Despite the name, this is 0 in the mortar and 1 on the stone's face. The noise in
            // edge makes the border between them ragged.
            const float mortar = glm::smoothstep(0.5f, 3.0f, edge);
            const float rough = TilingFbm(x / 16.0f, y / 16.0f, 8, 41);
            const float pits = glm::smoothstep(0.5f, 0.8f, TilingFbm(x / 8.0f, y / 8.0f, 16, 8));
            const float tone = 0.55f + 0.3f * CellHash(stone, course, 17);
            const float face = tone * (0.7f + 0.45f * rough) * (1.0f - 0.25f * pits) *
                               (0.8f + 0.2f * glm::smoothstep(0.0f, 8.0f, edge));
            const float v = glm::mix(0.3f + 0.1f * rough, face, mortar);
            canvas.At(x, y) = glm::vec3(v * 0.97f, v, v * 0.95f);
        }
    }
    return canvas;
}

TextureCanvas StripedWallpaper() {
    TextureCanvas canvas(kSize, kSize);
    constexpr int kRepeat = kSize / 4;  // four repeats a metre
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const int in = x % kRepeat;
            // A broad stripe, a gap, a narrow one, a gap; hairlines edge the broad one.
            float ink = 0.0f;
            if (in >= 2 && in < 14) {
                ink = 0.22f;
            } else if (in >= 19 && in < 23) {
                ink = 0.16f;
            }
            // Columns 1 and 14 lie just outside the broad stripe's 2 to 13, so the hairlines
            // replace bare paper, not stripe ink.
            if (in == 1 || in == 14) {
                ink = 0.3f;
            }
            const float stain = TilingFbm(x / 32.0f, y / 32.0f, 4, 23);
            const float paper = 0.86f + 0.05f * TilingNoise(x / 1.5f, y / 1.5f, 85, 13);
            float v = paper - ink;
            v *= 0.8f + 0.24f * stain;
            canvas.At(x, y) = glm::vec3(v, v * 0.97f, v * 0.92f);
        }
    }
    return canvas;
}

TextureCanvas Panelling() {
    TextureCanvas canvas(kSize, kSize);
    constexpr int kPanel = kSize / 2;  // two panels across a metre, one up
    constexpr float kFrame = 9.0f;     // the stiles and rails round each panel
    constexpr float kBevel = 6.0f;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float inX = static_cast<float>(x % kPanel) + 0.5f;
            const float inY = static_cast<float>(y) + 0.5f;
            // Distance to the nearest side of the panel less the frame's width: negative on the
            // frame, positive inside. Two frames meet between panels, so the upright there is 18
            // pixels wide.
            const float fromEdge =
                std::min({inX, static_cast<float>(kPanel) - inX, inY, kSize - inY}) - kFrame;
            const float g = Grain(static_cast<float>(x), static_cast<float>(y), 57);
            float v = 0.62f + 0.3f * g;
            if (fromEdge < 0.0f) {
                v *= 0.9f;  // the frame, a shade darker than the panel
            } else if (fromEdge < kBevel) {
                // The bevel: lit from above and the left, shaded below and to the right.
                const bool upperLeft = inX - kFrame < kBevel ? true : inY > kSize - kFrame - kBevel;
                v *= upperLeft ? 1.12f : 0.72f;
            }
            // Pixel centres fall at halves, so this catches two pixels, at -0.5 and 0.5, one on
            // each side of the border.
            if (std::abs(fromEdge) < 0.8f) {
                v *= 0.55f;  // the groove where panel meets frame
            }
            canvas.At(x, y) = glm::vec3(v, v * 0.9f, v * 0.8f);
        }
    }
    return canvas;
}

TextureCanvas Plaster() {
    TextureCanvas canvas(kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float rough = TilingFbm(x / 16.0f, y / 16.0f, 8, 71);
            const float damp = glm::smoothstep(0.55f, 0.8f, TilingFbm(x / 48.0f, y / 64.0f, 2, 5));
            // Cracks: thin valleys of a bent noise.
            const float bend = TilingFbm(x / 24.0f, y / 24.0f, 4, 19);
            // Follows the line where the noise passes through 0.5 and fades out within 0.012 on
            // either side, so a crack widens where the noise changes slowly.
            const float crack = 1.0f - glm::smoothstep(0.0f, 0.012f, std::abs(bend - 0.5f));
            float v = 0.8f + 0.12f * rough;
            v *= 1.0f - 0.15f * damp;
            v *= 1.0f - 0.35f * crack;
            canvas.At(x, y) = glm::vec3(v * 0.98f, v, v * 0.96f);
        }
    }
    return canvas;
}

}  // namespace GrimhaldeTexgen
