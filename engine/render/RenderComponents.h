#pragma once

#include <cstdint>
#include <vector>

namespace Engine {

class Camera;
class Light;
class MeshRenderer;
class RenderSettings;
class World;

/// The render components of one world that are enabled on active objects, in the order they
/// were enabled. The components join in OnEnable and leave in OnDisable, so a frame reads these
/// lists instead of searching the scenes.
class RenderComponents {
public:
    /// The lists of `world`, made empty on first use.
    static RenderComponents& Of(const World& world);
    /// The lists of `world` if any component ever joined them, else nullptr.
    static const RenderComponents* Find(const World& world);

    const std::vector<MeshRenderer*>& Renderers() const { return _renderers; }
    const std::vector<Light*>& Lights() const { return _lights; }
    const std::vector<Camera*>& Cameras() const { return _cameras; }
    const std::vector<RenderSettings*>& Settings() const { return _settings; }
    /// Moves on whenever a renderer joins or leaves.
    std::uint64_t RenderersVersion() const { return _renderersVersion; }

    void Add(MeshRenderer& renderer);
    void Remove(MeshRenderer& renderer);
    void Add(Light& light);
    void Remove(Light& light);
    void Add(Camera& camera);
    void Remove(Camera& camera);
    void Add(RenderSettings& settings);
    void Remove(RenderSettings& settings);

private:
    std::vector<MeshRenderer*> _renderers;
    std::vector<Light*> _lights;
    std::vector<Camera*> _cameras;
    std::vector<RenderSettings*> _settings;
    std::uint64_t _renderersVersion = 0;
};

}  // namespace Engine
