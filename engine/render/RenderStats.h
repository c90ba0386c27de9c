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
    /// The renderer's programs built now, and those named but still waiting to be built (in a
    /// quiet frame, or by the first draw that needs one).
    int ProgramsBuilt = 0;
    int ProgramsPending = 0;
    /// Time spent building programs since the renderer was made, their first draws included.
    double ProgramMilliseconds = 0.0;
};

}  // namespace Engine
