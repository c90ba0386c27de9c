#pragma once

namespace Engine {

/// What the last frame cost and what the GPU holds now.
struct RenderStats {
    /// Counts for the last finished frame.
    int DrawCalls = 0;
    int Triangles = 0;
    int MeshesSubmitted = 0;
    int SpritesDrawn = 0;
    /// Live GPU objects right now (textures include the pooled ones kept for reuse).
    int LiveTextures = 0;
    int LiveMeshes = 0;
};

}  // namespace Engine
