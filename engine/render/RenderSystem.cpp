#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <functional>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/IRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshAsset.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

namespace Engine {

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

void RenderSystem::OnRender() {
    if (const World* world = World::Current()) {
        Render(*world);
    }
}

int RenderSystem::AddOverlay(OverlayDrawer drawer) {
    const int id = _nextOverlayId++;
    _overlays.emplace(id, std::move(drawer));
    return id;
}

void RenderSystem::RemoveOverlay(int id) {
    _overlays.erase(id);
}

void RenderSystem::SetRenderScale(float scale) {
    _renderer.SetRenderScale(scale);
}

std::shared_ptr<Mesh> RenderSystem::GetShapeMesh(MeshShape shape, const glm::vec3& size) {
    if (shape == MeshShape::Custom) {
        return nullptr;
    }
    const ShapeKey key{shape, size};
    const auto found = _shapes.find(key);
    if (found != _shapes.end()) {
        return found->second;
    }
    const MeshData data = ProceduralShape::Build(shape, size);
    std::shared_ptr<Mesh> mesh = data.Indices.empty() ? nullptr : _renderer.UploadMesh(data);
    _shapes.emplace(key, mesh);
    return mesh;
}

const RenderSystem::AssetMeshes* RenderSystem::GetAssetMeshes(
    const std::shared_ptr<MeshAsset>& asset) {
    AssetMeshes& entry = _assetMeshes[asset.get()];
    // A dead owner means another asset now lives at this address.
    if (entry.Owner.expired() || entry.Revision != asset->Revision()) {
        entry.Owner = asset;
        entry.Revision = asset->Revision();
        entry.Groups.clear();
        for (const MeshAsset::ColourGroup& group : asset->Groups()) {
            entry.Groups.push_back(
                group.Triangles.Indices.empty() ? nullptr : _renderer.UploadMesh(group.Triangles));
        }
    }
    return &entry;
}

void RenderSystem::Render(const World& world) {
    FrameReport report;
    Camera* mainCamera = nullptr;
    Camera* firstCamera = nullptr;
    RenderSettings* settings = nullptr;
    std::vector<const Light*> lights;
    std::vector<const MeshRenderer*> renderers;

    // One walk over the objects finds everything, as the scene may change between frames in
    // any way (activation, enabling, destruction).
    for (const GameObject* object : world.AllObjects()) {
        if (!object->ActiveInHierarchy()) {
            continue;
        }
        for (const auto& component : object->Components()) {
            Component* c = component.get();
            if (!c->Enabled()) {
                continue;
            }
            if (auto* meshRenderer = dynamic_cast<const MeshRenderer*>(c)) {
                renderers.push_back(meshRenderer);
            } else if (auto* light = dynamic_cast<const Light*>(c)) {
                lights.push_back(light);
            } else if (auto* camera = dynamic_cast<Camera*>(c)) {
                if (mainCamera == nullptr && camera->CompareTag("MainCamera")) {
                    mainCamera = camera;
                }
                if (firstCamera == nullptr) {
                    firstCamera = camera;
                }
            } else if (auto* found = dynamic_cast<RenderSettings*>(c)) {
                if (settings == nullptr) {
                    settings = found;
                }
            }
        }
    }
    if (mainCamera == nullptr) {
        mainCamera = firstCamera;
    }

    CameraView view;
    if (mainCamera != nullptr) {
        view = mainCamera->GetView();
        report.HasCamera = true;
        _warnedNoCamera = false;
    } else if (!_warnedNoCamera) {
        spdlog::warn("No enabled camera in the open scenes; frames stay black");
        _warnedNoCamera = true;
    }
    FrameLighting lighting = settings != nullptr ? settings->GetLighting() : FrameLighting{};
    view.Vignette = settings != nullptr ? settings->Vignette() : 0.0f;

    _renderer.BeginFrame(view);
    if (report.HasCamera && !_renderer.IsDrawing()) {
        // Headless: nothing would be seen, so only count what would have been drawn.
        for (const Light* light : lights) {
            ++(light->Type() == LightType::Spot ? report.SpotLights : report.PointLights);
        }
        report.SpotLights = std::min(report.SpotLights, IRenderer::kMaxSpotLights);
        report.PointLights = std::min(report.PointLights, IRenderer::kMaxPointLights);
        for (const MeshRenderer* meshRenderer : renderers) {
            report.Renderers +=
                meshRenderer->Shape() != MeshShape::Custom || meshRenderer->Mesh() != nullptr;
        }
    } else if (report.HasCamera) {
        for (const Light* light : lights) {
            if (light->Type() == LightType::Spot) {
                lighting.SpotLights.push_back(light->GetSpotLight());
            } else {
                lighting.PointLights.push_back(light->GetPointLight());
            }
        }
        if (lighting.PointLights.size() > static_cast<std::size_t>(IRenderer::kMaxPointLights)) {
            const glm::vec3 eye = view.Position;
            std::stable_sort(lighting.PointLights.begin(), lighting.PointLights.end(),
                             [eye](const PointLight& a, const PointLight& b) {
                                 return glm::distance(a.Position, eye) - a.Range <
                                        glm::distance(b.Position, eye) - b.Range;
                             });
        }
        report.SpotLights =
            std::min<int>(static_cast<int>(lighting.SpotLights.size()), IRenderer::kMaxSpotLights);
        report.PointLights = std::min<int>(static_cast<int>(lighting.PointLights.size()),
                                           IRenderer::kMaxPointLights);
        _renderer.SetLighting(lighting);

        for (const MeshRenderer* meshRenderer : renderers) {
            const glm::mat4 model = meshRenderer->GetTransform().LocalToWorldMatrix();
            const Material material = meshRenderer->BuildMaterial();
            if (meshRenderer->Shape() != MeshShape::Custom) {
                if (auto mesh = GetShapeMesh(meshRenderer->Shape(), meshRenderer->Size())) {
                    _renderer.SubmitMesh(mesh, material, model);
                    ++report.Renderers;
                }
                continue;
            }
            const std::shared_ptr<MeshAsset>& asset = meshRenderer->Mesh();
            if (!asset) {
                continue;
            }
            const AssetMeshes* meshes = GetAssetMeshes(asset);
            const auto& groups = asset->Groups();
            for (std::size_t i = 0; i < groups.size() && i < meshes->Groups.size(); ++i) {
                if (!meshes->Groups[i]) {
                    continue;
                }
                Material part = material;
                part.BaseColour *= groups[i].Colour;
                _renderer.SubmitMesh(meshes->Groups[i], part, model);
            }
            ++report.Renderers;
        }
    } else {
        _renderer.SetLighting(lighting);
    }

    for (const auto& [id, drawer] : _overlays) {
        drawer(_renderer);
    }
    _renderer.EndFrame();
    _lastFrame = report;

    // Now and then forget GPU copies of mesh assets nobody holds any more.
    if (++_framesDrawn % 600 == 0) {
        std::erase_if(_assetMeshes, [](const auto& entry) { return entry.second.Owner.expired(); });
    }
}

}  // namespace Engine
