/*
 * Batches screen-space quads in a CPU-side queue and draws them as runs, a run being a contiguous
 * stretch with one texture and one layer. AddQuad fills the queue, Draw uploads it if it changed
 * and issues the runs of one layer, and Flush draws both layers and empties it. Initialise must
 * come before any draw, with a GL context current. Both color variants share one vertex array and
 * one upload flag, so drawing the same queue in the other encoding needs no second copy.
 */
#include "engine/render/GlScreenBatch.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include <epoxy/gl.h>

#include "engine/render/GlShaderSources.h"

namespace Engine {

// Abandon() zeroes these names, so a batch whose context is gone deletes no buffers here.
GlScreenBatch::~GlScreenBatch() {
    if (_vao != 0) {
        glDeleteVertexArrays(1, &_vao);
        const GLuint buffers[2] = {_vbo, _ibo};
        glDeleteBuffers(2, buffers);
    }
}

bool GlScreenBatch::Build(bool encoded) {
    Variant& variant = encoded ? _encoded : _linear;
    if (variant.Program.IsBuilt()) {
        return true;
    }
    if (!variant.Program.Build()) {
        return false;
    }
    // glUniform1i writes to the program in use, so Use() comes first. The sampler keeps unit 0
    // from here on, and Draw() selects that unit before binding textures.
    variant.Program.Use();
    glUniform1i(variant.Program.Uniform("uTexture"), 0);
    variant.TargetSizeUniform = variant.Program.Uniform("uTargetSize");
    return true;
}

void GlScreenBatch::Abandon() {
    _linear.Program.Abandon();
    _encoded.Program.Abandon();
    _linear.TargetSizeUniform = _encoded.TargetSizeUniform = -1;
    _vao = _vbo = _ibo = 0;
    // Zero capacity makes the next Draw() allocate storage in the new context's buffers; with the
    // old figure it would upload into buffers that have none.
    _capacityQuads = 0;
    _uploaded = false;
}

void GlScreenBatch::Initialise() {
    for (const bool encoded : {false, true}) {
        // The version must be the first line of a shader, so it is joined here, followed by
        // ENCODE, to a fragment source that has neither.
        ProgramFor(encoded) =
            GlProgram(encoded ? "screen encoded" : "screen", GlShaderSources::ScreenVertex,
                      std::string("#version 300 es\n#define ENCODE ") + (encoded ? "1" : "0") +
                          "\n" + GlShaderSources::ScreenFragment);
    }
    glGenVertexArrays(1, &_vao);
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    _vbo = buffers[0];
    _ibo = buffers[1];
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    // The vertex array records this binding, so _vao must be bound first. It does not record the
    // GL_ARRAY_BUFFER binding, which is why Draw() binds _vbo again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ScreenVertex),
                          reinterpret_cast<const void*>(offsetof(ScreenVertex, Position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ScreenVertex),
                          reinterpret_cast<const void*>(offsetof(ScreenVertex, Uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ScreenVertex),
                          reinterpret_cast<const void*>(offsetof(ScreenVertex, Color)));
    glBindVertexArray(0);
}

void GlScreenBatch::AddQuad(std::uint32_t texture, const glm::vec2& min, const glm::vec2& max,
                            const glm::vec2& uvMin, const glm::vec2& uvMax,
                            const glm::vec4& color) {
    const auto quad = static_cast<std::uint32_t>(_vertices.size() / 4);
    // Only the last run can grow, which keeps the queued order for blending: textures 7, 7, 9, 7
    // in one layer give three runs, starting at quads 0, 2 and 3.
    if (_runs.empty() || _runs.back().Texture != texture || _runs.back().Layer != _layer) {
        _runs.push_back({texture, quad, 0, _layer});
    }
    _uploaded = false;
    ++_runs.back().QuadCount;
    _vertices.push_back({{min.x, min.y}, {uvMin.x, uvMin.y}, color});
    _vertices.push_back({{max.x, min.y}, {uvMax.x, uvMin.y}, color});
    _vertices.push_back({{max.x, max.y}, {uvMax.x, uvMax.y}, color});
    _vertices.push_back({{min.x, max.y}, {uvMin.x, uvMax.y}, color});
}

void GlScreenBatch::Clear() {
    _vertices.clear();
    _runs.clear();
    _layer = ScreenLayer::Interface;
    _uploaded = false;
}

int GlScreenBatch::Flush(const glm::ivec2& targetSize) {
    const int calls = Draw(targetSize, false, ScreenLayer::Picture) +
                      Draw(targetSize, false, ScreenLayer::Interface);
    // Reached even when the program did not build, so undrawn quads do not pile up from frame to
    // frame.
    Clear();
    return calls;
}

int GlScreenBatch::Draw(const glm::ivec2& targetSize, bool encoded, ScreenLayer layer) {
    if (std::none_of(_runs.begin(), _runs.end(),
                     [layer](const Run& run) { return run.Layer == layer; })) {
        return 0;
    }
    // Built here when no quiet frame came before the first draw that needs it.
    if (!Build(encoded)) {
        return 0;
    }
    Variant& variant = encoded ? _encoded : _linear;
    const std::size_t quads = _vertices.size() / 4;
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    if (quads > _capacityQuads) {
        // The glBufferData calls below replace the storage and lose any earlier upload.
        _uploaded = false;
        // Indices never change for a given capacity, so they are written only when it grows.
        _capacityQuads = quads * 2;
        std::vector<std::uint32_t> indices;
        indices.reserve(_capacityQuads * 6);
        for (std::uint32_t q = 0; q < _capacityQuads; ++q) {
            const std::uint32_t b = q * 4;
            // Two triangles sharing the diagonal from b to b + 2; quad 1 gives 4, 6, 5 and 4, 7,
            // 6.
            indices.insert(indices.end(), {b, b + 2, b + 1, b, b + 3, b + 2});
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(_capacityQuads * 4 * sizeof(ScreenVertex)), nullptr,
                     GL_STREAM_DRAW);
    }
    if (!_uploaded) {
        // Sends every layer at once, because FirstQuad counts across the whole queue.
        glBufferSubData(GL_ARRAY_BUFFER, 0,
                        static_cast<GLsizeiptr>(_vertices.size() * sizeof(ScreenVertex)),
                        _vertices.data());
        _uploaded = true;
    }
    variant.Program.Use();
    glUniform2f(variant.TargetSizeUniform, static_cast<float>(targetSize.x),
                static_cast<float>(targetSize.y));
    glActiveTexture(GL_TEXTURE0);
    int calls = 0;
    for (const Run& run : _runs) {
        if (run.Layer != layer) {
            continue;
        }
        ++calls;
        glBindTexture(GL_TEXTURE_2D, run.Texture);
        // The last argument is a byte offset into the index buffer: a run starting at quad 2
        // begins at 2 * 6 * 4 = 48.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.QuadCount * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::uintptr_t>(run.FirstQuad) *
                                                     6 * sizeof(std::uint32_t)));
    }
    glBindVertexArray(0);
    return calls;
}

}  // namespace Engine
