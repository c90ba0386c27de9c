/*
 * Finds box faces that lie in one plane, face the same way and overlap. BoxFacesIn turns each
 * enabled box renderer into world-space faces through FacesOfBox, and FindCoplanarOverlaps
 * compares them in pairs. A pair that passes the plane test is projected into the first face's
 * plane, where one rectangle is clipped by the other and the area of the rest is measured. Faces
 * covered by an opposite face are marked beforehand and left out.
 */
#include "tests/game/CoplanarFaces.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"

namespace GrimhaldeTest {

namespace {

using Polygon = std::vector<glm::vec2>;

// Positive when b lies counter-clockwise of a, negative when clockwise, zero when parallel.
// Winding, clipping and area all rest on this sign.
float Cross(const glm::vec2& a, const glm::vec2& b) {
    return a.x * b.y - a.y * b.x;
}

// Shoelace formula: the cross products of neighbouring corners add up to twice the area. A unit
// square sums to 2 and gives 1, and an empty polygon gives 0.
float Area(const Polygon& polygon) {
    float twice = 0.0f;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        twice += Cross(polygon[i], polygon[(i + 1) % polygon.size()]);
    }
    return 0.5f * std::abs(twice);
}

/// Corners counter-clockwise in the plane's (axisU, axisV) coordinates.
Polygon Corners(const BoxFace& face, const glm::vec3& origin, const glm::vec3& axisU,
                const glm::vec3& axisV) {
    Polygon corners;
    for (const auto& [su, sv] :
         {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}}) {
        const glm::vec3 p = face.Centre + su * face.HalfU + sv * face.HalfV - origin;
        corners.emplace_back(glm::dot(p, axisU), glm::dot(p, axisV));
    }
    // The half axes may run clockwise when seen along this plane's axes. Clip would then take the
    // outside for the inside, so the order is turned round.
    if (Cross(corners[1] - corners[0], corners[2] - corners[1]) < 0.0f) {
        std::reverse(corners.begin(), corners.end());
    }
    return corners;
}

/// The part of `subject` inside the convex counter-clockwise `clip`.
Polygon Clip(Polygon subject, const Polygon& clip) {
    // Cuts the subject by one clip edge at a time, each pass working on what the last one kept. It
    // stops early once nothing is left.
    for (std::size_t e = 0; e < clip.size() && !subject.empty(); ++e) {
        const glm::vec2 a = clip[e];
        const glm::vec2 b = clip[(e + 1) % clip.size()];
        // Left of the edge or exactly on it counts as inside, which is why the clip must be
        // counter-clockwise.
        const auto inside = [&](const glm::vec2& p) { return Cross(b - a, p - a) >= 0.0f; };
        Polygon kept;
        for (std::size_t i = 0; i < subject.size(); ++i) {
            const glm::vec2 p = subject[i];
            const glm::vec2 q = subject[(i + 1) % subject.size()];
            if (inside(p)) {
                kept.push_back(p);
            }
            if (inside(p) != inside(q)) {
                // The share of the way from p to q where the edge's line is crossed. For an edge
                // along x, p = (0, -1) and q = (0, 3) give 1 / 4, so the point is (0, 0). The
                // divisor is not zero, because p and q lie on different sides.
                const float t = Cross(b - a, a - p) / Cross(b - a, q - p);
                kept.push_back(p + t * (q - p));
            }
        }
        subject = std::move(kept);
    }
    return subject;
}

// Pass 1 as `facing` for normals pointing the same way, -1 for opposite ones. 0.9999 allows a tilt
// of about 0.8 degrees. The gap is measured along a's normal, so a sideways offset does not count.
bool InOnePlane(const BoxFace& a, const BoxFace& b, float facing, float tolerance) {
    return a.Box != b.Box && glm::dot(a.Normal, b.Normal) * facing > 0.9999f &&
           std::abs(glm::dot(a.Normal, b.Centre - a.Centre)) <= tolerance;
}

float SharedArea(const BoxFace& a, const BoxFace& b) {
    // Both faces are measured from a's centre along unit axes in a's plane, so their corners are
    // comparable and the result is in square metres.
    const glm::vec3 axisU = glm::normalize(a.HalfU);
    const glm::vec3 axisV = glm::cross(a.Normal, axisU);
    return Area(Clip(Corners(a, a.Centre, axisU, axisV), Corners(b, a.Centre, axisU, axisV)));
}

}  // namespace

std::vector<BoxFace> FacesOfBox(const std::string& owner, int box, const glm::mat4& model,
                                const glm::vec3& size) {
    const glm::vec3 centre(model[3]);
    // The matrix columns carry rotation and scale, so each product reaches from the centre to a
    // face. A size of 2 scaled by 3 gives a half axis of 3.
    const glm::vec3 axes[3] = {glm::vec3(model[0]) * (0.5f * size.x),
                               glm::vec3(model[1]) * (0.5f * size.y),
                               glm::vec3(model[2]) * (0.5f * size.z)};
    std::vector<BoxFace> faces;
    for (int a = 0; a < 3; ++a) {
        const float length = glm::length(axes[a]);
        // An axis without length has no direction, and the normal below would divide by zero.
        if (length <= 0.0f) {
            continue;
        }
        for (const float side : {-1.0f, 1.0f}) {
            BoxFace face;
            face.Owner = owner;
            face.Box = box;
            face.Centre = centre + side * axes[a];
            face.Normal = side * axes[a] / length;
            // The other two axes span the face, taken in a cycle: for a = 2 they are axes 0 and 1.
            face.HalfU = axes[(a + 1) % 3];
            face.HalfV = axes[(a + 2) % 3];
            faces.push_back(face);
        }
    }
    return faces;
}

std::vector<BoxFace> BoxFacesIn(const Engine::World& world) {
    std::vector<BoxFace> faces;
    for (Engine::MeshRenderer* renderer : world.FindAllComponents<Engine::MeshRenderer>()) {
        if (!renderer->Enabled() || renderer->Shape() != Engine::MeshShape::Box) {
            continue;
        }
        const Engine::Transform& transform = renderer->GetGameObject().GetTransform();
        std::string owner = renderer->GetGameObject().Name();
        // Puts each parent's name in front, so the path reads from the root down, as in
        // "Room/Wall".
        for (const Engine::Transform* up = transform.Parent(); up != nullptr; up = up->Parent()) {
            owner = up->GetGameObject().Name() + "/" + owner;
        }
        // The number of faces gathered so far serves as the box number. It grows with each box
        // that adds faces: 0, 6, 12 for full boxes.
        const std::vector<BoxFace> box =
            FacesOfBox(owner, static_cast<int>(faces.size()), transform.LocalToWorldMatrix(),
                       renderer->Size());
        faces.insert(faces.end(), box.begin(), box.end());
    }
    return faces;
}

std::vector<CoplanarOverlap> FindCoplanarOverlaps(const std::vector<BoxFace>& faces,
                                                  float tolerance, float minArea) {
    // Filled for all faces before any pair is judged, since a face late in the list can hide an
    // early one.
    std::vector<bool> hidden(faces.size(), false);
    for (std::size_t i = 0; i < faces.size(); ++i) {
        // Half lengths are multiplied, so the full rectangle is 2 * 2 = 4 times their product.
        const float area = 4.0f * glm::length(faces[i].HalfU) * glm::length(faces[i].HalfV);
        for (std::size_t j = 0; j < faces.size() && !hidden[i]; ++j) {
            // One opposite face must cover at least 99.9 % of this one. Two neighbours covering
            // half each do not hide it, as shares are not added up.
            hidden[i] = InOnePlane(faces[i], faces[j], -1.0f, tolerance) &&
                        SharedArea(faces[i], faces[j]) >= 0.999f * area;
        }
    }
    std::vector<CoplanarOverlap> found;
    for (std::size_t i = 0; i < faces.size(); ++i) {
        // Starting at i + 1 reports each pair once and never compares a face with itself.
        for (std::size_t j = i + 1; j < faces.size(); ++j) {
            if (hidden[i] || hidden[j] || !InOnePlane(faces[i], faces[j], 1.0f, tolerance)) {
                continue;
            }
            // Faces that merely touch along an edge share no area and stay below the limit.
            if (const float area = SharedArea(faces[i], faces[j]); area > minArea) {
                found.push_back({faces[i].Owner, faces[j].Owner, faces[i].Normal, area});
            }
        }
    }
    return found;
}

std::string Describe(const CoplanarOverlap& overlap) {
    return fmt::format("{} and {} share {:.4f} m2 facing ({:.2f}, {:.2f}, {:.2f})", overlap.First,
                       overlap.Second, overlap.Area, overlap.Normal.x, overlap.Normal.y,
                       overlap.Normal.z);
}

}  // namespace GrimhaldeTest
