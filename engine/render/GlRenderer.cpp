/*
 * Gathers a frame's meshes and screen quads between BeginFrame() and EndFrame(), and draws them in
 * EndFrame(). Submitting a mesh only stores an item with its depth from the camera given to
 * BeginFrame(), so the camera has to come first; the lighting is read in EndFrame() and may be set
 * at any time before it. EndFrame() settles the lights, draws the shadow map, then the opaque,
 * translucent and in-front items and the screen quads into an offscreen target, and last brings
 * that target to the window. Meshes and textures share `_gpu`, which can outlive the renderer.
 */
#include "engine/render/GlRenderer.h"

#include <algorithm>
#include <cmath>

#include <epoxy/gl.h>
#include <spdlog/spdlog.h>
#include <glm/gtc/type_ptr.hpp>
#include "engine/render/PictureReader.h"

#include "engine/platform/Window.h"
#include "engine/render/GpuResources.h"
#include "engine/render/LightSelection.h"

// The renderer's frame: what is submitted, the order it is drawn in and the uniforms of each
// draw. Its programs, its targets and the shadow pass have files of their own.

namespace Engine {

GlRenderer::GlRenderer(Window& window) : _window(window), _gpu(std::make_shared<GpuResources>()) {
    _white = CreateTexture(1, 1);
    _white->Fill(glm::vec4(1.0f));
    MeshData point;
    // Three equal vertices make a triangle without area, which can be drawn without covering a
    // pixel.
    point.Vertices.assign(3, Vertex{});
    point.Indices = {0, 1, 2};
    _warmMesh = UploadMesh(point);
    MakeContextObjects();
    // The callback holds a bare `this`, so the destructor has to take it back before anything is
    // torn down.
    _window.SetContextReplacedCallback([this] { OnContextReplaced(); });
}

// Items, textures and meshes held here are let go before Shutdown(), while `_gpu` still works as
// usual. Others may still hold meshes and textures that share `_gpu`. The GL delete calls ignore
// names that are 0.
GlRenderer::~GlRenderer() {
    _window.SetContextReplacedCallback({});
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

std::shared_ptr<Mesh> GlRenderer::UploadMesh(const MeshData& data) {
    return std::make_shared<Mesh>(data, _gpu);
}

std::shared_ptr<Texture> GlRenderer::CreateTexture(int width, int height) {
    return std::make_shared<Texture>(width, height, _gpu);
}

// A picture that cannot be decoded returns the decoder's error, and no texture is created for it.
Result<std::shared_ptr<Texture>> GlRenderer::ReadTexture(AssetStream& file) {
    Result<DecodedPicture> picture = DecodePicture(file);
    if (!picture.Ok()) {
        return Failure{picture.Error()};
    }
    auto texture = CreateTexture(picture.Value().Width, picture.Value().Height);
    texture->SetPixelsRgba8(picture.Value().Rgba);
    texture->Apply();
    return texture;
}

Result<std::shared_ptr<Font>> GlRenderer::ReadFont(AssetStream& file) {
    // The factory captures the shared resources and not the renderer, so a font kept longer than
    // the renderer never calls through a dangling pointer when it needs another atlas.
    std::shared_ptr<GpuResources> gpu = _gpu;
    return Font::Read(file, [gpu](int width, int height) {
        return std::make_shared<Texture>(width, height, gpu);
    });
}

void GlRenderer::BeginFrame(const CameraView& camera) {
    if (_inFrame) {
        spdlog::warn("BeginFrame() called twice without EndFrame(); the first frame is dropped");
        _items.clear();
    }
    // Quads of the last frame can still be here, since EndFrame() keeps them when the interface is
    // drawn over the window.
    _screen.Clear();
    // Comes before the aspect ratio, which is taken from `_targetSize`: 1920 by 1080 gives about
    // 1.78.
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

// Works out world bounds from the mesh's own and passes no lights, which leaves the choice of
// point lights to EndFrame(). Outside a frame, or without an uploaded mesh, the call does nothing.
void GlRenderer::SubmitMesh(const std::shared_ptr<Mesh>& mesh, const Material& material,
                            const glm::mat4& model) {
    if (!_inFrame || !mesh || mesh->GetNativeHandle() == 0) {
        return;
    }
    AddItem(mesh, material, model,
            TransformBounds(model, mesh->GetBoundsMin(), mesh->GetBoundsMax()), nullptr);
}

// For callers that already know the bounds and lights. The indices in `lights` must refer to the
// point light list given to SetLighting() for this frame; EndFrame() drops those beyond the
// renderer's limit but does not choose others instead.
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
    // View space is left-handed, so a larger z is farther away and ascending order means near to
    // far.
    const float depth = (_view * glm::vec4(centre, 1.0f)).z;
    DrawItem& item = _items.emplace_back();
    // The item shares ownership of the mesh and copies the material, so the caller may release or
    // change either before EndFrame() draws them.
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
    // The rectangle is x, y, width and height in texels. In a 128 by 64 texture, (32, 0, 32, 64)
    // gives UVs from (0.25, 0) to (0.5, 1).
    const glm::vec2 uvMin = glm::vec2(r.x, r.y) / texSize;
    const glm::vec2 uvMax = glm::vec2(r.x + r.z, r.y + r.w) / texSize;
    // The pivot is a fraction of the size that lands on `position`: with pivot (0.5, 0.5), size
    // (100, 40) and position (200, 100), the quad runs from (150, 80) to (250, 120).
    const glm::vec2 min = position - sprite.Pivot * size;
    _screen.AddQuad(sprite.Texture->GetNativeHandle(), min, min + size, uvMin, uvMax, color);
    ++_frameStats.SpritesDrawn;
}

void GlRenderer::DrawRect(const glm::vec2& position, const glm::vec2& size,
                          const glm::vec4& color) {
    if (!_inFrame) {
        return;
    }
    // Both UV corners name the middle of the single white texel, so the quad shows `color`
    // unchanged.
    _screen.AddQuad(_white->GetNativeHandle(), position, position + size, glm::vec2(0.5f),
                    glm::vec2(0.5f), color);
    ++_frameStats.SpritesDrawn;
}

// The font places the glyphs in screen pixels and uploads their sheet if needed, so all that is
// left is one quad per glyph, each counted as a sprite. Without a sheet on the GPU the text is
// skipped.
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

void GlRenderer::SetScreenLayer(ScreenLayer layer) {
    _screen.SetLayer(layer);
}

// Sends the values that stay the same for every item a variant draws in this frame. The variant's
// program has to be in use, because glUniform calls act on the current program, and `_frameLights`
// has to be filled already.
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
        // The inner angle stays at least 0.05 degrees below the outer one, so there is always some
        // width to fade across. The parameters are cosines of half the apex angles: cones of 20
        // and 35 degrees give cos 10 = 0.985 and cos 17.5 = 0.954.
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

// Copies the lights an object chose into the first slots of the arrays: indices 5 and 2 put light
// 5 in slot 0 and light 2 in slot 1. The indices are used unchecked, so EndFrame() must have
// filtered them, and the caller must make sure that Count is not 0.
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

// Draws the items in the order given. Blending and depth writes are the caller's to set
// beforehand; culling, textures and the uniforms of the item are set here for each one.
void GlRenderer::DrawItems(const std::vector<DrawItem*>& items) {
    for (const DrawItem* item : items) {
        const Material& m = item->MaterialCopy;
        // The variant follows from the item's own lighting, so neighbouring items may use
        // different programs. Without a usable variant the item is left out and not counted.
        SceneVariant* variant = UseVariant(m.Unlit, item->Lights.Count, item->SpotsReach);
        if (variant == nullptr) {
            continue;
        }
        const SceneUniforms& u = variant->U;
        if (!m.Unlit && item->Lights.Count > 0) {
            UploadObjectLights(*variant, item->Lights);
        }
        // The inverse transpose keeps normals perpendicular to their surface under uneven scale: a
        // model stretched by 2 along x multiplies a normal's x by 0.5.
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
        // A program's first draw finishes its build on a software rasteriser: counted with it.
        const auto drawStart = std::chrono::steady_clock::now();
        // The null pointer is an offset of 0 into the index buffer that belongs to the bound
        // vertex array.
        glDrawElements(GL_TRIANGLES, item->MeshRef->GetIndexCount(), GL_UNSIGNED_INT, nullptr);
        if (!variant->Drawn) {
            variant->Drawn = true;
            _programMilliseconds += std::chrono::duration<double, std::milli>(
                                        std::chrono::steady_clock::now() - drawStart)
                                        .count();
        }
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
    // Until the programs are ready no shadow caster is looked for; the frame then only clears the
    // target and drops its items.
    const int shadowSpot = _ready ? FindShadowCaster() : -1;
    _frameLights = FrameLights{};
    if (shadowSpot >= 0) {
        DrawShadowPass(shadowSpot);
        // The shadow caster goes first, so the shadow map always belongs to spot 0 and the light
        // limit cannot push it out. If the second of two lights casts, the order becomes second,
        // first.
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
    // Selection sees the same shortened list that `_frameLights` was filled from, so the indices
    // it returns fit those arrays.
    const std::vector<PointLight> framePoints(
        _lighting.PointLights.begin(),
        _lighting.PointLights.begin() + static_cast<std::ptrdiff_t>(points));
    for (DrawItem& item : _items) {
        if (!item.LightsGiven) {
            item.Lights = SelectPointLights(framePoints, item.Bounds, _camera.Position);
        }
        // Lights beyond the frame's limit were dropped.
        int kept = 0;
        // Compacts the list in place; `kept` never passes `i`, so no index is overwritten before
        // it is read. With 10 points, indices 3, 12, 7 become 3, 7 and the count 2.
        for (int i = 0; i < item.Lights.Count; ++i) {
            const std::uint16_t index = item.Lights.Index[static_cast<std::size_t>(i)];
            if (index < points) {
                item.Lights.Index[static_cast<std::size_t>(kept++)] = index;
            }
        }
        item.Lights.Count = kept;
        // One spot that reaches the bounds is enough; an item that none reaches can be drawn by a
        // variant without spot lights.
        item.SpotsReach = false;
        for (const SpotLight& spot : _frameLights.Spots) {
            item.SpotsReach = item.SpotsReach || SpotLightReaches(spot, item.Bounds);
        }
    }

    glBindFramebuffer(GL_FRAMEBUFFER, _targetFramebuffer);
    glViewport(0, 0, _internalSize.x, _internalSize.y);
    // glClear obeys the write masks, so they are opened before clearing; a closed depth mask would
    // keep the old depths.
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
        // Bound once for all the scene's draws: DrawItems() binds base textures to a unit of their
        // own.
        glActiveTexture(GL_TEXTURE0 + kShadowTextureUnit);
        glBindTexture(GL_TEXTURE_2D, _shadowDepth);

        std::vector<DrawItem*> opaque;
        std::vector<DrawItem*> translucent;
        std::vector<DrawItem*> inFront;
        const Frustum view(_viewProjection);
        for (DrawItem& item : _items) {
            // Only the camera's view is culled here, after the shadow pass, so an item out of
            // sight can still cast a shadow into the picture.
            if (!view.Intersects(item.Bounds)) {
                continue;
            }
            if (item.MaterialCopy.InFront) {
                inFront.push_back(&item);
            } else {
                (item.MaterialCopy.Translucent ? translucent : opaque).push_back(&item);
            }
        }
        // The stable sort keeps items of equal depth in the order they were submitted, so they do
        // not swap places between frames.
        std::stable_sort(opaque.begin(), opaque.end(), [](const DrawItem* a, const DrawItem* b) {
            return a->ViewDepth < b->ViewDepth;
        });
        DrawItems(opaque);
        std::stable_sort(
            translucent.begin(), translucent.end(),
            [](const DrawItem* a, const DrawItem* b) { return a->ViewDepth > b->ViewDepth; });
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Translucent surfaces are still tested against the opaque depths, so walls hide them, but
        // they write none and cannot cut away one another.
        glDepthMask(GL_FALSE);
        DrawItems(translucent);
        if (!inFront.empty()) {
            // Over the finished scene with a depth buffer of its own: walls never cut into it.
            glDepthMask(GL_TRUE);
            glClear(GL_DEPTH_BUFFER_BIT);
            std::stable_sort(inFront.begin(), inFront.end(),
                             [](const DrawItem* a, const DrawItem* b) {
                                 // Opaque items come before translucent ones whatever their depth,
                                 // so that there is something behind the latter to blend with.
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
                // Drawn one by one, because blending and depth writes can change from item to
                // item.
                DrawItems({item});
            }
        }

        // Called before the screen state is set, so anything it changes among the settings below
        // is set again before the quads are drawn.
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
        // Color blends as usual, while the alpha in the target is multiplied by one minus the
        // quad's alpha: a quad of 0.25 turns 1 into 0.75, and one of 0.5 over it leaves 0.375.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
        // The picture's own screen layer (screen noise) is drawn here at every render scale,
        // on as few pixels as the scene. Below render scale 1 the interface waits for the
        // window: text and the aim dot stay sharp at the window's own resolution instead of
        // being scaled up with the scene.
        _frameStats.DrawCalls += _screen.Draw(_targetSize, false, ScreenLayer::Picture);
        if (!InterfaceOverWindow()) {
            _frameStats.DrawCalls += _screen.Draw(_targetSize, false, ScreenLayer::Interface);
        }
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    // Lets go of the meshes and materials the items held, even when nothing was drawn.
    _items.clear();

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (_ready) {
        DrawResolve(_window.GetDrawableSize(), _camera.Vignette);
        ++_frameStats.DrawCalls;
        if (InterfaceOverWindow()) {
            _frameStats.DrawCalls += DrawInterfaceOver(_window.GetDrawableSize());
        }
    }
    // A frame's interface drawn over the window is kept until the next frame: ReadPixels()
    // draws it again over the picture it reads back.
    if (!InterfaceOverWindow()) {
        _screen.Clear();
    }
    // The finished counts are copied, so GetStats() called in the middle of a frame reports the
    // last complete one.
    _lastStats = _frameStats;
}

// Draw counts come from the last finished frame, while live objects and programs are counted at
// the time of the call. A program that failed to build counts as neither built nor pending, so the
// two need not add up to all programs.
RenderStats GlRenderer::GetStats() const {
    RenderStats stats = _lastStats;
    stats.LiveTextures = _gpu->GetLiveTextureCount();
    stats.LiveMeshes = _gpu->GetLiveMeshCount();
    const auto count = [&stats](const GlProgram& program) {
        stats.ProgramsBuilt += program.IsBuilt() ? 1 : 0;
        stats.ProgramsPending += program.IsPending() ? 1 : 0;
    };
    count(_shadowProgram);
    count(_screen.ProgramFor(false));
    count(_screen.ProgramFor(true));
    for (const auto& [key, variant] : _variants) {
        count(variant.Program);
    }
    for (const auto& [key, variant] : _resolveVariants) {
        count(variant.Program);
    }
    stats.ProgramMilliseconds = _programMilliseconds;
    return stats;
}

}  // namespace Engine
