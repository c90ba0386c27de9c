#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/EngineObject.h"
#include "engine/core/IFrameSystem.h"
#include "engine/render/LightSelection.h"
#include "engine/render/Material.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshShape.h"

namespace Engine {

class IRenderer;
class Mesh;
class MeshAsset;
class MeshRenderer;
class RenderComponents;
class World;

/// The renderer's place in the frame. The app adds one per world, handing it a renderer that
/// outlives the world: `world.AddSystem<RenderSystem>(renderer)`. After the late updates it
/// draws the world being stepped:
///  1. BeginFrame() from the main camera (Camera::Main rules; a black frame without one);
///  2. lighting from the scene's RenderSettings plus every enabled Light on an active object
///     (the renderer's limits apply; beyond them the point lights nearest the camera win);
///  3. every enabled MeshRenderer on an active object, with its world bounds and the point
///     lights that reach it, both worked out again only when the renderer or a light moved;
///     the surfaces of still renderers (see IsStillRenderer) are merged per surface, cell and
///     lamp set (PlanStaticBatches, the cell from RenderSettings) and drawn as one mesh each; a
///     member that changes after all is taken out of its batch before the frame is drawn and
///     is drawn on its own from then on;
///  4. the overlay drawers, in the order they were added (the UI draws its widgets there);
///  5. EndFrame(). The app calls Window::Present() after the world's frame.
/// The components are not searched for: they keep themselves on RenderComponents' lists while
/// enabled on active objects. With the headless renderer nothing is drawn and nothing is called,
/// the overlays included; the renderers and lights are only counted (LastFrame()).
class RenderSystem final : public IFrameSystem {
public:
    using OverlayDrawer = std::function<void(IRenderer&)>;

    /// What the last frame drew.
    struct FrameReport {
        bool HasCamera = false;
        int Renderers = 0;
        int SpotLights = 0;
        int PointLights = 0;
        /// Meshes drawn for many still surfaces at once, and the surfaces they stand for.
        int Batches = 0;
        int BatchedSurfaces = 0;
    };

    /// Does not take ownership of `renderer`.
    explicit RenderSystem(IRenderer& renderer);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    IRenderer& Renderer() const { return _renderer; }

    /// Draws World::Current(), unless suspended.
    void OnRender() override;
    /// Off the screen (a phone takes the window's surface away with the app): the frames draw
    /// nothing and call the renderer not at all until it is switched back on.
    void SetSuspended(bool suspended) { _suspended = suspended; }
    bool Suspended() const { return _suspended; }
    /// The frames OnRender has drawn (headless: those it would have drawn); a suspended frame
    /// is none.
    std::uint64_t FramesRendered() const { return _framesRendered; }
    /// Draws one frame of `world` now (tools and tests that do not step a world).
    void Render(const World& world);

    /// Adds a drawer called each frame between the scene and EndFrame(); returns its id.
    int AddOverlay(OverlayDrawer drawer);
    void RemoveOverlay(int id);

    /// The GPU mesh of a procedural shape, made on first use and shared by every caller asking
    /// for the same shape and size; null for Custom or an empty size.
    std::shared_ptr<Mesh> GetShapeMesh(MeshShape shape, const glm::vec3& size);
    std::size_t CachedShapeCount() const { return _shapes.size(); }

    /// Fixes the render scale (IRenderer::SetRenderScale) for every frame from now on, as
    /// SetRenderQuality(scale) does.
    void SetRenderScale(float scale);
    /// The render scale every frame is drawn at: 0 (automatic) chooses it from the scene's pixel
    /// budget (RenderSettings) and the frame's size; from 0.25 to 1 fixes it.
    void SetRenderQuality(float fixedScale);
    float RenderQuality() const { return _fixedScale; }
    /// The scale that brings `size` to about `megapixels` (never above 1, nor below 0.25; 1 when
    /// the budget is 0 or the size unknown).
    static float AutomaticScale(const glm::ivec2& size, float megapixels);

    /// Headless, the counts are made when asked for, not every frame.
    const FrameReport& LastFrame() const;

private:
    struct ShapeKey {
        MeshShape Shape;
        glm::vec3 Size;
        bool operator==(const ShapeKey& other) const {
            return Shape == other.Shape && Size == other.Size;
        }
    };
    struct ShapeKeyHash {
        std::size_t operator()(const ShapeKey& key) const;
    };
    /// GPU copies of one mesh asset's color groups.
    struct AssetMeshes {
        std::weak_ptr<const MeshAsset> Owner;
        int Revision = -1;
        std::vector<std::shared_ptr<Mesh>> Groups;
    };

    /// What one MeshRenderer drew last frame, kept while it does not change.
    struct Drawn {
        const MeshRenderer* Renderer = nullptr;
        ObjectId Id;
        std::uint64_t Revision = ~0ull;
        int MeshRevision = -1;
        glm::mat4 Model{0.0f};
        Material BaseMaterial;
        /// One per mesh (a mesh asset's color groups, else the shape), with its bounds.
        struct Part {
            std::shared_ptr<Mesh> MeshRef;
            /// The triangles uploaded as MeshRef, for merging into a batch.
            std::shared_ptr<const MeshData> Source;
            Material PartMaterial;
            WorldBounds Bounds;
            ObjectLights Lights;
            /// Many lights reach it: the choice is made again each frame, for the view.
            bool FollowsEye = false;
            /// Drawn by a batch instead.
            bool Batched = false;
        };
        std::vector<Part> Parts;
        bool LightsKnown = false;
        /// Nothing on its object or above can move it (decided when first seen).
        bool Still = false;
        /// Drawn once already: a change from now on means it is not still after all.
        bool Settled = false;
        /// Changed after it was first drawn: never batched again.
        bool Unbatchable = false;
    };

    /// One surface of a batch: a renderer's part.
    struct BatchMember {
        const MeshRenderer* Renderer = nullptr;
        ObjectId Id;
        std::size_t Part = 0;
        bool operator==(const BatchMember& other) const {
            return Renderer == other.Renderer && Id == other.Id && Part == other.Part;
        }
    };
    /// Still surfaces drawn as one mesh, in world space.
    struct Batch {
        std::vector<BatchMember> Members;
        std::shared_ptr<Mesh> MeshRef;
        Material Surface;
        WorldBounds Bounds;
        ObjectLights Lights;
        bool LightsKnown = false;
        bool FollowsEye = false;
    };

    const AssetMeshes* GetAssetMeshes(const std::shared_ptr<MeshAsset>& asset);
    /// A box larger than a room in some direction, as tiles of at most kTileMetres: each tile
    /// is lit by the lamps near it and culled on its own, instead of the whole floor taking
    /// every lamp of the house.
    const std::vector<std::shared_ptr<Mesh>>& GetBoxTiles(const glm::vec3& size);
    static constexpr float kTileMetres = 5.0f;
    void CountHeadless(const RenderComponents& lists, FrameReport& report) const;
    /// Brings `drawn` up to date with its renderer; true when its meshes or place changed.
    bool Refresh(Drawn& drawn);
    /// Plans the batches again from the still renderers, keeping the meshes of batches whose
    /// members stay the same.
    void Rebatch(const std::vector<PointLight>& lights);
    /// Hands over the batches, or a batch's members on their own when more lamps reach it
    /// than a mesh can take (they are then lit as they would be unbatched).
    void SubmitBatches(const std::vector<PointLight>& lights, const glm::vec3& eye,
                       bool lightsChanged, FrameReport& report);

    IRenderer& _renderer;
    float _fixedScale = 0.0f;
    std::unordered_map<ShapeKey, std::shared_ptr<Mesh>, ShapeKeyHash> _shapes;
    std::unordered_map<ShapeKey, std::shared_ptr<const MeshData>, ShapeKeyHash> _shapeData;
    std::unordered_map<ShapeKey, std::vector<std::shared_ptr<Mesh>>, ShapeKeyHash> _tiles;
    std::unordered_map<ShapeKey, std::vector<std::shared_ptr<const MeshData>>, ShapeKeyHash>
        _tileData;
    std::unordered_map<const MeshAsset*, AssetMeshes> _assetMeshes;
    std::map<int, OverlayDrawer> _overlays;
    int _nextOverlayId = 1;
    mutable FrameReport _lastFrame;
    /// Headless: the world whose lists LastFrame() counts when asked.
    mutable const World* _uncounted = nullptr;
    std::vector<Drawn> _drawn;
    std::uint64_t _drawnVersion = ~0ull;
    const World* _drawnWorld = nullptr;
    /// The point lights the kept light choices were made for.
    std::vector<PointLight> _pointLights;
    std::vector<Batch> _batches;
    bool _batchesStale = true;
    float _batchCellMetres = 0.0f;
    std::uint64_t _framesDrawn = 0;
    std::uint64_t _framesRendered = 0;
    bool _suspended = false;
    bool _warnedNoCamera = false;
};

}  // namespace Engine
