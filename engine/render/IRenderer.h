#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/assets/AssetStream.h"
#include "engine/core/Result.h"
#include "engine/render/CameraView.h"
#include "engine/render/FinalPass.h"
#include "engine/render/Font.h"
#include "engine/render/FrameLighting.h"
#include "engine/render/Image.h"
#include "engine/render/LightSelection.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshData.h"
#include "engine/render/RenderStats.h"
#include "engine/render/SceneLook.h"
#include "engine/render/ScreenLayer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace Engine {

class Window;

/// Draws frames into a window. All calls happen on the thread that owns the window's GL context.
///
/// A frame is: BeginFrame(), SetLighting() (else the last lighting stays), any number of
/// SubmitMesh() / DrawSprite() / DrawRect() / DrawText() in any order, EndFrame(), then
/// Window::Present(). Meshes are drawn lit and fogged in linear light, translucent ones last and
/// farthest first; screen-space drawing goes on top in call order. The output is sRGB-encoded.
///
/// Limits: kMaxSpotLights spot lights (the first that casts shadows gets a soft shadow map) and
/// kMaxPointLights point lights per frame; extra lights are dropped. Each mesh is lit by the
/// spot lights and by at most ObjectLights::kMax of the point lights: those that reach its bounds,
/// the brightest first. Meshes whose bounds lie outside the view are not drawn, and only those a
/// shadow-casting spot light's cone reaches are drawn into its shadow map.
///
/// Resources (meshes, textures, fonts) are shared pointers: drop the last one and its GPU memory
/// is freed, at once and on this thread. They must not outlive the renderer's window. When the
/// window's GL context is replaced (Window::ReplaceGlContext(), or a phone taking it while the
/// app is away), a drawing renderer makes all of them again from the copies they keep on the
/// CPU: whoever holds one goes on drawing it.
class IRenderer {
public:
    static constexpr int kMaxSpotLights = 4;
    static constexpr int kMaxPointLights = 64;

    virtual ~IRenderer() = default;

    /// False for the headless renderer, which draws nothing and reads back nothing.
    virtual bool IsDrawing() const = 0;

    virtual std::shared_ptr<Mesh> UploadMesh(const MeshData& data) = 0;
    /// A texture of the given size, all pixels transparent black, not yet uploaded.
    virtual std::shared_ptr<Texture> CreateTexture(int width, int height) = 0;
    /// Reads a PNG (or any format stb_image knows) from `file` and uploads it.
    virtual Result<std::shared_ptr<Texture>> ReadTexture(AssetStream& file) = 0;
    /// Reads a TrueType font from `file`; this renderer makes its atlases.
    virtual Result<std::shared_ptr<Font>> ReadFont(AssetStream& file) = 0;
    /// The same from a loose file (tools and tests; the game reads through its assets).
    Result<std::shared_ptr<Texture>> LoadTexture(const std::string& path);
    Result<std::shared_ptr<Font>> LoadFont(const std::string& path);

    /// Starts a frame seen from `camera`; the target is the window's drawable size.
    virtual void BeginFrame(const CameraView& camera) = 0;
    /// Lights for this frame and the next ones until set again.
    virtual void SetLighting(const FrameLighting& lighting) = 0;
    /// Draws `mesh` with `material` placed by `model` (mesh space to world). Nothing is copied
    /// but the pointers: the mesh and texture stay alive until EndFrame().
    virtual void SubmitMesh(const std::shared_ptr<Mesh>& mesh, const Material& material,
                            const glm::mat4& model) = 0;
    /// SubmitMesh() for a caller that keeps the mesh's world bounds and the point lights that
    /// reach it (indices into the lighting's PointLights) between frames, so the renderer need
    /// not work them out again.
    virtual void SubmitLitMesh(const std::shared_ptr<Mesh>& mesh, const Material& material,
                               const glm::mat4& model, const WorldBounds& /*bounds*/,
                               const ObjectLights& /*lights*/) {
        SubmitMesh(mesh, material, model);
    }

    /// Draws a sprite with its pivot at `position` (screen pixels, origin bottom-left, y up),
    /// stretched to `size` pixels, its texels multiplied by the linear `color`.
    virtual void DrawSprite(const Sprite& sprite, const glm::vec2& position, const glm::vec2& size,
                            const glm::vec4& color) = 0;
    /// Fills a rectangle whose bottom-left corner is at `position` (screen pixels, y up).
    virtual void DrawRect(const glm::vec2& position, const glm::vec2& size,
                          const glm::vec4& color) = 0;
    /// Draws text with the top of its first line at `anchor.y`, each line aligned on `anchor.x`.
    virtual void DrawText(Font& font, std::string_view text, const glm::vec2& anchor,
                          const TextStyle& style) = 0;
    /// The layer the screen-space drawing that follows goes to, until set again; every frame
    /// starts with the interface. The picture's layer is drawn before the whole interface.
    virtual void SetScreenLayer(ScreenLayer /*layer*/) {}

    /// Finishes the frame; afterwards ReadPixels() returns it and Window::Present() shows it.
    virtual void EndFrame() = 0;

    /// The last finished frame as sRGB RGBA rows from the top; empty when headless.
    virtual Image ReadPixels() = 0;
    /// Saves ReadPixels() as a PNG. Returns an empty string on success, else what went wrong.
    virtual std::string SaveScreenshot(const std::string& path) = 0;

    virtual RenderStats GetStats() const = 0;

    /// The size of the frame in screen pixels: the drawable's size, the space DrawSprite(),
    /// DrawRect() and DrawText() place things in, whatever the render scale.
    virtual glm::ivec2 GetTargetSize() const = 0;

    /// Draws frames at `scale` (clamped to 0.25..1) of the target size in each direction and
    /// scales them up, filtered, when they are shown: fewer pixels to shade on slow GPUs, at
    /// the price of a softer picture. Takes effect at the next BeginFrame(). ReadPixels() and
    /// SaveScreenshot() still return frames of the target size. The headless renderer ignores it.
    virtual void SetRenderScale(float /*scale*/) {}
    virtual float GetRenderScale() const { return 1.0f; }

    /// Dithering, anti-aliasing and brightness of the pass that shows the frame (and of
    /// ReadPixels(), which returns what the window shows). Takes effect at the next EndFrame().
    virtual void SetFinalPass(const FinalPass& /*pass*/) {}
    /// The scene that opens next looks like `look`: the programs it can ask for are built first,
    /// and may be built in frames that show no scene yet (the start-up screen's, which wait for
    /// the connectivity check), so that its opening frame does not build them.
    virtual void ExpectScene(const SceneLook& /*look*/) {}
    virtual FinalPass GetFinalPass() const { return {}; }
};

/// The renderer that fits `window`: one that draws when it has a GL context, the headless one
/// otherwise. The window must outlive the renderer.
std::unique_ptr<IRenderer> CreateRenderer(Window& window);

}  // namespace Engine
