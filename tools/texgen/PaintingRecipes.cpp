/*
 * Paints portraits and landscapes pixel by pixel from soft masks and noise. Each pixel starts as
 * background and is overpainted from back to front, so the order of the blends decides what hides
 * what. Both painters work in uv coordinates with y up, and pass the finished colour through the
 * same ageing step before storing it. Noise seeds are fixed numbers, some offset by the chosen
 * variant, so a given variant repeats exactly.
 */
#include "tools/texgen/PaintingRecipes.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>
#include "engine/core/TilingNoise.h"

namespace GrimhaldeTexgen {

using Engine::TilingFbm;
using Engine::TilingNoise;

namespace {

/// 1 inside the ellipse around `centre` with half axes `radii`, fading over `soft`.
float Ellipse(glm::vec2 p, glm::vec2 centre, glm::vec2 radii, float soft) {
    // Distance is measured in radii, so the rim is at 1 and `soft` is a fraction of the radius,
    // not a uv length. With 0.1 the mask is 1 up to 0.9 radii, 0.5 on the rim and 0 from 1.1.
    const float d = glm::length((p - centre) / radii);
    return 1.0f - glm::smoothstep(1.0f - soft, 1.0f + soft, d);
}

/// Age: darkened varnish towards the edges and a fine crackle.
glm::vec3 Aged(glm::vec3 color, glm::vec2 uv, int seed) {
    // The corners reach about 1.03 and so drop to 0.45 of their brightness; the middle of the top
    // edge gives 0.65 and keeps about 0.73.
    const float edge = glm::length((uv - 0.5f) * glm::vec2(1.6f, 1.3f));
    color *= 1.0f - 0.55f * glm::smoothstep(0.35f, 0.95f, edge);
    const float crackle = TilingNoise(uv.x * 90.0f, uv.y * 90.0f, 90, seed);
    color *= 0.9f + 0.1f * glm::smoothstep(0.2f, 0.5f, crackle);
    // Multiplying by this keeps red, takes a tenth off green and a third off blue, which yellows
    // the picture.
    const glm::vec3 varnish(1.0f, 0.9f, 0.66f);
    return color * varnish;
}

// Noise coordinates run four times as fast across as up, which stretches the marks vertically.
// Callers scale uv to get finer strokes.
float Brush(glm::vec2 uv, int seed) {
    return TilingFbm(uv.x * 12.0f, uv.y * 3.0f, 12, seed);
}

}  // namespace

// `sitter` must be 0, 1 or 2: it indexes the three colour tables unchecked, and also picks the
// collar, beard and hair shapes.
TextureCanvas Portrait(int sitter) {
    constexpr int kWidth = 96;
    constexpr int kHeight = 128;
    TextureCanvas canvas(kWidth, kHeight);
    const glm::vec3 grounds[3] = {{0.16f, 0.14f, 0.1f}, {0.1f, 0.13f, 0.11f}, {0.14f, 0.1f, 0.1f}};
    const glm::vec3 clothes[3] = {
        {0.12f, 0.05f, 0.06f}, {0.05f, 0.05f, 0.06f}, {0.2f, 0.2f, 0.22f}};
    const glm::vec3 hairs[3] = {{0.2f, 0.12f, 0.06f}, {0.08f, 0.07f, 0.06f}, {0.42f, 0.34f, 0.2f}};
    const glm::vec3 skin(0.78f, 0.6f, 0.5f);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // uv: x to the right, y up, 0..1.
            const glm::vec2 uv((x + 0.5f) / kWidth, 1.0f - (y + 0.5f) / kHeight);
            glm::vec3 c = grounds[sitter] * (0.7f + 0.6f * Brush(uv, 3 + sitter));
            // A soft light on the backdrop, brightest at (0.35, 0.7) with factor 1.2 and losing
            // 0.6 per uv unit of distance.
            c *= 1.2f - 0.6f * glm::length(uv - glm::vec2(0.35f, 0.7f));
            // Shoulders and body.
            const float body = Ellipse(uv, {0.5f, 0.02f}, {0.46f, 0.36f}, 0.04f);
            c = glm::mix(c, clothes[sitter] * (0.8f + 0.4f * Brush(uv, 9)), body);
            if (sitter == 0 || sitter == 2) {  // a pale collar
                // Multiplying by the body mask keeps the collar from spilling onto the backdrop.
                const float collar = Ellipse(uv, {0.5f, 0.33f}, {0.16f, 0.05f}, 0.15f) * body;
                c = glm::mix(c, glm::vec3(0.7f, 0.68f, 0.6f), collar * 0.8f);
            }
            const float neck = Ellipse(uv, {0.5f, 0.38f}, {0.075f, 0.07f}, 0.1f);
            c = glm::mix(c, skin * 0.55f, neck);
            // Head, lit from the upper left.
            const glm::vec2 headCentre(0.5f, 0.56f);
            const float head = Ellipse(uv, headCentre, {0.165f, 0.2f}, 0.06f);
            // Points up and to the left of the centre get more light: an offset of (-0.1, 0.1)
            // gives about 0.97, the opposite one about 0.53. The clamp keeps the shaded side from
            // going black.
            const float light = glm::clamp(
                0.75f - 1.8f * glm::dot(uv - headCentre, glm::vec2(0.7f, -0.5f)), 0.25f, 1.1f);
            glm::vec3 face = skin * light;
            if (sitter == 2) {
                face = glm::mix(face, glm::vec3(0.8f, 0.78f, 0.76f) * light, 0.5f);  // pale
            }
            // Eyes: shadowed sockets with a dark pupil; the look follows nobody in particular.
            for (const float side : {-1.0f, 1.0f}) {
                const glm::vec2 eye(0.5f + side * 0.055f, 0.59f);
                face *= 1.0f - 0.45f * Ellipse(uv, eye, {0.04f, 0.022f}, 0.4f);
                face *= 1.0f -
                        0.7f * Ellipse(uv, eye + glm::vec2(0.004f, 0.0f), {0.013f, 0.013f}, 0.3f);
            }
            face *= 1.0f - 0.4f * Ellipse(uv, {0.5f, 0.47f}, {0.045f, 0.012f}, 0.5f);  // mouth
            if (sitter == 1) {  // a beard round the chin, below the mouth
                // The smoothstep trims the beard's top: full at uv.y 0.5 and below, gone by 0.54.
                // The last factor leaves a gap around the lips.
                const float beard = Ellipse(uv, {0.5f, 0.44f}, {0.17f, 0.1f}, 0.15f) *
                                    glm::smoothstep(0.46f, 0.5f, 1.0f - uv.y + 0.0f * uv.x) *
                                    (1.0f - Ellipse(uv, {0.5f, 0.475f}, {0.05f, 0.02f}, 0.3f));
                face = glm::mix(face, hairs[1] * (1.2f + 0.8f * Brush(uv * 3.0f, 5)), beard);
            }
            // The face colour was worked out for every pixel; only this mask confines the features
            // to the head.
            c = glm::mix(c, face, head);
            // Hair: a cap over the head's top, a bun for the lady.
            float hair = Ellipse(uv, headCentre + glm::vec2(0.0f, 0.07f), {0.17f, 0.16f}, 0.08f) *
                         glm::smoothstep(0.6f, 0.66f, uv.y);
            if (sitter == 0) {
                // The larger of two masks joins them without pushing the blend weight above 1
                // where they overlap.
                hair = std::max(hair, Ellipse(uv, {0.5f, 0.79f}, {0.09f, 0.06f}, 0.1f));
            }
            if (sitter == 2) {  // long hair down to the shoulders
                // Excluding the head mask puts the long hair behind the face, while the cap above
                // still covers its top.
                hair = std::max(
                    hair, Ellipse(uv, headCentre + glm::vec2(0.0f, -0.05f), {0.19f, 0.25f}, 0.08f) *
                              (1.0f - head));
            }
            c = glm::mix(c, hairs[sitter] * (0.7f + 0.6f * Brush(uv * 2.0f, 13)), hair);
            canvas.At(x, y) = Aged(c, uv, 17 + sitter);
        }
    }
    return canvas;
}

// View 0 adds a house, 1 a dead tree and 2 the sea; another value gives plain hills, since nothing
// is indexed by it.
TextureCanvas Landscape(int view) {
    constexpr int kWidth = 128;
    constexpr int kHeight = 96;
    TextureCanvas canvas(kWidth, kHeight);
    const glm::vec2 moon = view == 1 ? glm::vec2(0.7f, 0.75f) : glm::vec2(0.25f, 0.78f);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const glm::vec2 uv((x + 0.5f) / kWidth, 1.0f - (y + 0.5f) / kHeight);
            // Sky: dark blue-grey, lighter towards the horizon and around the moon, clouds.
            glm::vec3 c =
                glm::mix(glm::vec3(0.16f, 0.2f, 0.26f), glm::vec3(0.05f, 0.06f, 0.1f), uv.y);
            // 1.33 is the canvas's 128:96 shape, so the moon comes out round rather than
            // stretched.
            const float moonDistance = glm::length((uv - moon) * glm::vec2(1.33f, 1.0f));
            c += glm::vec3(0.35f, 0.34f, 0.28f) * std::exp(-moonDistance * 9.0f);
            c = glm::mix(c, glm::vec3(0.86f, 0.84f, 0.7f),
                         1.0f - glm::smoothstep(0.045f, 0.055f, moonDistance));
            const float cloud =
                glm::smoothstep(0.55f, 0.75f, Brush(uv * glm::vec2(1.0f, 2.0f), 5 + view));
            // Blended after the moon, so clouds can cross it; they fade out between uv.y 0.6 and
            // 0.45, leaving the horizon clear.
            c = glm::mix(c, glm::vec3(0.1f, 0.1f, 0.12f),
                         cloud * glm::smoothstep(0.45f, 0.6f, uv.y));
            // The land: far hills and near ground, both from slow noise along x.
            const float far = 0.36f + 0.1f * TilingFbm(uv.x * 4.0f, 0.5f, 4, 7 + view);
            // The fixed second noise coordinate makes these heights depend on the column alone, so
            // each is a ridge line that pixels are tested against.
            const float near = 0.22f + 0.08f * TilingFbm(uv.x * 3.0f, 2.5f, 3, 9 + view);
            if (view == 2) {  // the sea instead of near ground, with the moon's path on it
                if (uv.y < 0.3f) {
                    // Brightest in the moon's own column; 0.1 to either side about a quarter is
                    // left. The wave noise varies faster upwards than across, giving flat ripples.
                    const float path = std::exp(-std::abs(uv.x - moon.x) * 14.0f);
                    const float waves = TilingNoise(uv.x * 40.0f, uv.y * 160.0f, 40, 31);
                    c = glm::vec3(0.04f, 0.06f, 0.08f) +
                        glm::vec3(0.4f, 0.38f, 0.3f) * path * waves * (0.3f + uv.y);
                } else if (uv.y < far - 0.08f) {
                    // Distant land shows only in columns where the far ridge is above 0.38,
                    // because the sea takes everything below 0.3.
                    c = glm::vec3(0.05f, 0.05f, 0.06f);
                }
            } else {
                if (uv.y < far) {
                    c = glm::vec3(0.07f, 0.08f, 0.09f) * (0.8f + 0.4f * Brush(uv, 2));
                }
                // Comes after the far hills so that the near ground covers them where both tests
                // hold.
                if (uv.y < near) {
                    c = glm::vec3(0.04f, 0.045f, 0.035f) * (0.8f + 0.4f * Brush(uv, 4));
                }
            }
            if (view == 0) {  // a house with a pointed roof on the far hill, one window lit
                const glm::vec2 h = uv - glm::vec2(0.66f, 0.38f);
                const bool walls = std::abs(h.x) < 0.07f && h.y > -0.02f && h.y < 0.1f;
                // The roof peaks at 0.17 and slopes to about 0.107 at the wall's edge, just above
                // the wall top, so no gap opens. The tower pokes through it to 0.2.
                const bool roof = h.y >= 0.1f && h.y < 0.17f - std::abs(h.x) * 0.9f;
                const bool tower = h.x > 0.03f && h.x < 0.06f && h.y > 0.1f && h.y < 0.2f;
                if (walls || roof || tower) {
                    c = glm::vec3(0.025f, 0.025f, 0.03f);
                }
                if (std::abs(h.x + 0.02f) < 0.012f && std::abs(h.y - 0.05f) < 0.018f) {
                    c = glm::vec3(0.9f, 0.6f, 0.25f);
                }
            }
            if (view == 1) {  // a dead tree: a trunk and crooked branches
                // Height is taken from the ground line in the pixel's own column, so the tree's
                // foot follows the terrain.
                const glm::vec2 t = uv - glm::vec2(0.38f, near);
                // The sine bends the trunk, whose half width tapers from 0.012 at the ground to
                // 0.003 at height 0.5.
                float tree =
                    std::abs(t.x + 0.02f * std::sin(t.y * 20.0f)) < 0.012f * (1.0f - t.y * 1.5f) &&
                            t.y > 0.0f && t.y < 0.5f
                        ? 1.0f
                        : 0.0f;
                for (int b = 0; b < 5; ++b) {
                    // Higher branches are shorter and steeper, on alternating sides: the first
                    // starts at 0.18, slopes 0.6 and reaches 0.16 to the right; the last starts at
                    // 0.42, slopes 1.4 and reaches 0.08.
                    const float start = 0.18f + 0.06f * b;
                    const float side = b % 2 == 0 ? 1.0f : -1.0f;
                    const float along = (t.x * side);
                    const float rise = t.y - start - along * (0.6f + 0.2f * b);
                    if (along > 0.0f && along < 0.16f - 0.02f * b && std::abs(rise) < 0.006f) {
                        tree = 1.0f;
                    }
                }
                c = glm::mix(c, glm::vec3(0.02f, 0.02f, 0.025f), tree);
            }
            // Brightened first because every factor in the ageing step is at most 1 and can only
            // darken.
            canvas.At(x, y) = Aged(c * 1.15f, uv, 23 + view);
        }
    }
    return canvas;
}

}  // namespace GrimhaldeTexgen
