#pragma once

#include <cstddef>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/render/FrameLighting.h"
#include "engine/render/LightSelection.h"
#include "engine/render/Material.h"
#include "engine/render/MeshData.h"

namespace Engine {

class MeshRenderer;

/// Whether nothing on the renderer's object or its parents can move, hide or change it by
/// itself: only drawing, lights and colliders without a body are there. Walls, floors and plain
/// furniture are; doors, drawers, items and anything with a behaviour of its own are not.
bool IsStillRenderer(const MeshRenderer& renderer);

/// Whether two surfaces draw alike but for their texture repeats, which a batch bakes into its
/// texture coordinates.
bool SameSurface(const Material& a, const Material& b);

/// One surface of a still renderer that may join a batch.
struct BatchCandidate {
    /// In mesh space; must outlive the planning and the merge.
    const MeshData* Geometry = nullptr;
    glm::mat4 Model{1.0f};
    Material Surface;
    WorldBounds Bounds;
};

/// Candidates drawn as one mesh, and the box around them all.
struct BatchPlan {
    std::vector<std::size_t> Members;
    WorldBounds Bounds;
};

/// Groups opaque candidates of one surface inside one cube of `cellMetres` (by the centre of
/// their bounds) whose lamp sets are the same, so that each group keeps a short lamp list and
/// is still culled by its cell. A candidate joins a group only while the lamps reaching the
/// grown box stay exactly its own, so the batch is lit by the lamps its members were. Lone
/// candidates, translucent ones, mirrored ones and those reached by more lamps than a mesh
/// takes by brightness are left to draw on their own. A cell of 0 or less plans nothing.
std::vector<BatchPlan> PlanStaticBatches(const std::vector<BatchCandidate>& candidates,
                                         const std::vector<PointLight>& lights, float cellMetres);

/// The members' triangles in world space, their texture repeats baked into the coordinates,
/// drawn with the identity matrix and a repeat of one.
MeshData MergeBatch(const std::vector<BatchCandidate>& candidates, const BatchPlan& plan);

}  // namespace Engine
