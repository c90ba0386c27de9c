#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "engine/render/GlProgram.h"
#include "engine/render/GlScreenBatch.h"
#include "engine/render/IRenderer.h"

namespace Engine {

class GpuResources;

/// The OpenGL ES 3.0 renderer. Frames are drawn into a linear color target of the window's
/// drawable size (half floats where the GL can draw them, else sRGB bytes; lighting and
/// blending stay linear), then encoded, dithered, into the window.
/// Internal: make one with CreateRenderer().
class GlRenderer final : public IRenderer {
public:
    explicit GlRenderer(Window& window);
    ~GlRenderer() override;

    /// False once the program that carries frames to the window failed to build; such a
    /// renderer clears frames and draws nothing else.
    bool IsReady() const { return _ready; }

    bool IsDrawing() const override { return true; }
    std::shared_ptr<Mesh> UploadMesh(const MeshData& data) override;
    std::shared_ptr<Texture> CreateTexture(int width, int height) override;
    Result<std::shared_ptr<Texture>> ReadTexture(AssetStream& file) override;
    Result<std::shared_ptr<Font>> ReadFont(AssetStream& file) override;
    void BeginFrame(const CameraView& camera) override;
    void SetLighting(const FrameLighting& lighting) override;
    void SubmitMesh(const std::shared_ptr<Mesh>& mesh, const Material& material,
                    const glm::mat4& model) override;
    void SubmitLitMesh(const std::shared_ptr<Mesh>& mesh, const Material& material,
                       const glm::mat4& model, const WorldBounds& bounds,
                       const ObjectLights& lights) override;
    void DrawSprite(const Sprite& sprite, const glm::vec2& position, const glm::vec2& size,
                    const glm::vec4& color) override;
    void DrawRect(const glm::vec2& position, const glm::vec2& size,
                  const glm::vec4& color) override;
    void DrawText(Font& font, std::string_view text, const glm::vec2& anchor,
                  const TextStyle& style) override;
    void SetScreenLayer(ScreenLayer layer) override;
    void EndFrame() override;
    Image ReadPixels() override;
    std::string SaveScreenshot(const std::string& path) override;
    RenderStats GetStats() const override;
    glm::ivec2 GetTargetSize() const override { return _targetSize; }
    void SetRenderScale(float scale) override;
    float GetRenderScale() const override { return _renderScale; }
    void SetFinalPass(const FinalPass& pass) override { _finalPass = pass; }
    FinalPass GetFinalPass() const override { return _finalPass; }
    void ExpectScene(const SceneLook& look) override;

private:
    static constexpr int kBaseTextureUnit = 0;
    static constexpr int kShadowTextureUnit = 1;

    struct DrawItem {
        std::shared_ptr<Mesh> MeshRef;
        Material MaterialCopy;
        glm::mat4 Model;
        float ViewDepth;
        WorldBounds Bounds;
        ObjectLights Lights;
        bool LightsGiven = false;
        bool SpotsReach = true;
    };
    struct SceneUniforms {
        int Model, NormalMatrix, ViewProjection, UvScale, BaseColor, Emissive, Specular, Shininess,
            CameraPosition, Ambient, SpotPosition, SpotDirection, SpotColor, SpotParams,
            PointPositionRange, PointColor, ShadowMatrix, ShadowTexel, FogColor, FogParams;
    };
    /// One combination of light counts, shadow, fog mode and unlit shading; its uniforms are
    /// looked up each time its program is built.
    struct SceneVariant {
        GlProgram Program;
        SceneUniforms U{};
        std::uint64_t UploadedFrame = 0;
        bool Drawn = false;  ///< its first draw (which compiles its pixel code) is done
    };
    /// One combination of the resolve: same size or scaled, anti-aliasing, dithering.
    struct ResolveVariant {
        GlProgram Program;
        int Vignette = -1;
        int Lift = -1;
    };
    /// A program waiting for a quiet frame, drawn once when built in the pass state it serves
    /// (a software rasteriser compiles a program's pixel code at its first draw).
    struct WarmItem {
        enum class Kind { Scene, Shadow, Resolve, Screen } What = Kind::Scene;
        int Spots = 0;
        int Points = 0;
        int Fog = 0;
        bool Unlit = false;
        bool Translucent = false;  ///< scene: blended; resolve: same size; screen: encoded
    };
    /// The lights of this frame in shader order: the shadow-casting spot light first. The point
    /// lights' uniforms are made once a frame and picked per mesh.
    struct FrameLights {
        std::vector<SpotLight> Spots;
        std::vector<glm::vec4> PointPositionRange;
        std::vector<glm::vec3> PointColor;
        bool Shadow = false;
    };

    /// Everything the renderer keeps in the GL context but the meshes and textures (see
    /// GlRendererContext.cpp).
    void MakeContextObjects();
    /// The context was replaced by a new, empty one: everything is made again in it.
    void OnContextReplaced();
    /// Names every program the scenes may ask for, sources kept and nothing built, and lines
    /// them up for the quiet frames (see GlRendererPrograms.cpp).
    void DeclarePrograms();
    /// Lines up every program for the quiet frames (those built already are passed over).
    void QueueWarmUps();
    /// Builds `program` if it is not yet, counting the time; false when it does not build.
    bool BuildNow(GlProgram& program);
    bool EnsureShadowProgram();
    void EnsureTarget();
    /// (Re)makes the color target and its depth in `format`; false when it is not drawable.
    bool BuildTarget(const glm::ivec2& size, unsigned format);
    void EnsureShadowMap();
    int FindShadowCaster() const;
    void DrawShadowPass(int spotIndex);
    void UploadObjectLights(const SceneVariant& variant, const ObjectLights& lights);
    void AddItem(const std::shared_ptr<Mesh>& mesh, const Material& material,
                 const glm::mat4& model, const WorldBounds& bounds, const ObjectLights* lights);
    /// The program for a mesh lit by `points` point lights (and the spots, when they reach it).
    SceneVariant* UseVariant(bool unlit, int points = 0, bool spots = true);
    /// The variant, built now when a draw needs it unbuilt; null when it does not build.
    SceneVariant* GetVariant(int spots, int points, bool shadow, int fog, bool unlit);
    SceneVariant& DeclareVariant(int spots, int points, bool shadow, int fog, bool unlit);
    /// In a frame that is not late, builds the next program still waiting in _warmQueue.
    void WarmUp();
    /// Builds and draws one program waiting in `queue`, in the state of the pass that uses it;
    /// false when none was left to build.
    bool WarmNext(std::deque<WarmItem>& queue);
    void UploadFrameUniforms(SceneVariant& variant);
    void DrawItems(const std::vector<DrawItem*>& items);
    ResolveVariant* UseResolve(bool sameSize);
    ResolveVariant& DeclareResolve(bool sameSize);
    void DrawResolve(const glm::ivec2& outputSize, float vignette);
    /// Below render scale 1 the frame's interface is drawn over the resolved picture at the
    /// output's resolution rather than into the scaled color target.
    bool InterfaceOverWindow() const { return _internalSize != _targetSize; }
    /// Draws the frame's interface, encoded, into the bound output of `outputSize`; the number
    /// of draw calls.
    int DrawInterfaceOver(const glm::ivec2& outputSize);
    Image ReadTarget(std::uint32_t framebuffer, const glm::ivec2& size);

    Window& _window;
    std::shared_ptr<GpuResources> _gpu;
    std::map<std::uint32_t, SceneVariant> _variants;
    std::deque<WarmItem> _warmQueue;
    std::deque<WarmItem> _expected;  ///< the programs of the scene that opens next
    std::chrono::steady_clock::time_point _lastWarmUp;
    double _usualFrameMs = 0.0;  ///< time between recent frames, smoothed
    bool _shownAFrame = false;   ///< a frame that drew a scene has gone out
    double _programMilliseconds = 0.0;
    std::shared_ptr<Mesh> _warmMesh;
    FrameLights _frameLights;
    std::uint64_t _frameNumber = 0;
    GlProgram _shadowProgram;
    std::map<int, ResolveVariant> _resolveVariants;
    FinalPass _finalPass;
    GlScreenBatch _screen;
    int _shadowLightMatrixUniform = -1;
    std::shared_ptr<Texture> _white;

    std::uint32_t _targetFramebuffer = 0;
    std::uint32_t _targetColor = 0;
    std::uint32_t _targetDepth = 0;
    bool _halfFloatTarget = false;   ///< else sRGB bytes
    glm::ivec2 _targetSize{0, 0};    // the drawable, in screen pixels
    glm::ivec2 _internalSize{0, 0};  // what the color target holds: the target times the scale
    glm::ivec2 _allocatedSize{0, 0};
    float _renderScale = 1.0f;

    std::uint32_t _shadowFramebuffer = 0;
    std::uint32_t _shadowDepth = 0;
    int _shadowSize = 512;
    /// What the shadow map was last drawn from (light matrix, then each caster's mesh and model).
    std::vector<float> _shadowKey;
    std::vector<float> _shadowKeyScratch;
    bool _shadowFresh = false;  ///< the map was redrawn for the last frame
    glm::mat4 _shadowMatrix{1.0f};

    CameraView _camera;
    glm::mat4 _view{1.0f};
    glm::mat4 _viewProjection{1.0f};
    FrameLighting _lighting;
    std::vector<DrawItem> _items;
    std::vector<const DrawItem*> _casters;
    RenderStats _frameStats;
    RenderStats _lastStats;
    std::uint32_t _emptyVao = 0;
    bool _inFrame = false;
    bool _ready = false;
};

}  // namespace Engine
