#include "engine/render/GlRenderer.h"

#include <algorithm>
#include <chrono>

#include <epoxy/gl.h>
#include <fmt/format.h>

#include "engine/render/GlShaderSources.h"

// The renderer's programs: one scene program for each combination of lights, shadow, fog and
// unlit shading, one resolve program for each final-pass setting, built when first asked for or
// warmed up ahead in the spare time of quick frames.

namespace Engine {

void GlRenderer::WarmUpBeforeTheFirstFrame() {
    // The first programs in line (the menu's look) and the interface's are built and drawn now,
    // while the window shows nothing yet, in the state of the passes that use them.
    glBindFramebuffer(GL_FRAMEBUFFER, _targetFramebuffer);
    glViewport(0, 0, _internalSize.x, _internalSize.y);
    glDepthFunc(GL_LESS);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0 + kShadowTextureUnit);
    glBindTexture(GL_TEXTURE_2D, _shadowDepth);
    WarmNext(std::chrono::steady_clock::now() + std::chrono::milliseconds(30));
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    _screen.AddQuad(_white->GetNativeHandle(), glm::vec2(0.0f), glm::vec2(0.0f), glm::vec2(0.0f),
                    glm::vec2(0.0f), glm::vec4(0.0f));
    _screen.Flush(_targetSize);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool GlRenderer::BuildPrograms() {
    if (!_shadowProgram.Build("shadow", GlShaderSources::ShadowVertex,
                              GlShaderSources::ShadowFragment) ||
        UseResolve(true) == nullptr) {
        return false;
    }
    _shadowLightMatrixUniform = _shadowProgram.Uniform("uLightMatrix");
    // The most common combination (one shadowed flashlight, one lamp, fog) is built up front so
    // the first frame does not wait for it.
    _frameLights.Spots.resize(1);
    _frameLights.Shadow = true;
    _lighting.FogSettings.Mode = FogMode::Exponential;
    const bool built = UseVariant(false, 1) != nullptr;
    _frameLights = FrameLights{};
    _lighting = FrameLighting{};
    return built;
}

GlRenderer::SceneVariant* GlRenderer::UseVariant(bool unlit, int pointCount, bool spotsReach) {
    const int spots = unlit || !spotsReach ? 0 : static_cast<int>(_frameLights.Spots.size());
    const int points = unlit ? 0 : pointCount;
    const bool shadow = spots > 0 && _frameLights.Shadow;
    const int fog = unlit ? 0 : static_cast<int>(_lighting.FogSettings.Mode);
    SceneVariant* variant = GetVariant(spots, points, shadow, fog, unlit);
    if (variant == nullptr) {
        return nullptr;
    }
    variant->Program->Use();
    if (variant->UploadedFrame != _frameNumber) {
        UploadFrameUniforms(*variant);
        variant->UploadedFrame = _frameNumber;
    }
    return variant;
}

GlRenderer::SceneVariant* GlRenderer::GetVariant(int spots, int points, bool shadow, int fog,
                                                 bool unlit) {
    const std::uint32_t key = static_cast<std::uint32_t>(spots | (points << 4) | (shadow << 8) |
                                                         (fog << 9) | (unlit << 11));
    auto found = _variants.find(key);
    if (found == _variants.end()) {
        const std::string header = fmt::format(
            "#version 300 es\n#define SPOT_COUNT {}\n#define POINT_COUNT {}\n"
            "#define HAS_SHADOW {}\n#define FOG_MODE {}\n#define UNLIT {}\n",
            spots, points, shadow ? 1 : 0, fog, unlit ? 1 : 0);
        const std::string fragment = header + GlShaderSources::SceneFragment;
        SceneVariant variant;
        variant.Program = std::make_unique<GlProgram>();
        const std::string name = fmt::format("scene {:x}", key);
        if (!variant.Program->Build(name.c_str(), GlShaderSources::SceneVertex, fragment.c_str())) {
            variant.Program.reset();
        } else {
            const GlProgram& p = *variant.Program;
            variant.U = SceneUniforms{p.Uniform("uModel"),
                                      p.Uniform("uNormalMatrix"),
                                      p.Uniform("uViewProjection"),
                                      p.Uniform("uUvScale"),
                                      p.Uniform("uBaseColor"),
                                      p.Uniform("uEmissive"),
                                      p.Uniform("uSpecular"),
                                      p.Uniform("uShininess"),
                                      p.Uniform("uCameraPosition"),
                                      p.Uniform("uAmbient"),
                                      p.Uniform("uSpotPosition"),
                                      p.Uniform("uSpotDirection"),
                                      p.Uniform("uSpotColor"),
                                      p.Uniform("uSpotParams"),
                                      p.Uniform("uPointPositionRange"),
                                      p.Uniform("uPointColor"),
                                      p.Uniform("uShadowMatrix"),
                                      p.Uniform("uShadowTexel"),
                                      p.Uniform("uFogColor"),
                                      p.Uniform("uFogParams")};
            p.Use();
            glUniform1i(p.Uniform("uBaseTexture"), kBaseTextureUnit);
            glUniform1i(p.Uniform("uShadowMap"), kShadowTextureUnit);
        }
        found = _variants.emplace(key, std::move(variant)).first;
    }
    return found->second.Program ? &found->second : nullptr;
}

void GlRenderer::WarmUp() {
    // The window's first frame goes out at once; later ones that are quick spend a few
    // milliseconds each building what the scenes will ask for, so that no scene switch waits
    // for a shader. A software rasteriser compiles a program's pixel code at its
    // first draw, so each is drawn once, with the state of the pass it serves, as a triangle
    // without area.
    const auto start = std::chrono::steady_clock::now();
    // A frame far longer than the usual ones (one that opened a scene) is left alone: the time
    // since the last frame's warm-up holds all of this frame's work, the scene's load included.
    const double took = std::chrono::duration<double, std::milli>(start - _lastWarmUp).count();
    // A frame that shows nothing after the window's first (the start-up scene's, before the
    // menu) has time to spare: it goes on with the menu's look. Such frames are not counted in
    // the usual length, so that the menu's opening frame, the first one drawn, is left alone.
    const bool showsNothing = _items.empty() && _frameNumber > 1;
    const bool usual = _frameNumber > 1 && took <= std::max(8.0, 2.0 * _usualFrameMs);
    const auto budget = std::chrono::milliseconds(showsNothing ? 14 : 4);
    if (_frameNumber > 1 && !showsNothing) {
        const double sample = std::min(took, 100.0);
        _usualFrameMs = _usualFrameMs <= 0.0 ? sample : 0.9 * _usualFrameMs + 0.1 * sample;
    }
    struct Stamp {
        std::chrono::steady_clock::time_point& At;
        ~Stamp() { At = std::chrono::steady_clock::now(); }
    } stamp{_lastWarmUp};
    if (_warmQueue.empty() || _frameNumber < 2 || !_ready || !(usual || showsNothing)) {
        return;
    }
    WarmNext(start + budget);
}

void GlRenderer::WarmNext(std::chrono::steady_clock::time_point until) {
    if (_warmQueue.empty()) {
        return;
    }
    glBindVertexArray(_warmMesh->GetNativeHandle());
    glActiveTexture(GL_TEXTURE0 + kBaseTextureUnit);
    glBindTexture(GL_TEXTURE_2D, _white->GetNativeHandle());
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    do {
        const WarmItem item = _warmQueue.back();
        _warmQueue.pop_back();
        SceneVariant* variant =
            GetVariant(item.Spots, item.Points, item.Spots > 0, item.Fog, item.Unlit);
        if (variant == nullptr) {
            continue;
        }
        variant->Program->Use();
        variant->UploadedFrame = 0;  // its frame uniforms are not this frame's
        if (item.Translucent) {
            glEnable(GL_BLEND);
            glDepthMask(GL_FALSE);
        } else {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
        glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
    } while (!_warmQueue.empty() && std::chrono::steady_clock::now() < until);
    glBindVertexArray(0);
}

GlRenderer::ResolveVariant* GlRenderer::UseResolve(bool sameSize) {
    // A picture scaled up is already smoothed by the filter; its stair steps are wider than the
    // 2x2 block the anti-aliasing looks in, which would only cost every output pixel.
    const bool antiAlias = _finalPass.AntiAlias && sameSize;
    const bool dither = _finalPass.Dither;
    const int key = (sameSize ? 1 : 0) | (antiAlias ? 2 : 0) | (dither ? 4 : 0);
    auto found = _resolveVariants.find(key);
    if (found == _resolveVariants.end()) {
        const std::string fragment =
            fmt::format(
                "#version 300 es\n#define SAME_SIZE {}\n#define ANTI_ALIAS {}\n"
                "#define DITHER {}\n",
                sameSize ? 1 : 0, antiAlias ? 1 : 0, dither ? 1 : 0) +
            GlShaderSources::ResolveFragment;
        ResolveVariant variant;
        variant.Program = std::make_unique<GlProgram>();
        const std::string name = fmt::format("resolve {}", key);
        if (!variant.Program->Build(name.c_str(), GlShaderSources::ResolveVertex,
                                    fragment.c_str())) {
            variant.Program.reset();
        } else {
            variant.Program->Use();
            glUniform1i(variant.Program->Uniform("uScene"), 0);
            variant.Vignette = variant.Program->Uniform("uVignette");
            variant.Lift = variant.Program->Uniform("uLift");
        }
        found = _resolveVariants.emplace(key, std::move(variant)).first;
    }
    if (!found->second.Program) {
        return nullptr;
    }
    found->second.Program->Use();
    return &found->second;
}

}  // namespace Engine
