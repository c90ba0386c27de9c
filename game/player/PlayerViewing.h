#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "game/flow/GameEvent.h"

namespace ProjectGrimhalde {

class ViewingSensivitySettings;

/// Looks around with a finger dragged on the right half of the screen: horizontal drags turn
/// the player's root about its vertical axis, vertical drags tilt the camera (a child of the
/// root) within -45 (up) and 80 (down) degrees. Touches on the left half (the joystick's) never
/// steer. A drag turns by the share of the screen's width it covers, times the sensitivity:
/// the same swipe turns alike at any frame rate and on any screen. Stops for good when the
/// player is caught or takes the photo. The player's options may invert the tilt, swap the
/// halves (left-handed: looking on the left) and set the camera's vertical field of view, which
/// a tall screen widens until it sees at least kMinHorizontalFieldOfView across.
class PlayerViewing final : public Engine::Component {
    ENGINE_OBJECT(PlayerViewing, Engine::Component)
public:
    /// Degrees turned by a drag across the whole width at sensitivity 1: at the slider's default
    /// of 400, a swipe over two thirds of the right half (a third of the width) turns 180.
    static constexpr float kDegreesPerScreenWidth = 180.0f / (400.0f / 3.0f);

    /// On an upright screen the options' vertical angle alone would leave a slice some 30
    /// degrees wide, where the ghost and things beside the player are lost.
    static constexpr float kMinHorizontalFieldOfView = 50.0f;

    static void Reflect(Engine::TypeBuilder<PlayerViewing>& type);

    /// The camera's vertical field of view for the options' `verticalDegrees` on a screen of
    /// `screen` pixels: unchanged unless the screen is so tall that it would see less than
    /// kMinHorizontalFieldOfView across.
    static float VerticalFieldOfViewFor(float verticalDegrees, glm::ivec2 screen);

    /// The accumulated pitch in degrees (positive looks down); starts at 0 whatever the camera's
    /// authored tilt.
    float CurrentRotX() const { return _currentRotX; }
    float DownBound() const { return _downBound; }
    float UpBound() const { return _upBound; }

    /// Turns the view as a swipe across `screenWidths` of the screen's width would (+x right,
    /// +y up), at the slider's sensitivity: another way of looking (the captured mouse) that
    /// keeps the same pitch limits. Nothing while disabled or while game time stands still.
    void LookBy(glm::vec2 screenWidths);

    /// Scene wiring for tests and tools.
    void Setup(ViewingSensivitySettings* settings, Engine::Transform* playerTransform,
               Engine::Transform* cameraTransform);

protected:
    void Start() override;
    void Update() override;

private:
    void HandleGameEvent(GameEvent gameEvent);
    void Turn(float yawDegrees, float pitchDegrees);
    /// The options' field of view, widened for a tall screen, to the camera on
    /// `_cameraTransform`'s object.
    void ApplyFieldOfView();

    Engine::Handle<ViewingSensivitySettings> _settings;
    Engine::Handle<Engine::Transform> _playerTransform;
    Engine::Handle<Engine::Transform> _cameraTransform;
    // Fixed limits, not authored.
    float _downBound = -45.0f;
    float _upBound = 80.0f;
    float _currentRotX = 0.0f;
    std::uint64_t _optionsRevision = 0;
    glm::ivec2 _screenSize{0, 0};
};

}  // namespace ProjectGrimhalde
