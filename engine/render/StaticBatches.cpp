/*
 * Decides which surfaces of unmoving objects can be drawn together and fuses each such group into
 * one world-space mesh. PlanStaticBatches makes a single pass over the candidates, putting each
 * into the first open group that accepts it, and returns groups as indices into the candidate
 * list. MergeBatch needs that same list in the same order, since it reads geometry and matrices
 * back through those indices. IsStillRenderer is a separate test on the object hierarchy that
 * planning does not call.
 */
#include "engine/render/StaticBatches.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace Engine {

namespace {

/// The lamps in a selection, in index order, so that two selections compare as sets.
std::vector<std::uint16_t> LampSet(const ObjectLights& lights) {
    std::vector<std::uint16_t> set(lights.Index.begin(), lights.Index.begin() + lights.Count);
    std::sort(set.begin(), set.end());
    return set;
}

WorldBounds Grow(const WorldBounds& a, const WorldBounds& b) {
    return {glm::min(a.Min, b.Min), glm::max(a.Max, b.Max)};
}

}  // namespace

// Walks from the object up through its parents, because a moving parent carries the mesh along. A
// component type whose name is not listed makes the answer false, so a new type keeps its objects
// out until it is added here.
bool IsStillRenderer(const MeshRenderer& renderer) {
    // Named, not linked: the colliders live in the physics layer, which drawing does not need.
    // A body, a character or any behaviour of the game's own may move or hide the object.
    static constexpr std::array<std::string_view, 7> kStill = {
        "Transform",      "MeshRenderer",    "Light",        "BoxCollider",
        "SphereCollider", "CapsuleCollider", "MeshCollider",
    };
    for (const Transform* at = &renderer.GetTransform(); at != nullptr; at = at->Parent()) {
        for (const auto& component : at->GetGameObject().Components()) {
            const std::string& name = component->GetType().Name();
            if (std::find(kStill.begin(), kStill.end(), name) == kStill.end()) {
                return false;
            }
        }
    }
    return true;
}

// UvScale is not compared, since MergeBatch multiplies it into the coordinates.
bool SameSurface(const Material& a, const Material& b) {
    return a.BaseColor == b.BaseColor && a.BaseTexture == b.BaseTexture &&
           a.EmissiveColor == b.EmissiveColor && a.Specular == b.Specular &&
           a.Shininess == b.Shininess && a.Translucent == b.Translucent && a.Unlit == b.Unlit &&
           a.DoubleSided == b.DoubleSided && a.CastsShadows == b.CastsShadows &&
           a.InFront == b.InFront;
}

std::vector<BatchPlan> PlanStaticBatches(const std::vector<BatchCandidate>& candidates,
                                         const std::vector<PointLight>& lights, float cellMetres) {
    struct Open {
        BatchPlan Plan;
        std::size_t First;
        glm::ivec3 Cell;
        std::vector<std::uint16_t> Lamps;
    };
    std::vector<Open> open;
    // The negated test refuses NaN along with zero and negative sizes.
    if (!(cellMetres > 0.0f)) {
        return {};
    }
    const glm::vec3 eye(0.0f);
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const BatchCandidate& candidate = candidates[i];
        // A negative determinant, as a scale of (-1, 1, 1) gives, would reverse the winding of
        // triangles baked into world space; zero means the mesh is flattened.
        if (candidate.Geometry == nullptr || candidate.Geometry->Indices.empty() ||
            candidate.Surface.Translucent || glm::determinant(glm::mat3(candidate.Model)) <= 0.0f) {
            continue;
        }
        bool wide = false;
        const ObjectLights own = SelectPointLights(lights, candidate.Bounds, eye, &wide);
        if (wide) {
            continue;
        }
        const std::vector<std::uint16_t> lamps = LampSet(own);
        const glm::vec3 centre = 0.5f * (candidate.Bounds.Min + candidate.Bounds.Max);
        // Floor keeps cells equal in size across the origin: with 8 metre cells, a centre at x =
        // -1 falls in cell -1, where truncation would put it in cell 0 beside x = 1.
        const glm::ivec3 cell(glm::floor(centre / cellMetres));
        bool joined = false;
        for (Open& group : open) {
            if (group.Cell != cell || group.Lamps != lamps ||
                !SameSurface(candidates[group.First].Surface, candidate.Surface)) {
                continue;
            }
            const WorldBounds grown = Grow(group.Plan.Bounds, candidate.Bounds);
            bool grownWide = false;
            // The grown box also covers the gap between members, so a lamp that touches neither
            // box can reach it: boxes spanning x 0..1 and 5..6 grow to 0..6, which takes in a
            // small lamp at 3.
            const ObjectLights reaching = SelectPointLights(lights, grown, eye, &grownWide);
            if (grownWide || LampSet(reaching) != lamps) {
                continue;
            }
            group.Plan.Members.push_back(i);
            group.Plan.Bounds = grown;
            joined = true;
            break;
        }
        if (!joined) {
            open.push_back({{{i}, candidate.Bounds}, i, cell, lamps});
        }
    }
    std::vector<BatchPlan> plans;
    for (Open& group : open) {
        if (group.Plan.Members.size() > 1) {
            plans.push_back(std::move(group.Plan));
        }
    }
    return plans;
}

MeshData MergeBatch(const std::vector<BatchCandidate>& candidates, const BatchPlan& plan) {
    MeshData merged;
    for (const std::size_t index : plan.Members) {
        const BatchCandidate& member = candidates[index];
        const std::size_t first = merged.Vertices.size();
        merged.Append(*member.Geometry, member.Model);
        // Starts at this member's first vertex, so earlier members are not scaled a second time.
        for (std::size_t v = first; v < merged.Vertices.size(); ++v) {
            merged.Vertices[v].Uv *= member.Surface.UvScale;
        }
    }
    return merged;
}

}  // namespace Engine
