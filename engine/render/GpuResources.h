#pragma once

#include <cstdint>
#include <map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/render/GpuResident.h"

namespace Engine {

/// The GL names owned by one renderer, shared by the meshes and textures it made so that they can
/// give their names back when their last owner drops them. Internal to the render layer: game
/// code never sees it. Single-threaded, like the GL context.
///
/// Textures are pooled by size: a released name is kept (up to a small number per size) and
/// handed to the next texture of that size, so the noise overlay that makes a fresh 40x40
/// texture ten times a second reuses one storage instead of allocating and freeing GPU memory.
class GpuResources {
public:
    GpuResources() = default;
    ~GpuResources();
    GpuResources(const GpuResources&) = delete;
    GpuResources& operator=(const GpuResources&) = delete;

    /// A texture name with immutable RGBA8 sRGB storage of the given size.
    std::uint32_t AcquireTexture(int width, int height);
    void ReleaseTexture(std::uint32_t name, int width, int height);

    /// Buffers and a vertex array for a mesh; returns false when the context is gone.
    bool CreateMeshObjects(std::uint32_t& vao, std::uint32_t& vbo, std::uint32_t& ibo);
    void ReleaseMeshObjects(std::uint32_t vao, std::uint32_t vbo, std::uint32_t ibo);

    /// Residents are told when the context is replaced; each one enrols while it holds a CPU copy.
    void Enrol(GpuResident* resident);
    void Withdraw(GpuResident* resident);
    /// The context was replaced by a new, empty one (current now): every name made so far is
    /// forgotten without being deleted, and every resident makes its GPU copy again.
    void ContextReplaced();

    /// Deletes every pooled name and stops touching GL; called before the context goes away.
    void Shutdown();
    bool IsAlive() const { return _alive; }

    /// Texture names that exist on the GPU right now, in use or pooled.
    int GetLiveTextureCount() const { return _liveTextures; }
    int GetLiveMeshCount() const { return _liveMeshes; }

private:
    static constexpr std::size_t kMaxPooledPerSize = 4;

    std::map<std::pair<int, int>, std::vector<std::uint32_t>> _texturePool;
    std::unordered_set<GpuResident*> _residents;
    int _liveTextures = 0;
    int _liveMeshes = 0;
    bool _alive = true;
};

}  // namespace Engine
