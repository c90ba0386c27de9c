#include "engine/render/GlRenderer.h"

#include <algorithm>
#include <chrono>

#include <epoxy/gl.h>
#include <fmt/format.h>

#include "engine/render/GlShaderSources.h"

// The renderer's programs: one scene program for each combination of lights, shadow, fog and
// unlit shading, one resolve program for each final-pass setting, the shadow pass's and the
// interface's. All are named with their sources when the renderer is made and none is built:
// a draw that needs one builds it then, and the frames after the first one shown build the
// rest, one a frame, so that no later scene waits for a program and no frame pays for more
// than one.

namespace Engine {

namespace {

using ProgramClock = std::chrono::steady_clock;

double ProgramMillisecondsSince(ProgramClock::time_point start) {
    return std::chrono::duration<double, std::milli>(ProgramClock::now() - start).count();
}

std::uint32_t VariantKey(int spots, int points, bool shadow, int fog, bool unlit) {
    return static_cast<std::uint32_t>(spots | (points << 4) | (shadow << 8) | (fog << 9) |
                                      (unlit << 11));
}

}  // namespace

void GlRenderer::DeclarePrograms() {
    _shadowProgram =
        GlProgram("shadow", GlShaderSources::ShadowVertex, GlShaderSources::ShadowFragment);
    QueueWarmUps();
}

void GlRenderer::QueueWarmUps() {
    _warmQueue.clear();
    // The quiet frames' order: the interface over a scaled picture and the resolve, then the
    // scenes' look (exponential fog and lamps, the torch off as a scene opens, then on with its
    // shadow), then what no scene of this game uses yet (no fog, linear fog).
    for (const bool sameSize : {false, true}) {
        _warmQueue.push_back({WarmItem::Kind::Resolve, 0, 0, 0, false, sameSize});
        _warmQueue.push_back({WarmItem::Kind::Screen, 0, 0, 0, false, !sameSize});
    }
    for (const FogMode fog : {FogMode::Exponential, FogMode::None, FogMode::Linear}) {
        for (const int spots : {0, 1}) {
            if (fog == FogMode::Exponential && spots == 1) {
                _warmQueue.push_back({WarmItem::Kind::Shadow});
            }
            for (int points = 0; points <= ObjectLights::kMax; ++points) {
                for (const bool translucent : {false, true}) {
                    const int mode = static_cast<int>(fog);
                    DeclareVariant(spots, points, spots > 0, mode, false);
                    _warmQueue.push_back(
                        {WarmItem::Kind::Scene, spots, points, mode, false, translucent});
                }
            }
        }
        if (fog == FogMode::Exponential) {
            for (const bool translucent : {false, true}) {
                DeclareVariant(0, 0, false, 0, true);
                _warmQueue.push_back({WarmItem::Kind::Scene, 0, 0, 0, true, translucent});
            }
        }
    }
}

bool GlRenderer::BuildNow(GlProgram& program) {
    if (program.IsBuilt()) {
        return true;
    }
    const ProgramClock::time_point start = ProgramClock::now();
    const bool built = program.Build();
    _programMilliseconds += ProgramMillisecondsSince(start);
    return built;
}

bool GlRenderer::EnsureShadowProgram() {
    if (_shadowProgram.IsBuilt()) {
        return true;
    }
    if (!BuildNow(_shadowProgram)) {
        return false;
    }
    _shadowLightMatrixUniform = _shadowProgram.Uniform("uLightMatrix");
    return true;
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
    variant->Program.Use();
    if (variant->UploadedFrame != _frameNumber) {
        UploadFrameUniforms(*variant);
        variant->UploadedFrame = _frameNumber;
    }
    return variant;
}

GlRenderer::SceneVariant& GlRenderer::DeclareVariant(int spots, int points, bool shadow, int fog,
                                                     bool unlit) {
    const std::uint32_t key = VariantKey(spots, points, shadow, fog, unlit);
    auto found = _variants.find(key);
    if (found == _variants.end()) {
        const std::string fragment =
            fmt::format(
                "#version 300 es\n#define SPOT_COUNT {}\n#define POINT_COUNT {}\n"
                "#define HAS_SHADOW {}\n#define FOG_MODE {}\n#define UNLIT {}\n",
                spots, points, shadow ? 1 : 0, fog, unlit ? 1 : 0) +
            GlShaderSources::SceneFragment;
        SceneVariant variant;
        variant.Program =
            GlProgram(fmt::format("scene {:x}", key), GlShaderSources::SceneVertex, fragment);
        found = _variants.emplace(key, std::move(variant)).first;
    }
    return found->second;
}

GlRenderer::SceneVariant* GlRenderer::GetVariant(int spots, int points, bool shadow, int fog,
                                                 bool unlit) {
    SceneVariant& variant = DeclareVariant(spots, points, shadow, fog, unlit);
    GlProgram& p = variant.Program;
    if (p.IsBuilt()) {
        return &variant;
    }
    if (!BuildNow(p)) {
        return nullptr;
    }
    variant.U = SceneUniforms{
        p.Uniform("uModel"),      p.Uniform("uNormalMatrix"), p.Uniform("uViewProjection"),
        p.Uniform("uUvScale"),    p.Uniform("uBaseColor"),    p.Uniform("uEmissive"),
        p.Uniform("uSpecular"),   p.Uniform("uShininess"),    p.Uniform("uCameraPosition"),
        p.Uniform("uAmbient"),    p.Uniform("uSpotPosition"), p.Uniform("uSpotDirection"),
        p.Uniform("uSpotColor"),  p.Uniform("uSpotParams"),   p.Uniform("uPointPositionRange"),
        p.Uniform("uPointColor"), p.Uniform("uShadowMatrix"), p.Uniform("uShadowTexel"),
        p.Uniform("uFogColor"),   p.Uniform("uFogParams")};
    p.Use();
    glUniform1i(p.Uniform("uBaseTexture"), kBaseTextureUnit);
    glUniform1i(p.Uniform("uShadowMap"), kShadowTextureUnit);
    variant.UploadedFrame = 0;  // a program built anew holds none of this frame's uniforms
    variant.Drawn = false;
    return &variant;
}

void GlRenderer::WarmUp() {
    const ProgramClock::time_point start = ProgramClock::now();
    // The time since the last frame's warm-up holds all of this frame's work: a frame far
    // longer than the usual ones (one that opened a scene, or one of a busy moment) is late
    // already and left alone.
    const double took = std::chrono::duration<double, std::milli>(start - _lastWarmUp).count();
    // The start-up screen shows text alone while it waits for the connectivity check; a
    // program built there could hold the menu back when the answer comes.
    const bool showsAScene = !_items.empty();
    const bool usual = took <= std::max(8.0, 1.5 * _usualFrameMs);
    // Frames without a scene say nothing of the scenes' frames.
    if (showsAScene && _shownAFrame) {
        const double sample = std::min(took, 100.0);
        _usualFrameMs = _usualFrameMs <= 0.0 ? sample : 0.9 * _usualFrameMs + 0.1 * sample;
    }
    struct Stamp {
        ProgramClock::time_point& At;
        ~Stamp() { At = ProgramClock::now(); }
    } stamp{_lastWarmUp};
    // Before the first frame that shows a scene (the main menu's), only the programs of the
    // scene expected next are built: all of them in the first frame after the window's first,
    // while the start-up screen waits for the connectivity check, which the menu waits for too.
    // The rest wait for the frames after that first scene's, which build one a frame.
    const bool afterTheFirstShown = _shownAFrame;
    _shownAFrame = _shownAFrame || showsAScene;
    const ProgramClock::time_point warmStart = ProgramClock::now();
    if (!afterTheFirstShown) {
        if (!showsAScene && _frameNumber >= 2) {
            while (WarmNext(_expected)) {
            }
            _programMilliseconds += ProgramMillisecondsSince(warmStart);
        }
        return;
    }
    if (!usual || _usualFrameMs <= 0.0) {
        return;
    }
    if (!WarmNext(_expected)) {
        WarmNext(_warmQueue);
    }
    _programMilliseconds += ProgramMillisecondsSince(warmStart);
}

void GlRenderer::ExpectScene(const SceneLook& look) {
    _expected.clear();
    const int fog = static_cast<int>(look.Fog);
    const int points = std::clamp(look.PointLights, 0, ObjectLights::kMax);
    // Without the torch, then with it (the first spot light casts the shadow).
    for (int spots = 0; spots <= std::min(look.SpotLights, 1); ++spots) {
        if (spots > 0) {
            _expected.push_back({WarmItem::Kind::Shadow});
        }
        for (int point = 0; point <= points; ++point) {
            DeclareVariant(spots, point, spots > 0, fog, false);
            _expected.push_back({WarmItem::Kind::Scene, spots, point, fog, false, false});
        }
    }
}

bool GlRenderer::WarmNext(std::deque<WarmItem>& queue) {
    // Programs a draw has built meanwhile are passed over.
    while (!queue.empty()) {
        const WarmItem item = queue.front();
        queue.pop_front();
        switch (item.What) {
            case WarmItem::Kind::Shadow: {
                if (_shadowProgram.IsBuilt() || !EnsureShadowProgram()) {
                    continue;
                }
                glBindFramebuffer(GL_FRAMEBUFFER, _shadowFramebuffer);
                glEnable(GL_DEPTH_TEST);
                glDepthMask(GL_TRUE);
                glDisable(GL_CULL_FACE);
                glDisable(GL_BLEND);
                glEnable(GL_POLYGON_OFFSET_FILL);
                _shadowProgram.Use();
                glBindVertexArray(_warmMesh->GetNativeHandle());
                glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
                glBindVertexArray(0);
                glDisable(GL_POLYGON_OFFSET_FILL);
                glBindFramebuffer(GL_FRAMEBUFFER, _targetFramebuffer);
                return true;
            }
            case WarmItem::Kind::Resolve: {
                // Built without a draw: its one triangle covers the picture it would be drawn over.
                ResolveVariant& resolve = DeclareResolve(item.Translucent);
                if (resolve.Program.IsBuilt() || resolve.Program.HasFailed() ||
                    UseResolve(item.Translucent) == nullptr) {
                    continue;
                }
                return true;
            }
            case WarmItem::Kind::Screen: {
                GlProgram& program = _screen.ProgramFor(item.Translucent);
                if (program.IsBuilt() || program.HasFailed()) {
                    continue;
                }
                const ProgramClock::time_point start = ProgramClock::now();
                _screen.Build(item.Translucent);
                _programMilliseconds += ProgramMillisecondsSince(start);
                return true;
            }
            case WarmItem::Kind::Scene: {
                SceneVariant& declared =
                    DeclareVariant(item.Spots, item.Points, item.Spots > 0, item.Fog, item.Unlit);
                // A program drawn once with its blend state already is not drawn again.
                if (declared.Program.HasFailed()) {
                    continue;
                }
                const bool built = declared.Program.IsBuilt();
                SceneVariant* variant =
                    GetVariant(item.Spots, item.Points, item.Spots > 0, item.Fog, item.Unlit);
                if (variant == nullptr || (built && !item.Translucent)) {
                    continue;
                }
                variant->Program.Use();
                variant->UploadedFrame = 0;  // its frame uniforms are not this frame's
                glBindVertexArray(_warmMesh->GetNativeHandle());
                glActiveTexture(GL_TEXTURE0 + kBaseTextureUnit);
                glBindTexture(GL_TEXTURE_2D, _white->GetNativeHandle());
                glEnable(GL_DEPTH_TEST);
                glEnable(GL_CULL_FACE);
                if (item.Translucent) {
                    glEnable(GL_BLEND);
                    glDepthMask(GL_FALSE);
                } else {
                    glDisable(GL_BLEND);
                    glDepthMask(GL_TRUE);
                }
                glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
                glBindVertexArray(0);
                variant->Drawn = true;
                return true;
            }
        }
    }
    return false;
}

GlRenderer::ResolveVariant& GlRenderer::DeclareResolve(bool sameSize) {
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
        variant.Program =
            GlProgram(fmt::format("resolve {}", key), GlShaderSources::ResolveVertex, fragment);
        found = _resolveVariants.emplace(key, std::move(variant)).first;
    }
    return found->second;
}

GlRenderer::ResolveVariant* GlRenderer::UseResolve(bool sameSize) {
    ResolveVariant& variant = DeclareResolve(sameSize);
    if (!variant.Program.IsBuilt()) {
        if (!BuildNow(variant.Program)) {
            return nullptr;
        }
        variant.Program.Use();
        glUniform1i(variant.Program.Uniform("uScene"), 0);
        variant.Vignette = variant.Program.Uniform("uVignette");
        variant.Lift = variant.Program.Uniform("uLift");
    }
    variant.Program.Use();
    return &variant;
}

}  // namespace Engine
