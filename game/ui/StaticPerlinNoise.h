#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace Engine {
class ImageWidget;
class LayoutFrame;
struct Sprite;
}  // namespace Engine

namespace ProjectGrimhalde {

/// A plain noise overlay: full-texture grey noise, a new picture ten times a second, for as
/// long as it runs. No link to the game.
class StaticPerlinNoise final : public Engine::Component {
    ENGINE_OBJECT(StaticPerlinNoise, Engine::Component)
public:
    static void Reflect(Engine::TypeBuilder<StaticPerlinNoise>& type);

protected:
    void Awake() override;
    void Start() override;

private:
    Engine::Routine Generate();
    std::shared_ptr<const Engine::Sprite> GenerateSprite();

    int _width = 40;
    int _height = 40;
    Engine::Handle<Engine::LayoutFrame> _rectTransform;
    glm::vec4 _rect{0.0f};
    Engine::Handle<Engine::ImageWidget> _image;
    float _minOffset = 0.0f;
    float _maxOffset = 1.0f;
    float _frequency = 0.1f;
    float _authoredAlpha = 1.0f;  // the image's own, before the options' reduced effects
    std::vector<std::uint8_t> _pixels;
};

}  // namespace ProjectGrimhalde
