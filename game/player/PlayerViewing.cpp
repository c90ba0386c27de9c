#include "game/player/PlayerViewing.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/core/Clock.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "game/flow/GameEventsDispatcher.h"
#include "game/flow/GameOptions.h"
#include "game/player/ViewingSensivitySettings.h"

namespace ProjectGrimhalde {

void PlayerViewing::Reflect(Engine::TypeBuilder<PlayerViewing>& type) {
    type.Field("_settings", &PlayerViewing::_settings)
        .Field("_playerTransform", &PlayerViewing::_playerTransform)
        .Field("_cameraTransform", &PlayerViewing::_cameraTransform);
}

void PlayerViewing::Setup(ViewingSensivitySettings* settings, Engine::Transform* playerTransform,
                          Engine::Transform* cameraTransform) {
    _settings = settings;
    _playerTransform = playerTransform;
    _cameraTransform = cameraTransform;
}

void PlayerViewing::Start() {
    ApplyFieldOfView();
    if (GameEventsDispatcher* dispatcher = GameEventsDispatcher::Instance()) {
        dispatcher->OnEventPublished.Subscribe(this, &PlayerViewing::HandleGameEvent);
    } else {
        spdlog::warn("PlayerViewing on '{}' finds no GameEventsDispatcher", Name());
    }
}

float PlayerViewing::VerticalFieldOfViewFor(float verticalDegrees, glm::ivec2 screen) {
    if (screen.x <= 0 || screen.y <= 0) {
        return verticalDegrees;
    }
    const float aspect = static_cast<float>(screen.x) / static_cast<float>(screen.y);
    const float needed =
        2.0f *
        glm::degrees(std::atan(std::tan(glm::radians(kMinHorizontalFieldOfView) * 0.5f) / aspect));
    return std::max(verticalDegrees, needed);
}

void PlayerViewing::ApplyFieldOfView() {
    _optionsRevision = GameOptions::Revision();
    _screenSize = {Engine::Screen::Width(), Engine::Screen::Height()};
    if (_cameraTransform.Get() == nullptr) {
        return;
    }
    if (auto* camera = _cameraTransform->GetGameObject().GetComponent<Engine::Camera>()) {
        camera->SetFieldOfView(
            VerticalFieldOfViewFor(GameOptions::Current().FieldOfView, _screenSize));
    }
}

void PlayerViewing::Update() {
    if (GameOptions::Revision() != _optionsRevision ||
        _screenSize != glm::ivec2(Engine::Screen::Width(), Engine::Screen::Height())) {
        ApplyFieldOfView();
    }
    const Engine::InputSystem* input = Engine::Input::System();
    if (input == nullptr || input->TouchCount() == 0) {
        return;
    }
    // The integer half, remainder dropped: on a 1081-pixel screen x = 540 does not steer. A
    // left-handed player looks on the left half, the same half seen in a mirror.
    const int half = Engine::Screen::Width() / 2;
    const bool leftHanded = GameOptions::Current().LeftHanded;
    Engine::Touch steering;
    steering.DeltaPosition = glm::vec2(0.0f);
    for (const Engine::Touch& touch : input->Touches()) {
        const float x = leftHanded ? static_cast<float>(Engine::Screen::Width()) - touch.Position.x
                                   : touch.Position.x;
        if (x > static_cast<float>(half)) {
            steering = touch;
            break;
        }
    }
    // The turn follows the share of the screen's width the finger travelled, whatever the frame
    // time, the touch's own timing or the screen's size; a paused game (time scale 0) does not
    // look around.
    const float width = static_cast<float>(std::max(1, Engine::Screen::Width()));
    const float degreesPerPixel = Engine::Time::TimeScale() > 0.0f
                                      ? _settings->SliderValue() * kDegreesPerScreenWidth / width
                                      : 0.0f;
    const glm::vec2 turn = steering.DeltaPosition * degreesPerPixel;
    // Written on every touched frame, also without a steering touch: the roll snaps to 0.
    Turn(turn.x, turn.y);
}

void PlayerViewing::LookBy(glm::vec2 screenWidths) {
    if (!IsActiveAndEnabled() || Engine::Time::TimeScale() <= 0.0f || _settings.Get() == nullptr ||
        _playerTransform.Get() == nullptr || _cameraTransform.Get() == nullptr) {
        return;
    }
    const float degrees = _settings->SliderValue() * kDegreesPerScreenWidth;
    Turn(screenWidths.x * degrees, screenWidths.y * degrees);
}

void PlayerViewing::Turn(float yawDegrees, float pitchDegrees) {
    // Upwards looks up (the pitch grows downwards), or down for a player who inverts it.
    if (GameOptions::Current().InvertLook) {
        pitchDegrees = -pitchDegrees;
    }
    _currentRotX = std::clamp(_currentRotX - pitchDegrees, _downBound, _upBound);
    const glm::vec3 cameraAngles = _cameraTransform->LocalEulerAngles();
    _cameraTransform->SetLocalEulerAngles({_currentRotX, cameraAngles.y, 0.0f});
    _playerTransform->Rotate({0.0f, yawDegrees, 0.0f}, Engine::Space::Self);
}

void PlayerViewing::HandleGameEvent(GameEvent gameEvent) {
    if (gameEvent == GameEvent::PlayerCatched || gameEvent == GameEvent::FramedPhotoTaken) {
        SetEnabled(false);
    }
}

}  // namespace ProjectGrimhalde
