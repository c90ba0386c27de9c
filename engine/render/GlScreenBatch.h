#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/GlProgram.h"
#include "engine/render/ScreenLayer.h"

namespace Engine {

/// Collects screen-space quads (sprites, panels, glyphs) and draws them in order, one draw call
/// per run of quads that share a texture, each layer on its own. Internal to the render layer.
class GlScreenBatch {
public:
    GlScreenBatch() = default;
    ~GlScreenBatch();
    GlScreenBatch(const GlScreenBatch&) = delete;
    GlScreenBatch& operator=(const GlScreenBatch&) = delete;

    /// Makes the buffers and names both programs; neither is built until a draw or Build()
    /// asks for it.
    void Initialise();
    /// Forgets its programs and buffers without deleting them (their context is gone); call
    /// Initialise() again in the new one.
    void Abandon();
    /// The layer the quads queued from now on belong to; Clear() goes back to the interface.
    void SetLayer(ScreenLayer layer) { _layer = layer; }
    /// Builds the program of `encoded` output now; false when it does not build.
    bool Build(bool encoded);
    /// The program of `encoded` output, built or not.
    GlProgram& ProgramFor(bool encoded) { return (encoded ? _encoded : _linear).Program; }
    const GlProgram& ProgramFor(bool encoded) const {
        return (encoded ? _encoded : _linear).Program;
    }
    /// Queues one quad; `texture` is a GL name (the renderer's white texture for plain color).
    void AddQuad(std::uint32_t texture, const glm::vec2& min, const glm::vec2& max,
                 const glm::vec2& uvMin, const glm::vec2& uvMax, const glm::vec4& color);
    /// Draws everything queued into the bound framebuffer, the picture's layer first, and
    /// empties the queue. Returns the number of draw calls.
    int Flush(const glm::ivec2& targetSize);
    /// Draws the quads of `layer` into the bound framebuffer and keeps the queue (to draw it
    /// again into a picture read back); `encoded` writes sRGB-encoded colors, for the window
    /// itself rather than the scene's linear target.
    int Draw(const glm::ivec2& targetSize, bool encoded, ScreenLayer layer);
    std::size_t GetQueuedQuads() const { return _vertices.size() / 4; }
    void Clear();

private:
    struct ScreenVertex {
        glm::vec2 Position;
        glm::vec2 Uv;
        glm::vec4 Color;
    };
    struct Run {
        std::uint32_t Texture;
        std::uint32_t FirstQuad;
        std::uint32_t QuadCount;
        ScreenLayer Layer;
    };

    struct Variant {
        GlProgram Program;
        int TargetSizeUniform = -1;
    };

    Variant _linear;
    Variant _encoded;
    std::vector<ScreenVertex> _vertices;
    std::vector<Run> _runs;
    ScreenLayer _layer = ScreenLayer::Interface;
    // The vertices were copied to the GPU since the queue last changed: a second layer, or the
    // same queue drawn again, sends none.
    bool _uploaded = false;
    std::uint32_t _vao = 0;
    std::uint32_t _vbo = 0;
    std::uint32_t _ibo = 0;
    std::size_t _capacityQuads = 0;
};

}  // namespace Engine
