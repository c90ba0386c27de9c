/*
 * Hands out GL names, takes them back and counts the ones that exist. Released textures wait in a
 * pool keyed by exact width and height, and a reused one still holds its old pixels. Each method
 * that calls GL first checks a flag that Shutdown() clears for good, so Shutdown() must run while
 * the context is still current.
 */
#include "engine/render/GpuResources.h"

#include <epoxy/gl.h>

namespace Engine {

GpuResources::~GpuResources() {
    Shutdown();
}

std::uint32_t GpuResources::AcquireTexture(int width, int height) {
    if (!_alive) {
        return 0;
    }
    auto pooled = _texturePool.find({width, height});
    if (pooled != _texturePool.end() && !pooled->second.empty()) {
        const std::uint32_t name = pooled->second.back();
        pooled->second.pop_back();
        return name;
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_SRGB8_ALPHA8, width, height);
    glBindTexture(GL_TEXTURE_2D, 0);
    ++_liveTextures;
    return name;
}

// The size must be the one given to AcquireTexture(): it picks the pool, and immutable storage
// cannot be resized later.
void GpuResources::ReleaseTexture(std::uint32_t name, int width, int height) {
    if (!_alive || name == 0) {
        return;
    }
    std::vector<std::uint32_t>& pool = _texturePool[{width, height}];
    // A pooled name still counts as live. With four of a size waiting, a fifth is deleted and the
    // count drops.
    if (pool.size() < kMaxPooledPerSize) {
        pool.push_back(name);
        return;
    }
    const GLuint glName = name;
    glDeleteTextures(1, &glName);
    --_liveTextures;
}

bool GpuResources::CreateMeshObjects(std::uint32_t& vao, std::uint32_t& vbo, std::uint32_t& ibo) {
    if (!_alive) {
        return false;
    }
    GLuint names[2] = {0, 0};
    GLuint array = 0;
    glGenVertexArrays(1, &array);
    glGenBuffers(2, names);
    vao = array;
    vbo = names[0];
    ibo = names[1];
    ++_liveMeshes;
    return true;
}

void GpuResources::ReleaseMeshObjects(std::uint32_t vao, std::uint32_t vbo, std::uint32_t ibo) {
    if (!_alive) {
        return;
    }
    const GLuint array = vao;
    const GLuint names[2] = {vbo, ibo};
    glDeleteVertexArrays(1, &array);
    glDeleteBuffers(2, names);
    --_liveMeshes;
}

void GpuResources::Enrol(GpuResident* resident) {
    _residents.insert(resident);
}

void GpuResources::Withdraw(GpuResident* resident) {
    _residents.erase(resident);
}

void GpuResources::ContextReplaced() {
    if (!_alive) {
        return;
    }
    // Emptied before the residents run, or AcquireTexture() could hand them names from the lost
    // context. The counts restart at zero and rise again as objects are remade.
    _texturePool.clear();
    _liveTextures = 0;
    _liveMeshes = 0;
    // Iterates over a copy, since a resident that enrols or withdraws while remaking would change
    // the set under the loop.
    const std::vector<GpuResident*> residents(_residents.begin(), _residents.end());
    for (GpuResident* resident : residents) {
        resident->RemakeGpuCopy();
    }
}

void GpuResources::Shutdown() {
    if (!_alive) {
        return;
    }
    for (auto& [size, names] : _texturePool) {
        for (const std::uint32_t name : names) {
            const GLuint glName = name;
            glDeleteTextures(1, &glName);
            --_liveTextures;
        }
    }
    _texturePool.clear();
    // Names still held by live textures and meshes die with the context; their owners find the
    // registry shut and do not touch GL again.
    _alive = false;
}

}  // namespace Engine
