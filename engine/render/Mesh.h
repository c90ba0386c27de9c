#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/render/GpuResident.h"
#include "engine/render/MeshData.h"

namespace Engine {

class GpuResources;

/// A mesh uploaded to the GPU, made by IRenderer::UploadMesh(). Shared by whoever draws it; its
/// buffers are freed as soon as the last std::shared_ptr to it is dropped. It keeps its
/// triangles on the CPU too, to upload them again into a new GL context when a phone lost the
/// old one. A mesh made by the headless renderer keeps only its counts and bounds.
class Mesh final : public GpuResident {
public:
    /// Prefer IRenderer::UploadMesh(). With a null `gpu` nothing is uploaded.
    Mesh(const MeshData& data, std::shared_ptr<GpuResources> gpu);
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    int GetIndexCount() const { return _indexCount; }
    glm::vec3 GetBoundsMin() const { return _boundsMin; }
    glm::vec3 GetBoundsMax() const { return _boundsMax; }

    /// The GL vertex array to bind when drawing, 0 when there is none. For the render layer only.
    std::uint32_t GetNativeHandle() const { return _vao; }

    void RemakeGpuCopy() override;

private:
    void Upload();

    std::shared_ptr<GpuResources> _gpu;
    std::vector<Vertex> _vertices;
    std::vector<std::uint32_t> _indices;
    glm::vec3 _boundsMin{0.0f};
    glm::vec3 _boundsMax{0.0f};
    int _indexCount = 0;
    std::uint32_t _vao = 0;
    std::uint32_t _vbo = 0;
    std::uint32_t _ibo = 0;
};

}  // namespace Engine
