/*
 * Keeps a picture's pixels in CPU memory and copies them to a GL texture on request. The setters
 * only change the CPU side and raise dirty flags; Apply does the GL work, obtaining a texture name
 * on first use and sending just what the flags mark. While it lives, a texture with GPU resources
 * is enrolled with them, and its name is handed back on destruction.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

#include <epoxy/gl.h>
#include <spdlog/spdlog.h>

#include "engine/render/ColorSpace.h"
#include "engine/render/GpuResources.h"

namespace Engine {

// The size-only test reads the member _gpu because the parameter has already been moved from; this
// relies on _gpu being declared before _sizeOnly.
Texture::Texture(int width, int height, std::shared_ptr<GpuResources> gpu, TexturePixels pixels)
    : _gpu(std::move(gpu)),
      _width(std::max(width, 1)),
      _height(std::max(height, 1)),
      // A texture on the GPU keeps its pixels to go up again into a new context.
      _sizeOnly(pixels == TexturePixels::SizeOnly && !_gpu) {
    if (!_sizeOnly) {
        _pixels.assign(static_cast<std::size_t>(_width) * _height * 4, 0);
    }
    if (_gpu) {
        _gpu->Enrol(this);
    }
}

Texture::~Texture() {
    if (!_gpu) {
        return;
    }
    // Enrolment holds a raw pointer to this object, so it has to end here.
    _gpu->Withdraw(this);
    if (_name != 0) {
        _gpu->ReleaseTexture(_name, _width, _height);
    }
}

void Texture::RemakeGpuCopy() {
    if (_name == 0) {
        return;
    }
    // The old name is dropped without being released. With the name at 0, Apply acquires a new one
    // and sends pixels and sampling state in full.
    _name = 0;
    Apply();
}

void Texture::SetPixel(int x, int y, const glm::vec4& color) {
    if (_sizeOnly || x < 0 || y < 0 || x >= _width || y >= _height) {
        return;
    }
    // Four bytes per pixel, row by row: in a texture 4 wide, pixel (1, 2) starts at byte (2 * 4 +
    // 1) * 4 = 36.
    std::uint8_t* p = _pixels.data() + (static_cast<std::size_t>(y) * _width + x) * 4;
    p[0] = ColorSpace::LinearToSrgbByte(color.r);
    p[1] = ColorSpace::LinearToSrgbByte(color.g);
    p[2] = ColorSpace::LinearToSrgbByte(color.b);
    // Alpha is stored linearly, without the sRGB curve: 0.5 becomes 128.
    p[3] = static_cast<std::uint8_t>(std::lround(std::clamp(color.a, 0.0f, 1.0f) * 255.0f));
    _pixelsDirty = true;
}

glm::vec4 Texture::GetPixel(int x, int y) const {
    if (_sizeOnly || x < 0 || y < 0 || x >= _width || y >= _height) {
        return glm::vec4(0.0f);
    }
    return ColorSpace::SrgbBytesToLinear(_pixels.data() +
                                         (static_cast<std::size_t>(y) * _width + x) * 4);
}

void Texture::SetPixels(std::span<const glm::vec4> colors) {
    if (_sizeOnly) {
        return;
    }
    if (colors.size() != static_cast<std::size_t>(_width) * _height) {
        spdlog::error("Texture::SetPixels: got {} colors for a {}x{} texture", colors.size(),
                      _width, _height);
        return;
    }
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            SetPixel(x, y, colors[static_cast<std::size_t>(y) * _width + x]);
        }
    }
}

void Texture::SetPixelsRgba8(std::span<const std::uint8_t> rgba) {
    if (_sizeOnly) {
        return;
    }
    if (rgba.size() != _pixels.size()) {
        spdlog::error("Texture::SetPixelsRgba8: got {} bytes for a {}x{} texture", rgba.size(),
                      _width, _height);
        return;
    }
    std::copy(rgba.begin(), rgba.end(), _pixels.begin());
    _pixelsDirty = true;
}

void Texture::Fill(const glm::vec4& color) {
    if (_sizeOnly) {
        return;
    }
    // Encodes the color once and marks the pixels dirty; the loop then repeats those four bytes.
    // Pixel (0, 0) exists because sizes are at least 1x1.
    SetPixel(0, 0, color);
    for (std::size_t i = 4; i < _pixels.size(); i += 4) {
        std::copy(_pixels.begin(), _pixels.begin() + 4, _pixels.begin() + i);
    }
}

void Texture::SetFilter(TextureFilter filter) {
    // The flag is only ever raised here, so an earlier change still waiting for Apply is not lost.
    _samplingDirty = _samplingDirty || filter != _filter;
    _filter = filter;
}

void Texture::SetWrap(TextureWrap wrap) {
    _samplingDirty = _samplingDirty || wrap != _wrap;
    _wrap = wrap;
}

// Needs the GL context current on the calling thread whenever there is something to send.
void Texture::Apply() {
    if (!_gpu || !_gpu->IsAlive()) {
        // Clearing the flag loses nothing for a texture without a name, as acquiring one sets both
        // flags again.
        _pixelsDirty = false;
        return;
    }
    if (_name == 0) {
        _name = _gpu->AcquireTexture(_width, _height);
        _pixelsDirty = _samplingDirty = true;  // a pooled name keeps its last owner's state
    }
    if (!_pixelsDirty && !_samplingDirty) {
        return;
    }
    // Unit 0 is the renderer's scratch unit; the shadow map on unit 1 must stay bound.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _name);
    if (_pixelsDirty) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Writes into existing storage, so the acquired name must already have storage of this
        // size.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE,
                        _pixels.data());
    }
    if (_samplingDirty) {
        const GLint filter = _filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
        const GLint wrap = _wrap == TextureWrap::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
        // Neither filter value uses mipmaps, in keeping with an upload that fills level 0 alone.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    _pixelsDirty = _samplingDirty = false;
}

}  // namespace Engine
