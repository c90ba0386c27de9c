/*
 * Draws one world per frame from the lists its render components keep, calling the renderer
 * between BeginFrame and EndFrame. Render picks the camera, settings and lights, brings a kept
 * Drawn record per renderer up to date through Refresh, regroups still surfaces in Rebatch when
 * something made the batches stale, and then submits single parts, batches and overlays. Meshes
 * come from caches keyed by shape and size or by mesh asset, so an unchanged scene uploads nothing
 * new. The order matters: records are refreshed before batches are planned, and batches are
 * planned before anything is submitted.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/IRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshAsset.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/StaticBatches.h"
#include "engine/render/TextureAsset.h"

namespace Engine {

// Mixes the shape and the three sizes in order, so the same numbers on different axes usually hash
// apart. Equality compares the floats exactly: sizes that differ by a rounding error get separate
// cache entries.
std::size_t RenderSystem::ShapeKeyHash::operator()(const ShapeKey& key) const {
    const std::hash<float> h;
    std::size_t seed = static_cast<std::size_t>(key.Shape);
    for (const float v : {key.Size.x, key.Size.y, key.Size.z}) {
        seed ^= h(v) + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
    }
    return seed;
}

RenderSystem::RenderSystem(IRenderer& renderer) : _renderer(renderer) {}

RenderSystem::~RenderSystem() = default;

// A suspended frame, or one without a current world, leaves both the frame count and the last
// report as they were.
void RenderSystem::OnRender() {
    if (_suspended) {
        return;
    }
    if (const World* world = World::Current()) {
        ++_framesRendered;
        Render(*world);
    }
}

// Ids only grow and the map is sorted by id, which is what makes the overlays draw in the order
// they were added.
int RenderSystem::AddOverlay(OverlayDrawer drawer) {
    const int id = _nextOverlayId++;
    _overlays.emplace(id, std::move(drawer));
    return id;
}

// An unknown id is ignored. A drawer must not remove itself while it runs, because Render is then
// iterating over this map and erasing the current entry would invalidate its iterator.
void RenderSystem::RemoveOverlay(int id) {
    _overlays.erase(id);
}

// Reaches the renderer at once, unlike SetRenderQuality. It cannot select the automatic mode: 0 is
// clamped to 0.25.
void RenderSystem::SetRenderScale(float scale) {
    _fixedScale = std::clamp(scale, 0.25f, 1.0f);
    _renderer.SetRenderScale(_fixedScale);
}

// Only stores the choice; the next drawn frame applies it. Zero or less means automatic, while a
// small positive value such as 0.1 becomes 0.25.
void RenderSystem::SetRenderQuality(float fixedScale) {
    _fixedScale = fixedScale > 0.0f ? std::clamp(fixedScale, 0.25f, 1.0f) : 0.0f;
}

// The scale applies to both sides, so the pixel count follows its square, hence the root. For
// 1920x1080 and 0.7 megapixels: 700,000 / 2,073,600 is about 0.338, its root about 0.581, and
// rounding down to a 32nd gives 18/32 = 0.5625.
float RenderSystem::AutomaticScale(const glm::ivec2& size, float megapixels) {
    const double pixels = static_cast<double>(size.x) * static_cast<double>(size.y);
    // Written as a negated comparison so that a NaN budget also ends up at full scale.
    if (!(megapixels > 0.0f) || pixels <= 0.0) {
        return 1.0f;
    }
    const double scale = std::sqrt(static_cast<double>(megapixels) * 1e6 / pixels);
    // Steps of 1/32, so that a window resized by a few pixels keeps its target.
    const double stepped = std::floor(scale * 32.0) / 32.0;
    // A window smaller than the budget would ask for more than 1 and is held at its own
    // resolution; a very large one stops at 0.25 even if that exceeds the budget.
    return std::clamp(static_cast<float>(stepped), 0.25f, 1.0f);
}

// Stores the mesh and its triangles under the same key, because Refresh looks up _shapeData right
// after calling this. A shape without triangles is cached as null, so an empty size is not built
// again on each request.
std::shared_ptr<Mesh> RenderSystem::GetShapeMesh(MeshShape shape, const glm::vec3& size) {
    if (shape == MeshShape::Custom) {
        return nullptr;
    }
    const ShapeKey key{shape, size};
    const auto found = _shapes.find(key);
    if (found != _shapes.end()) {
        return found->second;
    }
    auto data = std::make_shared<const MeshData>(ProceduralShape::Build(shape, size));
    std::shared_ptr<Mesh> mesh = data->Indices.empty() ? nullptr : _renderer.UploadMesh(*data);
    _shapes.emplace(key, mesh);
    _shapeData.emplace(key, std::move(data));
    return mesh;
}

// Fills _tiles and _tileData side by side, entry i of one being the upload of entry i of the
// other; Refresh pairs them by index. The returned reference survives later insertions, since an
// unordered_map does not move its elements when it grows.
const std::vector<std::shared_ptr<Mesh>>& RenderSystem::GetBoxTiles(const glm::vec3& size) {
    const ShapeKey key{MeshShape::Box, size};
    const auto found = _tiles.find(key);
    if (found != _tiles.end()) {
        return found->second;
    }
    std::vector<std::shared_ptr<Mesh>>& tiles = _tiles[key];
    std::vector<std::shared_ptr<const MeshData>>& tileData = _tileData[key];
    const glm::vec3 half = 0.5f * size;
    glm::ivec3 cells;
    for (int axis = 0; axis < 3; ++axis) {
        // Rounds up so that no cell exceeds kTileMetres, with at least one per axis. A 12 by 0.2
        // by 5 metre floor gives 3, 1 and 1 cells, each 4 metres long in x.
        cells[axis] = std::max(1, static_cast<int>(std::ceil(size[axis] / kTileMetres)));
    }
    for (int x = 0; x < cells.x; ++x) {
        for (int y = 0; y < cells.y; ++y) {
            for (int z = 0; z < cells.z; ++z) {
                const glm::ivec3 cell(x, y, z);
                // Cell bounds are fractions of the box centred on the origin: with 12 metres in 3
                // cells, cell 1 spans -2 to 2. Neighbours compute their common border from the
                // same fraction, so they meet without a gap.
                glm::vec3 min = glm::mix(-half, half, glm::vec3(cell) / glm::vec3(cells));
                glm::vec3 max = glm::mix(-half, half, glm::vec3(cell + 1) / glm::vec3(cells));
                // The outer cells end exactly on the box, so its end faces are found.
                for (int axis = 0; axis < 3; ++axis) {
                    min[axis] = cell[axis] == 0 ? -half[axis] : min[axis];
                    max[axis] = cell[axis] + 1 == cells[axis] ? half[axis] : max[axis];
                }
                auto data =
                    std::make_shared<const MeshData>(MeshBuilder::MakeBoxTile(size, min, max));
                // A tile with no triangles is left out of both lists together, which keeps their
                // indices matched.
                if (!data->Indices.empty()) {
                    tiles.push_back(_renderer.UploadMesh(*data));
                    tileData.push_back(std::move(data));
                }
            }
        }
    }
    return tiles;
}

// The asset must not be null. Entries are keyed by raw address, and the weak owner neither keeps
// the asset alive nor lets a reused address pass for the old one. The groups are uploaded again
// when the asset's revision changes.
const RenderSystem::AssetMeshes* RenderSystem::GetAssetMeshes(
    const std::shared_ptr<MeshAsset>& asset) {
    AssetMeshes& entry = _assetMeshes[asset.get()];
    // A dead owner means another asset now lives at this address.
    if (entry.Owner.expired() || entry.Revision != asset->Revision()) {
        entry.Owner = asset;
        entry.Revision = asset->Revision();
        entry.Groups.clear();
        for (const MeshAsset::ColorGroup& group : asset->Groups()) {
            // An empty group still takes a null slot, so that indices here match those of
            // asset->Groups().
            entry.Groups.push_back(
                group.Triangles.Indices.empty() ? nullptr : _renderer.UploadMesh(group.Triangles));
        }
    }
    return &entry;
}

// Adds to the counts already in the report, so it must run once per report. The light counts are
// capped at the renderer's limits, as in a drawn frame.
void RenderSystem::CountHeadless(const RenderComponents& lists, FrameReport& report) const {
    for (const Light* light : lists.Lights()) {
        ++(light->Type() == LightType::Spot ? report.SpotLights : report.PointLights);
    }
    report.SpotLights = std::min(report.SpotLights, IRenderer::kMaxSpotLights);
    report.PointLights = std::min(report.PointLights, IRenderer::kMaxPointLights);
    for (const MeshRenderer* meshRenderer : lists.Renderers()) {
        report.Renderers +=
            meshRenderer->Shape() != MeshShape::Custom || meshRenderer->Mesh() != nullptr;
    }
}

// Counts on the first request after a headless frame and then clears _uncounted, so a second call
// returns the same report instead of adding to it. The lists are read at the time of asking, and
// the world must still exist then.
const RenderSystem::FrameReport& RenderSystem::LastFrame() const {
    if (_uncounted != nullptr) {
        if (const RenderComponents* lists = RenderComponents::Find(*_uncounted)) {
            CountHeadless(*lists, _lastFrame);
        }
        _uncounted = nullptr;
    }
    return _lastFrame;
}

// Compares the stored revisions with the renderer's current ones and rebuilds the parts only on a
// difference. Texture and transform are checked separately, so a moved object keeps its meshes and
// just gets new bounds. A texture change also returns true, because a batched surface would
// otherwise go on showing the old picture.
bool RenderSystem::Refresh(Drawn& drawn) {
    const MeshRenderer& source = *drawn.Renderer;
    const std::shared_ptr<MeshAsset>& asset = source.Mesh();
    const bool custom = source.Shape() == MeshShape::Custom;
    // Stays at -1 for built-in shapes and for a custom shape without an asset, so assigning an
    // asset later can be noticed through the revision as well.
    const int meshRevision = custom && asset ? asset->Revision() : -1;
    const bool rebuild = drawn.Revision != source.Revision() || drawn.MeshRevision != meshRevision;
    if (rebuild) {
        drawn.Revision = source.Revision();
        drawn.MeshRevision = meshRevision;
        drawn.BaseMaterial = source.BuildMaterial();
        drawn.Parts.clear();
        const glm::vec3& size = source.Size();
        // Tiling starts when the longest side exceeds kTileMetres: a 6 by 0.2 by 3 box is tiled, a
        // 5 by 5 by 5 one is a single mesh.
        if (source.Shape() == MeshShape::Box && std::max({size.x, size.y, size.z}) > kTileMetres) {
            const std::vector<std::shared_ptr<Mesh>>& tiles = GetBoxTiles(size);
            // Must come after GetBoxTiles, which fills this entry; before that, the lookup would
            // insert an empty list.
            const std::vector<std::shared_ptr<const MeshData>>& data =
                _tileData[ShapeKey{MeshShape::Box, size}];
            for (std::size_t i = 0; i < tiles.size(); ++i) {
                drawn.Parts.push_back({tiles[i], data[i], drawn.BaseMaterial, {}, {}});
            }
        } else if (!custom) {
            if (auto mesh = GetShapeMesh(source.Shape(), size)) {
                drawn.Parts.push_back(
                    {mesh, _shapeData[ShapeKey{source.Shape(), size}], drawn.BaseMaterial, {}, {}});
            }
        } else if (asset) {
            const AssetMeshes* meshes = GetAssetMeshes(asset);
            const auto& groups = asset->Groups();
            for (std::size_t i = 0; i < groups.size() && i < meshes->Groups.size(); ++i) {
                if (meshes->Groups[i]) {
                    Material part = drawn.BaseMaterial;
                    part.BaseColor *= groups[i].Color;
                    // Shares the asset's ownership: the triangles live as long as the part.
                    std::shared_ptr<const MeshData> triangles(asset, &groups[i].Triangles);
                    drawn.Parts.push_back({meshes->Groups[i], triangles, part, {}, {}});
                }
            }
        }
    }
    // The texture asset may have been handed another picture.
    const auto& texture = source.Texture();
    const std::shared_ptr<Texture> current = texture ? texture->Texture() : nullptr;
    const bool retextured = current != drawn.BaseMaterial.BaseTexture;
    if (retextured) {
        drawn.BaseMaterial.BaseTexture = current;
        for (Drawn::Part& part : drawn.Parts) {
            part.PartMaterial.BaseTexture = current;
        }
    }
    const glm::mat4 model = source.GetTransform().LocalToWorldMatrix();
    // The matrices are compared exactly, so even a tiny movement counts as a change.
    if (!rebuild && !retextured && model == drawn.Model) {
        return false;
    }
    drawn.Model = model;
    for (Drawn::Part& part : drawn.Parts) {
        part.Bounds =
            TransformBounds(model, part.MeshRef->GetBoundsMin(), part.MeshRef->GetBoundsMax());
    }
    return true;
}

// Collects the parts that may be batched, lets PlanStaticBatches group them, and turns each plan
// into a Batch. candidates and owners grow together, so an index in a plan's Members leads back to
// the renderer and part it came from. The pointers into _drawn and to the triangles hold only
// because neither changes during this call.
void RenderSystem::Rebatch(const std::vector<PointLight>& lights) {
    std::vector<BatchCandidate> candidates;
    std::vector<std::pair<Drawn*, std::size_t>> owners;
    for (Drawn& drawn : _drawn) {
        for (std::size_t i = 0; i < drawn.Parts.size(); ++i) {
            Drawn::Part& part = drawn.Parts[i];
            // Cleared for all parts first; those that no plan picks up again are then drawn on
            // their own.
            part.Batched = false;
            if (drawn.Still && !drawn.Unbatchable && part.Source) {
                candidates.push_back(
                    {part.Source.get(), drawn.Model, part.PartMaterial, part.Bounds});
                owners.emplace_back(&drawn, i);
            }
        }
    }
    std::vector<Batch> previous = std::move(_batches);
    // A moved-from vector has no guaranteed contents, so it is emptied explicitly.
    _batches.clear();
    for (const BatchPlan& plan : PlanStaticBatches(candidates, lights, _batchCellMetres)) {
        Batch& batch = _batches.emplace_back();
        for (const std::size_t index : plan.Members) {
            auto& [drawn, part] = owners[index];
            batch.Members.push_back({drawn->Renderer, drawn->Id, part});
            drawn->Parts[part].Batched = true;
        }
        // Members that are still members have not changed, so their merged mesh stands.
        const auto same = std::find_if(previous.begin(), previous.end(), [&](const Batch& old) {
            // The members must match in order too. The mesh test skips an old batch whose mesh has
            // already been handed to a new one.
            return old.MeshRef && old.Members == batch.Members;
        });
        batch.MeshRef = same != previous.end() ? std::move(same->MeshRef)
                                               : _renderer.UploadMesh(MergeBatch(candidates, plan));
        // The first member's material stands for the whole batch, so a plan must never be empty.
        batch.Surface = candidates[plan.Members.front()].Surface;
        batch.Surface.UvScale = glm::vec2(1.0f);
        batch.Bounds = plan.Bounds;
    }
}

// Lights are chosen again when the lights changed, when the batch is new, or when its choice
// depends on the viewpoint. The members drawn singly in the fallback below are not counted in
// Batches or BatchedSurfaces.
void RenderSystem::SubmitBatches(const std::vector<PointLight>& lights, const glm::vec3& eye,
                                 bool lightsChanged, FrameReport& report) {
    // Batch vertices are already in world space, so they are drawn with the identity matrix.
    static const glm::mat4 kWorld(1.0f);
    for (Batch& batch : _batches) {
        if (lightsChanged || !batch.LightsKnown || batch.FollowsEye) {
            batch.Lights = SelectPointLights(lights, batch.Bounds, eye, &batch.FollowsEye);
            batch.LightsKnown = true;
        }
        if (!batch.FollowsEye || batch.Lights.Count < ObjectLights::kMax) {
            // Every lamp that reaches the batch is in its list, so each member gets its own.
            _renderer.SubmitLitMesh(batch.MeshRef, batch.Surface, kWorld, batch.Bounds,
                                    batch.Lights);
            ++report.Batches;
            report.BatchedSurfaces += static_cast<int>(batch.Members.size());
            continue;
        }
        // A lamp that moved in (the ghost's) makes too many for the whole batch.
        for (const BatchMember& member : batch.Members) {
            // Members are found by renderer and id rather than by a stored position, since _drawn
            // is rebuilt when renderers come or go.
            const auto drawn = std::find_if(_drawn.begin(), _drawn.end(), [&](const Drawn& d) {
                return d.Renderer == member.Renderer && d.Id == member.Id;
            });
            if (drawn == _drawn.end() || member.Part >= drawn->Parts.size()) {
                continue;
            }
            const Drawn::Part& part = drawn->Parts[member.Part];
            _renderer.SubmitLitMesh(part.MeshRef, part.PartMaterial, drawn->Model, part.Bounds,
                                    SelectPointLights(lights, part.Bounds, eye));
        }
    }
}

// Leaves early when the renderer is not drawing; otherwise it runs a whole frame even without a
// camera, so that overlays still appear over the black picture.
void RenderSystem::Render(const World& world) {
    FrameReport report;
    static const RenderComponents kNone;
    const RenderComponents* found = RenderComponents::Find(world);
    const RenderComponents& lists = found != nullptr ? *found : kNone;

    Camera* mainCamera = nullptr;
    for (Camera* camera : lists.Cameras()) {
        if (camera->CompareTag("MainCamera")) {
            mainCamera = camera;
            break;
        }
    }
    // Without a tagged camera, the one enabled first is used.
    if (mainCamera == nullptr && !lists.Cameras().empty()) {
        mainCamera = lists.Cameras().front();
    }
    report.HasCamera = mainCamera != nullptr;

    if (!_renderer.IsDrawing()) {
        // Headless: nothing would be seen, so nothing is drawn, overlays included; what would
        // have been drawn is counted only if someone asks.
        _lastFrame = report;
        _uncounted = report.HasCamera ? &world : nullptr;
        return;
    }
    _uncounted = nullptr;

    CameraView view;
    if (mainCamera != nullptr) {
        view = mainCamera->GetView();
        _warnedNoCamera = false;
    } else if (!_warnedNoCamera && !lists.Renderers().empty()) {
        // Only a scene with something to see is missing its camera; the start-up scene, which
        // shows nothing, is as it should be.
        spdlog::warn("No enabled camera in the open scenes; frames stay black");
        _warnedNoCamera = true;
    }
    const RenderSettings* settings = lists.Settings().empty() ? nullptr : lists.Settings().front();
    FrameLighting lighting = settings != nullptr ? settings->GetLighting() : FrameLighting{};
    view.Vignette = settings != nullptr ? settings->Vignette() : 0.0f;

    // The scale is set before BeginFrame, and again each frame, so a resized window or a changed
    // budget takes effect in the next one.
    if (_fixedScale > 0.0f) {
        _renderer.SetRenderScale(_fixedScale);
    } else {
        const float budget =
            settings != nullptr ? settings->PixelBudget() : RenderSettings::kDefaultPixelBudget;
        _renderer.SetRenderScale(AutomaticScale(_renderer.GetTargetSize(), budget));
    }
    _renderer.BeginFrame(view);
    if (report.HasCamera) {
        for (const Light* light : lists.Lights()) {
            if (light->Type() == LightType::Spot) {
                lighting.SpotLights.push_back(light->GetSpotLight());
            } else {
                lighting.PointLights.push_back(light->GetPointLight());
            }
        }
        if (lighting.PointLights.size() > static_cast<std::size_t>(IRenderer::kMaxPointLights)) {
            const glm::vec3 eye = view.Position;
            // Ranks lights by the distance from the eye to the edge of their reach, not to their
            // centre. A light 10 metres away with range 8 scores 2 and beats one 5 metres away
            // with range 1, which scores 4. The stable sort keeps equal lights in list order, so
            // they do not swap between frames.
            std::stable_sort(lighting.PointLights.begin(), lighting.PointLights.end(),
                             [eye](const PointLight& a, const PointLight& b) {
                                 return glm::distance(a.Position, eye) - a.Range <
                                        glm::distance(b.Position, eye) - b.Range;
                             });
            lighting.PointLights.resize(IRenderer::kMaxPointLights);
        }
        report.SpotLights =
            std::min<int>(static_cast<int>(lighting.SpotLights.size()), IRenderer::kMaxSpotLights);
        report.PointLights = static_cast<int>(lighting.PointLights.size());
        _renderer.SetLighting(lighting);

        // The light choices stand until a light appears, goes, moves or changes its reach.
        bool lightsChanged = lighting.PointLights.size() != _pointLights.size();
        for (std::size_t i = 0; i < lighting.PointLights.size() && !lightsChanged; ++i) {
            const PointLight& now = lighting.PointLights[i];
            const PointLight& then = _pointLights[i];
            // Of the intensity, only switching on or off counts. A flickering lamp that stays
            // above zero reaches the same surfaces, so it does not force new choices.
            lightsChanged = now.Position != then.Position || now.Range != then.Range ||
                            (now.Intensity > 0.0f) != (then.Intensity > 0.0f);
        }
        if (lightsChanged) {
            _pointLights = lighting.PointLights;
        }

        // The world is compared as well, because two worlds can have the same version number.
        if (lists.RenderersVersion() != _drawnVersion || &world != _drawnWorld) {
            // Renderers came or went: keep what is known of those still there.
            std::unordered_map<const MeshRenderer*, Drawn> known;
            for (Drawn& drawn : _drawn) {
                known.emplace(drawn.Renderer, std::move(drawn));
            }
            _drawn.clear();
            for (const MeshRenderer* meshRenderer : lists.Renderers()) {
                const auto kept = known.find(meshRenderer);
                // The id check rejects a new renderer that was created at the address of a
                // destroyed one; it gets a fresh record.
                if (kept != known.end() && kept->second.Id == meshRenderer->Id()) {
                    _drawn.push_back(std::move(kept->second));
                } else {
                    Drawn& fresh = _drawn.emplace_back();
                    fresh.Renderer = meshRenderer;
                    fresh.Id = meshRenderer->Id();
                    fresh.Still = IsStillRenderer(*meshRenderer);
                }
            }
            _drawnVersion = lists.RenderersVersion();
            _drawnWorld = &world;
            _batchesStale = true;
        }
        const float cell = settings != nullptr ? settings->BatchCellMetres()
                                               : RenderSettings::kDefaultBatchCellMetres;
        if (cell != _batchCellMetres) {
            _batchCellMetres = cell;
            _batchesStale = true;
        }

        // This pass finishes before any batch is planned or drawn, so Rebatch sees current
        // matrices, materials and bounds for all renderers.
        for (Drawn& drawn : _drawn) {
            // Asked before the refresh, which makes its parts again when the fields changed.
            const bool batched = std::any_of(drawn.Parts.begin(), drawn.Parts.end(),
                                             [](const Drawn::Part& part) { return part.Batched; });
            if (Refresh(drawn)) {
                drawn.LightsKnown = false;
                // The first refresh of a record reports a change merely because its parts were
                // just built; Settled keeps that from counting against the renderer.
                if (drawn.Settled) {
                    // It moved or changed after all: out of its batch before anything is drawn.
                    drawn.Unbatchable = true;
                    // The batches are planned again only if this renderer was in one; otherwise
                    // they still stand.
                    _batchesStale = _batchesStale || batched;
                }
            }
            drawn.Settled = true;
        }
        if (_batchesStale) {
            Rebatch(lighting.PointLights);
            _batchesStale = false;
        }

        for (Drawn& drawn : _drawn) {
            const bool again = lightsChanged || !drawn.LightsKnown;
            for (Drawn::Part& part : drawn.Parts) {
                // Batched parts are skipped because SubmitBatches chooses lights for the batch as
                // a whole.
                if (!part.Batched && (again || part.FollowsEye)) {
                    part.Lights = SelectPointLights(lighting.PointLights, part.Bounds,
                                                    view.Position, &part.FollowsEye);
                }
            }
            drawn.LightsKnown = true;
            for (const Drawn::Part& part : drawn.Parts) {
                if (!part.Batched) {
                    _renderer.SubmitLitMesh(part.MeshRef, part.PartMaterial, drawn.Model,
                                            part.Bounds, part.Lights);
                }
            }
            const MeshRenderer& source = *drawn.Renderer;
            report.Renderers += source.Shape() != MeshShape::Custom ? !drawn.Parts.empty()
                                                                    : source.Mesh() != nullptr;
        }
        SubmitBatches(lighting.PointLights, view.Position, lightsChanged, report);
    } else {
        // Without a camera no lights are gathered and no meshes submitted; the renderer still gets
        // the ambient and fog.
        _renderer.SetLighting(lighting);
    }

    for (const auto& [id, drawer] : _overlays) {
        drawer(_renderer);
    }
    _renderer.EndFrame();
    // Stored only after the overlays have run, so a drawer that calls LastFrame() sees the
    // previous frame's report.
    _lastFrame = report;

    // Now and then forget GPU copies of mesh assets nobody holds any more.
    if (++_framesDrawn % 600 == 0) {
        // Dropping an entry releases only the cache's share of its meshes; a part or batch still
        // holding one keeps it alive.
        std::erase_if(_assetMeshes, [](const auto& entry) { return entry.second.Owner.expired(); });
    }
}

}  // namespace Engine
