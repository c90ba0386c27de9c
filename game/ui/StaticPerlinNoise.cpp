/*
 * Replaces the image's sprite with freshly generated noise at a fixed interval. Awake finds the
 * image and the layout frame and warms up the noise, then Start records the image's alpha and
 * launches the Generate routine, which has no end of its own. Without an image no routine starts,
 * so Generate can use it unchecked.
 */
#include "game/ui/StaticPerlinNoise.h"

#include <spdlog/spdlog.h>

#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/ImageWidget.h"
#include "engine/ui/LayoutFrame.h"
#include "game/flow/GameOptions.h"
#include "game/ui/NoisePicture.h"

namespace ProjectGrimhalde {

void StaticPerlinNoise::Reflect(Engine::TypeBuilder<StaticPerlinNoise>& type) {
    type.Field("_width", &StaticPerlinNoise::_width).Field("_height", &StaticPerlinNoise::_height);
}

void StaticPerlinNoise::Awake() {
    _image = GetGameObject().GetComponent<Engine::ImageWidget>();
    _rectTransform = GetGameObject().GetComponent<Engine::LayoutFrame>();
    NoisePicture::WarmUp();
    if (_image == nullptr) {
        spdlog::error("StaticPerlinNoise on '{}' needs an image on its object", Name());
    }
}

void StaticPerlinNoise::Start() {
    if (_image != nullptr) {
        // Read once, before Generate writes the alpha. Taking it from the image on each pass would
        // multiply the reduction in again and again until the overlay faded out.
        _authoredAlpha = _image->Color().a;
        StartRoutine(Generate());
    }
}

Engine::Routine StaticPerlinNoise::Generate() {
    // Despite its name, the value is the wait in seconds between pictures: 0.1 gives about ten a
    // second.
    const Engine::WaitForSeconds interval{_frequency};
    while (true) {
        _image->SetSprite(GenerateSprite());
        Engine::Color color = _image->Color();
        // The option is read on each pass, so a change shows with the next picture.
        color.a =
            _authoredAlpha *
            (GameOptions::Current().ReduceEffects ? PlayerOptions::ReducedOverlayStrength : 1.0f);
        _image->SetColor(color);
        co_await interval;
    }
}

std::shared_ptr<const Engine::Sprite> StaticPerlinNoise::GenerateSprite() {
    _rect = {0.0f, 0.0f, static_cast<float>(_width), static_cast<float>(_height)};
    // The sprite follows the frame's own pivot, or the centre when the object has no layout frame.
    const glm::vec2 pivot = _rectTransform != nullptr ? _rectTransform->Pivot() : glm::vec2(0.5f);
    return Engine::Sprite::Create(NoisePicture::GenerateTexture(_width, _height, _minOffset,
                                                                _maxOffset, &GetWorld(), _pixels),
                                  glm::ivec4(_rect), pivot, "Generated_Sprite");
}

}  // namespace ProjectGrimhalde
