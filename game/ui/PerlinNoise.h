#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

namespace Engine {
class ImageWidget;
class LayoutFrame;
struct Sprite;
}  // namespace Engine

namespace ProjectGrimhalde {

class IGhostPresence;

/// The ghost overlay of a play scene: flickering grey noise, a new picture ten times a second,
/// on while the ghost is present and strongest when player and ghost lie in the same direction.
/// Its object must be active when the scene loads, so that it hears her first disappearance.
class PerlinNoise final : public Engine::Component {
    ENGINE_OBJECT(PerlinNoise, Engine::Component)
public:
    static void Reflect(Engine::TypeBuilder<PerlinNoise>& type);

    static constexpr float MaxAlpha = 0.06f;

    /// The distance between the unit directions of player and ghost from the world origin.
    float GetDistanceToGrimhalde() const;
    /// The image's color with the alpha for the current placement.
    Engine::Color GetChangedImageColor() const;

    bool GrimhaldeNearby() const { return _grimhaldeNearby; }
    void SetSize(int width, int height) {
        _width = width;
        _height = height;
    }

protected:
    void Awake() override;
    void Start() override;

private:
    void OnGrimhaldeAppeared();
    void OnGrimhaldeDisappeared();
    void StartGeneration();
    void StopGeneration();
    Engine::Routine Generate();
    std::shared_ptr<const Engine::Sprite> GenerateSprite();

    int _width = 40;
    int _height = 40;
    Engine::Color _defaultImageColor{1.0f, 1.0f, 1.0f, 0.02f};
    Engine::Handle<Engine::LayoutFrame> _rectTransform;
    glm::vec4 _rect{0.0f};
    Engine::Handle<Engine::ImageWidget> _image;
    Engine::Handle<Engine::Transform> _playerTransform;
    Engine::Handle<IGhostPresence> _grimhalde;
    bool _grimhaldeNearby = false;
    float _minOffset = 0.0f;
    float _maxOffset = 1.0f;
    float _frequency = 0.1f;
    std::vector<std::uint8_t> _pixels;
    float _defaultImageAlphaColor = 0.02f;
};

}  // namespace ProjectGrimhalde
