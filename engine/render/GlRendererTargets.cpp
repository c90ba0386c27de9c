#include "engine/render/GlRenderer.h"

#include <algorithm>
#include <cmath>

#include <epoxy/gl.h>
#include <spdlog/spdlog.h>

#include "engine/platform/Window.h"

// The renderer's targets: the linear color target the frame is drawn into, the shadow map, and
// the resolve that encodes the color target into the window or into a picture read back.

namespace Engine {

namespace {

/// The brightness curve's lift for a gamma: the curve meets c^(1/gamma) at a dark grey (5 %
/// linear), where a phone's darks are lost first.
float BrightnessLift(float gamma) {
    const float g = std::clamp(gamma, 0.5f, 2.5f);
    constexpr float kDark = 0.05f;
    const float target = std::pow(kDark, 1.0f / g);
    return std::max((target - kDark) / (kDark * (1.0f - target)), -0.9f);
}

/// A texture to draw into of `format` and `size`, sampled linearly and clamped at its edges;
/// left bound.
GLuint MakeTargetTexture(GLenum format, const glm::ivec2& size) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexStorage2D(GL_TEXTURE_2D, 1, format, size.x, size.y);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

}  // namespace

void GlRenderer::EnsureTarget() {
    const glm::ivec2 drawable = glm::max(_window.GetDrawableSize(), glm::ivec2(1));
    _targetSize = drawable;
    const glm::ivec2 internal =
        glm::max(glm::ivec2(glm::round(glm::vec2(drawable) * _renderScale)), glm::ivec2(1));
    _internalSize = internal;
    if (internal == _allocatedSize) {
        return;
    }
    // Immutable storage cannot be resized, so a new size means new objects.
    if (_halfFloatTarget && !BuildTarget(internal, GL_RGBA16F)) {
        spdlog::warn("A half-float color target is not drawable here; dark gradients may band");
        _halfFloatTarget = false;
    }
    if (!_halfFloatTarget && !BuildTarget(internal, GL_SRGB8_ALPHA8)) {
        spdlog::error("The {}x{} color target is incomplete", internal.x, internal.y);
    }
    _allocatedSize = internal;
}

bool GlRenderer::BuildTarget(const glm::ivec2& size, unsigned format) {
    glDeleteFramebuffers(1, &_targetFramebuffer);
    glDeleteTextures(1, &_targetColor);
    glDeleteRenderbuffers(1, &_targetDepth);
    _targetFramebuffer = _targetColor = _targetDepth = 0;
    // Linear, so that a target drawn at a lower render scale is scaled up smoothly.
    _targetColor = MakeTargetTexture(format, size);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenRenderbuffers(1, &_targetDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, _targetDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glGenFramebuffers(1, &_targetFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _targetFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _targetColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _targetDepth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

void GlRenderer::SetRenderScale(float scale) {
    _renderScale = std::clamp(scale, 0.25f, 1.0f);
}

void GlRenderer::EnsureShadowMap() {
    if (_shadowFramebuffer != 0) {
        return;
    }
    _shadowDepth = MakeTargetTexture(GL_DEPTH_COMPONENT24, glm::ivec2(_shadowSize));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &_shadowFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _shadowFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _shadowDepth, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        spdlog::error("The shadow map framebuffer is incomplete");
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

int GlRenderer::DrawInterfaceOver(const glm::ivec2& outputSize) {
    glViewport(0, 0, outputSize.x, outputSize.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const int calls = _screen.Draw(outputSize, true, ScreenLayer::Interface);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    return calls;
}

void GlRenderer::DrawResolve(const glm::ivec2& outputSize, float vignette) {
    glViewport(0, 0, outputSize.x, outputSize.y);
    const ResolveVariant* resolve = UseResolve(outputSize == _allocatedSize);
    if (resolve == nullptr) {
        // Without it no frame reaches the window: the frames' work is left undone.
        spdlog::error("The renderer's final program did not build; frames will stay empty");
        _ready = false;
        return;
    }
    glUniform3f(resolve->Vignette, std::clamp(vignette, 0.0f, 1.0f),
                2.0f / static_cast<float>(outputSize.x), 2.0f / static_cast<float>(outputSize.y));
    glUniform1f(resolve->Lift, BrightnessLift(_finalPass.Gamma));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _targetColor);
    glBindVertexArray(_emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

Image GlRenderer::ReadPixels() {
    if (!_ready) {
        return ReadTarget(_targetFramebuffer, _targetSize);
    }
    // What the window shows: the frame through the final pass (scaled up, vignette, anti-aliasing,
    // dithering, brightness), drawn again into a scratch image of the frame's size.
    GLuint color = 0;
    GLuint framebuffer = 0;
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, _targetSize.x, _targetSize.y);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    DrawResolve(_targetSize, _camera.Vignette);
    if (InterfaceOverWindow()) {
        DrawInterfaceOver(_targetSize);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    Image image = ReadTarget(framebuffer, _targetSize);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &color);
    return image;
}

Image GlRenderer::ReadTarget(std::uint32_t framebuffer, const glm::ivec2& size) {
    Image image;
    image.Width = size.x;
    image.Height = size.y;
    std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(image.Width) * image.Height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The scratch image holds the resolve's encoded bytes, so this is what the window shows (a
    // renderer without programs reads its sRGB-byte target, which reading does not convert).
    // Mesa's software rasteriser was seen to hand back a tile of an earlier frame when a frame
    // held nothing but its clear; waiting for the GPU first makes the read-back exact.
    glFinish();
    glReadPixels(0, 0, image.Width, image.Height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    image.Rgba.resize(bottomUp.size());
    const std::size_t row = static_cast<std::size_t>(image.Width) * 4;
    for (int y = 0; y < image.Height; ++y) {
        std::copy_n(bottomUp.data() + static_cast<std::size_t>(image.Height - 1 - y) * row, row,
                    image.Rgba.data() + static_cast<std::size_t>(y) * row);
    }
    for (std::size_t i = 3; i < image.Rgba.size(); i += 4) {
        image.Rgba[i] = 255;  // the window is opaque whatever translucent surfaces left in alpha
    }
    return image;
}

std::string GlRenderer::SaveScreenshot(const std::string& path) {
    const std::string error = ReadPixels().SavePng(path);
    if (error.empty()) {
        spdlog::info("Screenshot saved to {}", path);
    } else {
        spdlog::error("{}", error);
    }
    return error;
}

}  // namespace Engine
