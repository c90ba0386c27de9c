/*
 * Draws the ghost overlay as a routine that swaps the image's sprite and alpha at a fixed
 * interval. Awake finds the image, the player and the ghost and subscribes to the ghost's events;
 * her appearance starts the routine and her disappearance stops it and deactivates the object.
 */
#include "game/ui/PerlinNoise.h"

#include <algorithm>

#include <spdlog/spdlog.h>
#include <glm/geometric.hpp>

#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/ui/ImageWidget.h"
#include "engine/ui/LayoutFrame.h"
#include "game/contracts/IGhostPresence.h"
#include "game/contracts/IPlayerPresence.h"
#include "game/flow/GameOptions.h"
#include "game/ui/NoisePicture.h"

namespace ProjectGrimhalde {

namespace {

// The threshold avoids dividing by a length near zero: a point at the origin gives the zero
// vector, which lies at distance 1 from any unit direction.
glm::vec3 UnitOrZero(const glm::vec3& v) {
    const float length = glm::length(v);
    return length > 0.00001f ? v / length : glm::vec3(0.0f);
}

}  // namespace

void PerlinNoise::Reflect(Engine::TypeBuilder<PerlinNoise>& type) {
    type.Field("_width", &PerlinNoise::_width).Field("_height", &PerlinNoise::_height);
}

void PerlinNoise::Awake() {
    _image = GetGameObject().GetComponent<Engine::ImageWidget>();
    _rectTransform = GetGameObject().GetComponent<Engine::LayoutFrame>();
    NoisePicture::WarmUp();
    const Engine::World& world = GetWorld();
    if (const IPlayerPresence* player = world.FindFirstComponent<IPlayerPresence>()) {
        _playerTransform = &player->PresenceTransform();
    }
    _grimhalde = world.FindFirstComponent<IGhostPresence>();
    // The subscriptions are made only when all three are found, so Generate can use them without
    // further checks.
    if (_image == nullptr || _playerTransform == nullptr || _grimhalde == nullptr) {
        spdlog::error(
            "PerlinNoise on '{}' needs an image on its object and a Player and a Grimhalde in the "
            "scene; the ghost overlay stays off",
            Name());
        return;
    }
    _grimhalde->AppearedEvent().Subscribe(this, &PerlinNoise::OnGrimhaldeAppeared);
    _grimhalde->DisappearedEvent().Subscribe(this, &PerlinNoise::OnGrimhaldeDisappeared);
}

void PerlinNoise::Start() {
    _defaultImageAlphaColor = _defaultImageColor.a;
}

void PerlinNoise::OnGrimhaldeAppeared() {
    _grimhaldeNearby = true;
    StartGeneration();
}

void PerlinNoise::OnGrimhaldeDisappeared() {
    _grimhaldeNearby = false;
    StopGeneration();
}

void PerlinNoise::StartGeneration() {
    GetGameObject().SetActive(true);
    // One picture stream at a time, even if she were to appear twice without leaving.
    StopAllRoutines();
    StartRoutine(Generate());
}

void PerlinNoise::StopGeneration() {
    StopAllRoutines();
    GetGameObject().SetActive(false);
}

Engine::Routine PerlinNoise::Generate() {
    const Engine::WaitForSeconds interval{_frequency};
    while (true) {
        _image->SetSprite(GenerateSprite());
        _image->SetColor(GetChangedImageColor());
        co_await interval;
    }
}

std::shared_ptr<const Engine::Sprite> PerlinNoise::GenerateSprite() {
    const int choice = Engine::Random::RangeInt(1, 4);
    // Only the sprite's rectangle narrows; the texture keeps its full size. At the default 40 x
    // 40, choice 1 takes a 1 x 40 strip, 2 takes 10 x 40, and other values take the whole picture.
    const int columns = choice == 1 ? 1 : choice == 2 ? 10 : _width;
    _rect = {0.0f, 0.0f, static_cast<float>(columns), static_cast<float>(_height)};
    const glm::vec2 pivot = _rectTransform != nullptr ? _rectTransform->Pivot() : glm::vec2(0.5f);
    return Engine::Sprite::Create(NoisePicture::GenerateTexture(_width, _height, _minOffset,
                                                                _maxOffset, &GetWorld(), _pixels),
                                  glm::ivec4(_rect), pivot, "Generated_Sprite");
}

float PerlinNoise::GetDistanceToGrimhalde() const {
    const glm::vec3 player = UnitOrZero(_playerTransform->Position());
    const glm::vec3 ghost = UnitOrZero(_grimhalde->PresenceTransform().Position());
    return glm::length(player - ghost);
}

Engine::Color PerlinNoise::GetChangedImageColor() const {
    // Directions that coincide give distance 0 and t = 1, capped to 0.06. Distance 0.48 gives
    // 0.04, used as it is; from 0.49 upwards the floor of 0.02 holds.
    const float t = 1.0f - 2.0f * GetDistanceToGrimhalde();
    const float alpha =
        t < _defaultImageAlphaColor ? _defaultImageAlphaColor : std::min(t, MaxAlpha);
    Engine::Color color = _image->Color();
    // The alpha is computed afresh and not scaled from the image's present one, so the reduction
    // does not build up from picture to picture.
    color.a = alpha * (GameOptions::Current().ReduceEffects ? PlayerOptions::ReducedOverlayStrength
                                                             : 1.0f);
    return color;
}

}  // namespace ProjectGrimhalde
