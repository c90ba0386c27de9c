#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/render/GpuResident.h"

namespace Engine {

class GpuResources;

/// How a texture is sampled between texels.
enum class TextureFilter { Linear, Nearest };
/// What a texture shows outside 0..1.
enum class TextureWrap { Repeat, Clamp };
/// Whether a texture keeps its pixels on the CPU. A renderer that draws nothing (headless) makes
/// textures of its size alone: nothing there shows or reads their pixels.
enum class TexturePixels { Kept, SizeOnly };

/// A picture with a CPU copy (RGBA, 8 bits per channel, stored sRGB-encoded) and, once Apply()
/// has run, a GPU copy. Pixel (0, 0) is the bottom-left. Made by IRenderer::CreateTexture() or
/// IRenderer::LoadTexture(); shared by whoever draws with it, and its GPU storage goes back to the
/// renderer the moment the last std::shared_ptr to it is dropped. The CPU copy stays, so that
/// a texture goes up again by itself into a new GL context when a phone lost the old one.
class Texture final : public GpuResident {
public:
    /// Prefer IRenderer::CreateTexture(). `gpu` may be null (headless): then Apply() only marks
    /// the pixels clean. Sizes are clamped to at least 1x1. A size-only texture (never with a
    /// `gpu`) holds no pixels: writing them does nothing and every pixel reads transparent black.
    Texture(int width, int height, std::shared_ptr<GpuResources> gpu,
            TexturePixels pixels = TexturePixels::Kept);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int GetWidth() const { return _width; }
    int GetHeight() const { return _height; }
    /// False for a size-only texture.
    bool HasPixels() const { return !_sizeOnly; }

    /// Sets one pixel from a linear color (0..1 per channel). Out-of-range coordinates are
    /// ignored. Seen on screen after the next Apply().
    void SetPixel(int x, int y, const glm::vec4& color);
    /// The linear color of one pixel (as stored, so rounded to 8 bits sRGB); black outside.
    glm::vec4 GetPixel(int x, int y) const;
    /// Sets every pixel from linear colors, rows from the bottom; a list of the wrong length is
    /// ignored (and logged).
    void SetPixels(std::span<const glm::vec4> colors);
    /// Sets every pixel from sRGB-encoded RGBA bytes, rows from the bottom.
    void SetPixelsRgba8(std::span<const std::uint8_t> rgba);
    /// Fills the whole texture with one linear color.
    void Fill(const glm::vec4& color);

    void SetFilter(TextureFilter filter);
    void SetWrap(TextureWrap wrap);

    /// Copies the CPU pixels to the GPU. Cheap to call when nothing changed.
    void Apply();

    /// The GL name to bind when drawing, 0 when there is none. For the render layer only.
    std::uint32_t GetNativeHandle() const { return _name; }

    void RemakeGpuCopy() override;

private:
    std::vector<std::uint8_t> _pixels;
    std::shared_ptr<GpuResources> _gpu;
    int _width = 1;
    int _height = 1;
    std::uint32_t _name = 0;
    TextureFilter _filter = TextureFilter::Linear;
    TextureWrap _wrap = TextureWrap::Repeat;
    bool _pixelsDirty = true;
    bool _samplingDirty = true;
    bool _sizeOnly = false;
};

}  // namespace Engine
