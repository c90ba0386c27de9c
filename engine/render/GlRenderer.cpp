#include "engine/render/GlRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <epoxy/gl.h>
#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <stb/stb_image.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/platform/Window.h"
#include "engine/render/GlShaderSources.h"
#include "engine/render/GpuResources.h"
#include "engine/render/LightSelection.h"

namespace Engine {

namespace {

constexpr GLint kBaseTextureUnit = 0;
constexpr GLint kShadowTextureUnit = 1;

glm::mat4 SpotLightMatrix(const SpotLight& spot) {
    const glm::vec3 dir = glm::normalize(spot.Direction);
    const glm::vec3 up =
        std::abs(dir.y) > 0.99f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::mat4 view = glm::lookAtLH(spot.Position, spot.Position + dir, up);
    // A little wider than the cone so the soft edge never samples outside the map.
    const float fov = glm::radians(std::clamp(spot.OuterConeDegrees + 4.0f, 1.0f, 170.0f));
    const glm::mat4 projection =
        glm::perspectiveLH_NO(fov, 1.0f, 0.05f, std::max(spot.Range, 0.1f));
    return projection * view;
}

/// The brightness curve's lift for a gamma: the curve meets c^(1/gamma) at a dark grey (5 %
/// linear), where a phone's darks are lost first.
float BrightnessLift(float gamma) {
    const float g = std::clamp(gamma, 0.5f, 2.5f);
    constexpr float kDark = 0.05f;
    const float target = std::pow(kDark, 1.0f / g);
    return std::max((target - kDark) / (kDark * (1.0f - target)), -0.9f);
}

}  // namespace

GlRenderer::GlRenderer(Window& window) : _window(window), _gpu(std::make_shared<GpuResources>()) {
    _ready = BuildPrograms() && _screen.Initialise();
    if (!_ready) {
        spdlog::error("The renderer's shaders did not build; frames will stay empty");
    }
    _white = CreateTexture(1, 1);
    _white->Fill(glm::vec4(1.0f));
    _white->Apply();
    glGenVertexArrays(1, &_emptyVao);
    EnsureShadowMap();
    // Half floats keep a dim scene's dark gradients smooth until the dither on the way to the
    // window; sRGB bytes would already have cut them into bands, and ten-bit linear color would
    // be coarser still in those darks. Half-float targets are drawable from ES 3.2 on, or with
    // an extension. (A renderer without programs reads its target back as bytes: it keeps them.)
    _halfFloatTarget = _ready && (epoxy_gl_version() >= 32 ||
                                  epoxy_has_gl_extension("GL_EXT_color_buffer_half_float") ||
                                  epoxy_has_gl_extension("GL_EXT_color_buffer_float"));
    EnsureTarget();
    MeshData point;
    point.Vertices.assign(3, Vertex{});
    point.Indices = {0, 1, 2};
    _warmMesh = UploadMesh(point);
    // Popped from the back: the exponential fog of the menu and the play scenes first (lamps
    // alone, as in the menu, then with the torch), then unfogged scenes, then linear fog.
    for (const int fog : {1, 0, 2}) {
        for (const bool translucent : {true, false}) {
            for (const int spots : {1, 0}) {
                for (int points = ObjectLights::kMax; points >= 0; --points) {
                    _warmQueue.push_back({spots, points, fog, false, translucent});
                }
            }
        }
    }
    _warmQueue.push_back({0, 0, 0, true, true});
    _warmQueue.push_back({0, 0, 0, true, false});
    if (_ready) {
        WarmUpBeforeTheFirstFrame();
    }
}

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

GlRenderer::~GlRenderer() {
    _items.clear();
    _white.reset();
    _warmMesh.reset();
    glDeleteVertexArrays(1, &_emptyVao);
    glDeleteFramebuffers(1, &_targetFramebuffer);
    glDeleteTextures(1, &_targetColor);
    glDeleteRenderbuffers(1, &_targetDepth);
    glDeleteFramebuffers(1, &_shadowFramebuffer);
    glDeleteTextures(1, &_shadowDepth);
    _gpu->Shutdown();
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
    const bool antiAlias = _finalPass.AntiAlias;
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
    glGenTextures(1, &_targetColor);
    glBindTexture(GL_TEXTURE_2D, _targetColor);
    glTexStorage2D(GL_TEXTURE_2D, 1, format, size.x, size.y);
    // Linear, so that a target drawn at a lower render scale is scaled up smoothly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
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
    glGenTextures(1, &_shadowDepth);
    glBindTexture(GL_TEXTURE_2D, _shadowDepth);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT24, _shadowSize, _shadowSize);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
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

std::shared_ptr<Mesh> GlRenderer::UploadMesh(const MeshData& data) {
    return std::make_shared<Mesh>(data, _gpu);
}

std::shared_ptr<Texture> GlRenderer::CreateTexture(int width, int height) {
    return std::make_shared<Texture>(width, height, _gpu);
}

Result<std::shared_ptr<Texture>> GlRenderer::DecodeImage(const std::string& path) {
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (pixels == nullptr) {
        return Failure{"Could not read image '" + path + "': " + stbi_failure_reason()};
    }
    // Image files list rows from the top; textures start at the bottom.
    std::vector<std::uint8_t> flipped(static_cast<std::size_t>(width) * height * 4);
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        std::copy_n(pixels + static_cast<std::size_t>(height - 1 - y) * row, row,
                    flipped.data() + static_cast<std::size_t>(y) * row);
    }
    stbi_image_free(pixels);
    auto texture = CreateTexture(width, height);
    texture->SetPixelsRgba8(flipped);
    return texture;
}

Result<std::shared_ptr<Texture>> GlRenderer::LoadTexture(const std::string& path) {
    Result<std::shared_ptr<Texture>> decoded = DecodeImage(path);
    if (decoded.Ok()) {
        decoded.Value()->Apply();
    }
    return decoded;
}

Result<std::shared_ptr<Font>> GlRenderer::LoadFont(const std::string& path) {
    std::shared_ptr<GpuResources> gpu = _gpu;
    return Font::Load(path, [gpu](int width, int height) {
        return std::make_shared<Texture>(width, height, gpu);
    });
}

void GlRenderer::BeginFrame(const CameraView& camera) {
    if (_inFrame) {
        spdlog::warn("BeginFrame() called twice without EndFrame(); the first frame is dropped");
        _items.clear();
        _screen.Clear();
    }
    EnsureTarget();
    _camera = camera;
    _view = camera.GetViewMatrix();
    const float aspect = static_cast<float>(_targetSize.x) / static_cast<float>(_targetSize.y);
    _viewProjection = camera.GetProjectionMatrix(aspect) * _view;
    _frameStats = RenderStats{};
    _inFrame = true;
}

void GlRenderer::SetLighting(const FrameLighting& lighting) {
    _lighting = lighting;
}

void GlRenderer::SubmitMesh(const std::shared_ptr<Mesh>& mesh, const Material& material,
                            const glm::mat4& model) {
    if (!_inFrame || !mesh || mesh->GetNativeHandle() == 0) {
        return;
    }
    AddItem(mesh, material, model,
            TransformBounds(model, mesh->GetBoundsMin(), mesh->GetBoundsMax()), nullptr);
}

void GlRenderer::SubmitLitMesh(const std::shared_ptr<Mesh>& mesh, const Material& material,
                               const glm::mat4& model, const WorldBounds& bounds,
                               const ObjectLights& lights) {
    if (!_inFrame || !mesh || mesh->GetNativeHandle() == 0) {
        return;
    }
    AddItem(mesh, material, model, bounds, &lights);
}

void GlRenderer::AddItem(const std::shared_ptr<Mesh>& mesh, const Material& material,
                         const glm::mat4& model, const WorldBounds& bounds,
                         const ObjectLights* lights) {
    // Depth of the bounds' centre: sorts opaque surfaces near to far (so hidden pixels are not
    // shaded) and translucent ones far to near.
    const glm::vec3 centre = 0.5f * (bounds.Min + bounds.Max);
    const float depth = (_view * glm::vec4(centre, 1.0f)).z;
    DrawItem& item = _items.emplace_back();
    item.MeshRef = mesh;
    item.MaterialCopy = material;
    item.Model = model;
    item.ViewDepth = depth;
    item.Bounds = bounds;
    if (lights != nullptr) {
        item.Lights = *lights;
        item.LightsGiven = true;
    }
    ++_frameStats.MeshesSubmitted;
}

void GlRenderer::DrawSprite(const Sprite& sprite, const glm::vec2& position, const glm::vec2& size,
                            const glm::vec4& color) {
    if (!_inFrame || !sprite.Texture) {
        return;
    }
    if (sprite.Texture->GetNativeHandle() == 0) {
        sprite.Texture->Apply();
    }
    const glm::ivec4 r = sprite.GetEffectiveRect();
    const glm::vec2 texSize(sprite.Texture->GetWidth(), sprite.Texture->GetHeight());
    const glm::vec2 uvMin = glm::vec2(r.x, r.y) / texSize;
    const glm::vec2 uvMax = glm::vec2(r.x + r.z, r.y + r.w) / texSize;
    const glm::vec2 min = position - sprite.Pivot * size;
    _screen.AddQuad(sprite.Texture->GetNativeHandle(), min, min + size, uvMin, uvMax, color);
    ++_frameStats.SpritesDrawn;
}

void GlRenderer::DrawRect(const glm::vec2& position, const glm::vec2& size,
                          const glm::vec4& color) {
    if (!_inFrame) {
        return;
    }
    _screen.AddQuad(_white->GetNativeHandle(), position, position + size, glm::vec2(0.5f),
                    glm::vec2(0.5f), color);
    ++_frameStats.SpritesDrawn;
}

void GlRenderer::DrawText(Font& font, std::string_view text, const glm::vec2& anchor,
                          const TextStyle& style) {
    if (!_inFrame || text.empty()) {
        return;
    }
    std::vector<GlyphQuad> quads;
    const std::shared_ptr<Texture> atlas = font.LayoutText(text, anchor, style, quads);
    if (!atlas || atlas->GetNativeHandle() == 0) {
        return;
    }
    for (const GlyphQuad& q : quads) {
        _screen.AddQuad(atlas->GetNativeHandle(), q.Min, q.Max, q.UvMin, q.UvMax, style.Color);
    }
    _frameStats.SpritesDrawn += static_cast<int>(quads.size());
}

int GlRenderer::FindShadowCaster() const {
    const int count = std::min<int>(static_cast<int>(_lighting.SpotLights.size()), kMaxSpotLights);
    for (int i = 0; i < count; ++i) {
        if (_lighting.SpotLights[static_cast<std::size_t>(i)].CastsShadows) {
            return i;
        }
    }
    return -1;
}

void GlRenderer::DrawShadowPass(int spotIndex) {
    const glm::mat4 lightMatrix = SpotLightMatrix(_lighting.SpotLights[spotIndex]);
    // Maps clip space (-1..1) to texture space (0..1) for the lookup in the scene shader.
    const glm::mat4 bias = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) *
                           glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));

    // The map only depends on the light and the casters: when neither moved (a player standing
    // still, a lamp on a table) last frame's map is still right and the pass is skipped.
    // Only what the cone reaches can throw a shadow into it.
    const SpotLight& spot = _lighting.SpotLights[static_cast<std::size_t>(spotIndex)];
    _casters.clear();
    for (const DrawItem& item : _items) {
        if (!item.MaterialCopy.Translucent && !item.MaterialCopy.Unlit &&
            item.MaterialCopy.CastsShadows && SpotLightReaches(spot, item.Bounds)) {
            _casters.push_back(&item);
        }
    }
    std::vector<float>& key = _shadowKeyScratch;
    key.clear();
    key.insert(key.end(), glm::value_ptr(lightMatrix), glm::value_ptr(lightMatrix) + 16);
    for (const DrawItem* item : _casters) {
        key.push_back(static_cast<float>(item->MeshRef->GetNativeHandle()));
        key.push_back(static_cast<float>(item->MeshRef->GetIndexCount()));
        key.insert(key.end(), glm::value_ptr(item->Model), glm::value_ptr(item->Model) + 16);
    }
    if (key == _shadowKey) {
        _shadowFresh = false;
        return;
    }
    // A hand-held light sways a little every frame; redrawing the map every other frame then
    // halves the pass at the price of shadows one frame late. The matrix stays the one the map
    // was drawn with, so the stale map still lines up with the casters. Any caster moving, or
    // the light jumping, redraws at once.
    if (_shadowFresh && key.size() == _shadowKey.size() &&
        std::equal(key.begin() + 16, key.end(), _shadowKey.begin() + 16)) {
        float moved = 0.0f;
        for (int i = 0; i < 16; ++i) {
            moved = std::max(moved, std::abs(key[static_cast<std::size_t>(i)] -
                                             _shadowKey[static_cast<std::size_t>(i)]));
        }
        if (moved < 0.05f) {
            _shadowFresh = false;
            return;
        }
    }
    std::swap(_shadowKey, _shadowKeyScratch);
    _shadowFresh = true;
    _shadowMatrix = bias * lightMatrix;

    glBindFramebuffer(GL_FRAMEBUFFER, _shadowFramebuffer);
    glViewport(0, 0, _shadowSize, _shadowSize);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    _shadowProgram.Use();
    for (const DrawItem* item : _casters) {
        const glm::mat4 m = lightMatrix * item->Model;
        glUniformMatrix4fv(_shadowLightMatrixUniform, 1, GL_FALSE, glm::value_ptr(m));
        glBindVertexArray(item->MeshRef->GetNativeHandle());
        glDrawElements(GL_TRIANGLES, item->MeshRef->GetIndexCount(), GL_UNSIGNED_INT, nullptr);
        ++_frameStats.DrawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void GlRenderer::UploadFrameUniforms(SceneVariant& variant) {
    const SceneUniforms& u = variant.U;
    glUniformMatrix4fv(u.ViewProjection, 1, GL_FALSE, glm::value_ptr(_viewProjection));
    glUniform3fv(u.CameraPosition, 1, glm::value_ptr(_camera.Position));
    glUniform3fv(u.Ambient, 1, glm::value_ptr(glm::vec3(_lighting.AmbientColor)));

    glm::vec3 spotPosition[kMaxSpotLights];
    glm::vec3 spotDirection[kMaxSpotLights];
    glm::vec3 spotColor[kMaxSpotLights];
    glm::vec3 spotParams[kMaxSpotLights];
    const int spots = static_cast<int>(_frameLights.Spots.size());
    for (int i = 0; i < spots; ++i) {
        const SpotLight& s = _frameLights.Spots[static_cast<std::size_t>(i)];
        const float outer = std::clamp(s.OuterConeDegrees, 0.1f, 179.0f);
        const float inner = std::clamp(s.InnerConeDegrees, 0.0f, outer - 0.05f);
        spotPosition[i] = s.Position;
        spotDirection[i] = glm::normalize(s.Direction);
        spotColor[i] = glm::vec3(s.Color) * s.Intensity;
        spotParams[i] = {std::cos(glm::radians(0.5f * inner)), std::cos(glm::radians(0.5f * outer)),
                         std::max(s.Range, 0.01f)};
    }
    if (spots > 0) {
        glUniform3fv(u.SpotPosition, spots, glm::value_ptr(spotPosition[0]));
        glUniform3fv(u.SpotDirection, spots, glm::value_ptr(spotDirection[0]));
        glUniform3fv(u.SpotColor, spots, glm::value_ptr(spotColor[0]));
        glUniform3fv(u.SpotParams, spots, glm::value_ptr(spotParams[0]));
    }

    glUniformMatrix4fv(u.ShadowMatrix, 1, GL_FALSE, glm::value_ptr(_shadowMatrix));
    glUniform2f(u.ShadowTexel, 1.0f / static_cast<float>(_shadowSize),
                1.0f / static_cast<float>(_shadowSize));
    const Fog& fog = _lighting.FogSettings;
    glUniform3fv(u.FogColor, 1, glm::value_ptr(glm::vec3(fog.Color)));
    glUniform3f(u.FogParams, fog.Start, fog.End, fog.Density);
}

void GlRenderer::UploadObjectLights(const SceneVariant& variant, const ObjectLights& lights) {
    glm::vec4 positionRange[ObjectLights::kMax];
    glm::vec3 color[ObjectLights::kMax];
    for (int i = 0; i < lights.Count; ++i) {
        const std::size_t index = lights.Index[static_cast<std::size_t>(i)];
        positionRange[i] = _frameLights.PointPositionRange[index];
        color[i] = _frameLights.PointColor[index];
    }
    glUniform4fv(variant.U.PointPositionRange, lights.Count, glm::value_ptr(positionRange[0]));
    glUniform3fv(variant.U.PointColor, lights.Count, glm::value_ptr(color[0]));
}

void GlRenderer::DrawItems(const std::vector<DrawItem*>& items) {
    for (const DrawItem* item : items) {
        const Material& m = item->MaterialCopy;
        const SceneVariant* variant = UseVariant(m.Unlit, item->Lights.Count, item->SpotsReach);
        if (variant == nullptr) {
            continue;
        }
        const SceneUniforms& u = variant->U;
        if (!m.Unlit && item->Lights.Count > 0) {
            UploadObjectLights(*variant, item->Lights);
        }
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item->Model)));
        glUniformMatrix4fv(u.Model, 1, GL_FALSE, glm::value_ptr(item->Model));
        glUniformMatrix3fv(u.NormalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        glUniform2fv(u.UvScale, 1, glm::value_ptr(m.UvScale));
        glUniform4fv(u.BaseColor, 1, glm::value_ptr(m.BaseColor));
        glUniform3fv(u.Emissive, 1, glm::value_ptr(glm::vec3(m.EmissiveColor)));
        glUniform1f(u.Specular, m.Specular);
        glUniform1f(u.Shininess, std::max(m.Shininess, 1.0f));
        Texture* texture = m.BaseTexture ? m.BaseTexture.get() : _white.get();
        if (texture->GetNativeHandle() == 0) {
            texture->Apply();
        }
        glActiveTexture(GL_TEXTURE0 + kBaseTextureUnit);
        glBindTexture(GL_TEXTURE_2D, texture->GetNativeHandle());
        if (m.DoubleSided) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
        }
        glBindVertexArray(item->MeshRef->GetNativeHandle());
        glDrawElements(GL_TRIANGLES, item->MeshRef->GetIndexCount(), GL_UNSIGNED_INT, nullptr);
        ++_frameStats.DrawCalls;
        _frameStats.Triangles += item->MeshRef->GetIndexCount() / 3;
    }
}

void GlRenderer::EndFrame() {
    if (!_inFrame) {
        spdlog::warn("EndFrame() without BeginFrame(); nothing drawn");
        return;
    }
    _inFrame = false;
    ++_frameNumber;
    const int shadowSpot = _ready ? FindShadowCaster() : -1;
    _frameLights = FrameLights{};
    if (shadowSpot >= 0) {
        DrawShadowPass(shadowSpot);
        _frameLights.Spots.push_back(_lighting.SpotLights[static_cast<std::size_t>(shadowSpot)]);
        _frameLights.Shadow = true;
    }
    for (std::size_t i = 0; i < _lighting.SpotLights.size(); ++i) {
        if (static_cast<int>(i) != shadowSpot && _frameLights.Spots.size() < kMaxSpotLights) {
            _frameLights.Spots.push_back(_lighting.SpotLights[i]);
        }
    }
    const std::size_t points = std::min<std::size_t>(_lighting.PointLights.size(), kMaxPointLights);
    for (std::size_t i = 0; i < points; ++i) {
        const PointLight& p = _lighting.PointLights[i];
        _frameLights.PointPositionRange.emplace_back(p.Position, std::max(p.Range, 0.01f));
        _frameLights.PointColor.push_back(glm::vec3(p.Color) * p.Intensity);
    }
    const std::vector<PointLight> framePoints(
        _lighting.PointLights.begin(),
        _lighting.PointLights.begin() + static_cast<std::ptrdiff_t>(points));
    for (DrawItem& item : _items) {
        if (!item.LightsGiven) {
            item.Lights = SelectPointLights(framePoints, item.Bounds, _camera.Position);
        }
        // Lights beyond the frame's limit were dropped.
        int kept = 0;
        for (int i = 0; i < item.Lights.Count; ++i) {
            const std::uint16_t index = item.Lights.Index[static_cast<std::size_t>(i)];
            if (index < points) {
                item.Lights.Index[static_cast<std::size_t>(kept++)] = index;
            }
        }
        item.Lights.Count = kept;
        item.SpotsReach = false;
        for (const SpotLight& spot : _frameLights.Spots) {
            item.SpotsReach = item.SpotsReach || SpotLightReaches(spot, item.Bounds);
        }
    }

    glBindFramebuffer(GL_FRAMEBUFFER, _targetFramebuffer);
    glViewport(0, 0, _internalSize.x, _internalSize.y);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const glm::vec4& clear = _camera.ClearColor;
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (_ready) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glFrontFace(GL_CW);  // front faces wind clockwise in the left-handed world
        glCullFace(GL_BACK);
        glDisable(GL_BLEND);
        glActiveTexture(GL_TEXTURE0 + kShadowTextureUnit);
        glBindTexture(GL_TEXTURE_2D, _shadowDepth);

        std::vector<DrawItem*> opaque;
        std::vector<DrawItem*> translucent;
        std::vector<DrawItem*> inFront;
        const Frustum view(_viewProjection);
        for (DrawItem& item : _items) {
            if (!view.Intersects(item.Bounds)) {
                continue;
            }
            if (item.MaterialCopy.InFront) {
                inFront.push_back(&item);
            } else {
                (item.MaterialCopy.Translucent ? translucent : opaque).push_back(&item);
            }
        }
        std::stable_sort(opaque.begin(), opaque.end(), [](const DrawItem* a, const DrawItem* b) {
            return a->ViewDepth < b->ViewDepth;
        });
        DrawItems(opaque);
        std::stable_sort(
            translucent.begin(), translucent.end(),
            [](const DrawItem* a, const DrawItem* b) { return a->ViewDepth > b->ViewDepth; });
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        DrawItems(translucent);
        if (!inFront.empty()) {
            // Over the finished scene with a depth buffer of its own: walls never cut into it.
            glDepthMask(GL_TRUE);
            glClear(GL_DEPTH_BUFFER_BIT);
            std::stable_sort(inFront.begin(), inFront.end(),
                             [](const DrawItem* a, const DrawItem* b) {
                                 return a->MaterialCopy.Translucent != b->MaterialCopy.Translucent
                                            ? !a->MaterialCopy.Translucent
                                            : a->ViewDepth < b->ViewDepth;
                             });
            for (DrawItem* item : inFront) {
                if (item->MaterialCopy.Translucent) {
                    glEnable(GL_BLEND);
                    glDepthMask(GL_FALSE);
                } else {
                    glDisable(GL_BLEND);
                    glDepthMask(GL_TRUE);
                }
                DrawItems({item});
            }
        }

        WarmUp();
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        // The interface is no part of the picture: the alpha channel starts at 1 under the
        // scene and keeps the share of each pixel that the interface drawn over it leaves to
        // the scene, so that the final pass's brightness and vignette reach the scene alone.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
        // Screen pixels, whatever the render scale: the viewport maps them onto the target.
        _frameStats.DrawCalls += _screen.Flush(_targetSize);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    _screen.Clear();
    _items.clear();

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (_ready) {
        DrawResolve(_window.GetDrawableSize(), _camera.Vignette);
        ++_frameStats.DrawCalls;
    }
    _lastStats = _frameStats;
}

void GlRenderer::DrawResolve(const glm::ivec2& outputSize, float vignette) {
    glViewport(0, 0, outputSize.x, outputSize.y);
    const ResolveVariant* resolve = UseResolve(outputSize == _allocatedSize);
    if (resolve == nullptr) {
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

RenderStats GlRenderer::GetStats() const {
    RenderStats stats = _lastStats;
    stats.LiveTextures = _gpu->GetLiveTextureCount();
    stats.LiveMeshes = _gpu->GetLiveMeshCount();
    return stats;
}

}  // namespace Engine
