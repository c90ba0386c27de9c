/*
 * Decides which lights and boxes matter to each other and to the view, using world-space boxes
 * from TransformBounds(). Point lights are filtered by range and ranked per object, while spot
 * cones and view frustums get a yes or no. The cone and frustum tests are conservative: they may
 * accept a box that is just outside, but do not reject one that is really touched.
 */
#include "engine/render/LightSelection.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace Engine {

WorldBounds TransformBounds(const glm::mat4& model, const glm::vec3& min, const glm::vec3& max) {
    // The centre moves with the matrix; the half extent grows by the absolute rotation-scale.
    const glm::vec3 centre = 0.5f * (min + max);
    const glm::vec3 half = 0.5f * (max - min);
    const glm::vec3 worldCentre = glm::vec3(model * glm::vec4(centre, 1.0f));
    glm::vec3 worldHalf(0.0f);
    for (int column = 0; column < 3; ++column) {
        // Absolute values keep the box large enough under rotation: a unit half extent turned 45
        // degrees about z grows to 0.707 + 0.707 = 1.414 in x and y.
        worldHalf += glm::abs(glm::vec3(model[column])) * half[column];
    }
    return {worldCentre - worldHalf, worldCentre + worldHalf};
}

ObjectLights SelectPointLights(const std::vector<PointLight>& lights, const WorldBounds& bounds,
                               const glm::vec3& eye, bool* followsEye) {
    struct Candidate {
        float Rank;
        std::uint16_t Index;
    };
    // Few lights reach most objects; the rare object that many reach goes to the heap.
    std::vector<Candidate> reaching;
    // Indices are stored in 16 bits, so lights after the first 65535 are not considered.
    const std::size_t usable = std::min<std::size_t>(lights.size(), 0xFFFF);
    for (std::size_t i = 0; i < usable; ++i) {
        const PointLight& light = lights[i];
        // Clamping the position into the box gives the box's closest point; a light inside the box
        // gets distance 0.
        const glm::vec3 nearest = glm::clamp(light.Position, bounds.Min, bounds.Max);
        const float distance = glm::length(nearest - light.Position);
        // Skipping a range of zero or less also protects the division by range below.
        if (light.Range <= 0.0f || distance >= light.Range || light.Intensity <= 0.0f) {
            continue;
        }
        // The shader's falloff at the nearest point, times the light's brightness.
        const float ratio = distance / light.Range;
        const float window = std::clamp(1.0f - ratio * ratio * ratio * ratio, 0.0f, 1.0f);
        const float brightness =
            light.Intensity * std::max({light.Color.r, light.Color.g, light.Color.b});
        // Negated so that the ascending sort puts the brightest first. At distance 5, range 10 and
        // brightness 1, the window is 0.9375 and the rank about -0.034.
        reaching.push_back({-brightness * window * window / (1.0f + distance * distance),
                            static_cast<std::uint16_t>(i)});
    }
    const bool wide = reaching.size() > static_cast<std::size_t>(ObjectLights::kPreferred);
    // True means the choice depends on the eye, so a kept result goes stale when the eye moves.
    if (followsEye != nullptr) {
        *followsEye = wide;
    }
    if (wide) {
        for (Candidate& candidate : reaching) {
            const PointLight& light = lights[candidate.Index];
            // Distance from the eye to the edge of the light's range, negative inside it: a light
            // 12 away with range 10 ranks 2, ahead of one 7 away with range 3.
            candidate.Rank = glm::distance(light.Position, eye) - light.Range;
        }
    }
    // Stable, so equal ranks keep the order of the light list and the choice does not flicker.
    std::stable_sort(reaching.begin(), reaching.end(),
                     [](const Candidate& a, const Candidate& b) { return a.Rank < b.Rank; });
    ObjectLights selected;
    selected.Count = std::min<int>(static_cast<int>(reaching.size()), ObjectLights::kMax);
    for (int k = 0; k < selected.Count; ++k) {
        selected.Index[static_cast<std::size_t>(k)] = reaching[static_cast<std::size_t>(k)].Index;
    }
    return selected;
}

bool SpotLightReaches(const SpotLight& spot, const WorldBounds& bounds) {
    const glm::vec3 centre = 0.5f * (bounds.Min + bounds.Max);
    // The box is replaced by the sphere around it, reaching to its corners.
    const float radius = 0.5f * glm::length(bounds.Max - bounds.Min);
    const glm::vec3 to = centre - spot.Position;
    const float distance = glm::length(to);
    if (distance - radius >= spot.Range) {
        return false;
    }
    // With the spot inside the sphere every direction may hit it. Returning here also keeps the
    // divisions by distance below away from zero.
    if (distance <= radius) {
        return true;
    }
    // Sphere against cone: the angle to the centre less the angle the sphere covers.
    const glm::vec3 axis = glm::normalize(spot.Direction);
    const float half = glm::radians(0.5f * std::clamp(spot.OuterConeDegrees, 0.1f, 179.0f));
    const float toCentre = std::acos(std::clamp(glm::dot(to / distance, axis), -1.0f, 1.0f));
    const float covered = std::asin(std::clamp(radius / distance, 0.0f, 1.0f));
    // A sphere of radius 5 at distance 10 covers 30 degrees, so a 30 degree cone (half 15) reaches
    // it up to 45 degrees off axis.
    return toCentre - covered < half;
}

// glm indexes by column, so the rows are gathered by hand. Clip space keeps -w <= x <= w, and
// likewise y and z, so each sum or difference with row3 is a plane that is non-negative inside.
// The planes are not normalized: only the sign of a result means anything, not its size.
Frustum::Frustum(const glm::mat4& m) {
    const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    _planes[0] = row3 + row0;
    _planes[1] = row3 - row0;
    _planes[2] = row3 + row1;
    _planes[3] = row3 - row1;
    _planes[4] = row3 + row2;
    _planes[5] = row3 - row2;
}

bool Frustum::Intersects(const WorldBounds& bounds) const {
    for (const glm::vec4& plane : _planes) {
        // The box corner farthest along the plane's normal.
        const glm::vec3 corner(plane.x >= 0.0f ? bounds.Max.x : bounds.Min.x,
                               plane.y >= 0.0f ? bounds.Max.y : bounds.Min.y,
                               plane.z >= 0.0f ? bounds.Max.z : bounds.Min.z);
        // If even this corner is behind one plane, the whole box is.
        if (glm::dot(glm::vec3(plane), corner) + plane.w < 0.0f) {
            return false;
        }
    }
    return true;
}

}  // namespace Engine
