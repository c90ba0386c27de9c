/*
 * Keeps a triangle mesh in GL buffers together with the CPU copy needed to fill them again. The
 * constructor and RemakeGpuCopy() both go through Upload(), and a non-zero _vao marks a mesh that
 * has GL objects. Without a live GpuResources or without indices, only the bounds and index count
 * are set.
 */
#include "engine/render/Mesh.h"

#include <cstddef>

#include <epoxy/gl.h>

#include "engine/render/GpuResources.h"

namespace Engine {

Mesh::Mesh(const MeshData& data, std::shared_ptr<GpuResources> gpu)
    : _gpu(std::move(gpu)),
      _boundsMin(data.GetBoundsMin()),
      _boundsMax(data.GetBoundsMax()),
      _indexCount(static_cast<int>(data.Indices.size())) {
    if (!_gpu || _indexCount == 0 || !_gpu->IsAlive()) {
        return;
    }
    _vertices = data.Vertices;
    _indices = data.Indices;
    Upload();
    // Only a mesh that got its GL objects is enrolled, so one whose upload failed has nothing to
    // remake later.
    if (_vao != 0) {
        _gpu->Enrol(this);
    }
}

void Mesh::Upload() {
    if (!_gpu->CreateMeshObjects(_vao, _vbo, _ibo)) {
        return;
    }
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)),
                 _vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(_indices.size() * sizeof(std::uint32_t)), _indices.data(),
                 GL_STATIC_DRAW);
    // Attribute slots match the layout qualifiers of the scene and shadow shaders.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, Position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, Normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, Uv)));
    // The vertex array is unbound first because it records the index buffer binding; the attribute
    // pointers have already captured _vbo.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

Mesh::~Mesh() {
    if (!_gpu) {
        return;
    }
    _gpu->Withdraw(this);
    if (_vao != 0) {
        _gpu->ReleaseMeshObjects(_vao, _vbo, _ibo);
    }
}

void Mesh::RemakeGpuCopy() {
    if (_vao == 0) {
        return;
    }
    // The old names belonged to the lost context, so they are dropped without being released.
    _vao = _vbo = _ibo = 0;
    Upload();
}

}  // namespace Engine
