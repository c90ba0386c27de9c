#pragma once

// Steers the player of a loaded play scene along a path of floor points, as a thumb on the
// joystick would: each frame it faces the next point and pushes the stick forward.

#include <cmath>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

namespace GrimhaldeBench {

struct PathPoint {
    float X = 0.0f;
    float Z = 0.0f;
};

class WalkDriver {
public:
    WalkDriver(Engine::World& world, Engine::InputSystem& input, std::vector<PathPoint> path,
               bool loop)
        : _world(world), _input(input), _path(std::move(path)), _loop(loop) {
        if (Engine::GameObject* player = world.FindObjectByName("Player")) {
            _player = &player->GetTransform();
        }
    }

    /// Faces the current point and holds the stick forward, or releases it at the end of the
    /// path. Returns false once the path is done (never when looping).
    bool BeforeFrame() {
        if (_player == nullptr || _next >= _path.size()) {
            _input.ClearJoystickOverride();
            return false;
        }
        const glm::vec3 at = _player->Position();
        glm::vec2 to(_path[_next].X - at.x, _path[_next].Z - at.z);
        if (glm::length(to) < 0.2f) {
            ++_next;
            ++_reached;
            if (_next >= _path.size() && _loop) {
                _next = 0;
            }
            return BeforeFrame();
        }
        _player->SetEulerAngles({0.0f, glm::degrees(std::atan2(to.x, to.y)), 0.0f});
        _input.SetJoystickOverride(0.0f, 1.0f);
        return true;
    }

    size_t NextIndex() const { return _next; }
    /// Path points reached so far, counting every lap.
    int Reached() const { return _reached; }
    Engine::Transform* Player() const { return _player; }

private:
    Engine::World& _world;
    Engine::InputSystem& _input;
    std::vector<PathPoint> _path;
    bool _loop;
    Engine::Transform* _player = nullptr;
    size_t _next = 0;
    int _reached = 0;
};

}  // namespace GrimhaldeBench
