/*
 * Sets up a world with input, physics and one scene holding an event dispatcher, so that tests can
 * add objects in code and step time by hand. The constructor does all of this, and the helpers
 * then create objects in that world and return references to them. Nothing advances until a test
 * steps.
 */
#pragma once

// A world with input and physics, a game-event dispatcher and helpers to build the player's
// parts in code, for the player, interaction and ghost tests.

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/ui/FloatingJoystick.h"
#include "game/flow/GameEventsDispatcher.h"

namespace GrimhaldeTest {

class GameTestWorld {
public:
    // The systems are added in the initializer list because their members are references; this
    // works since the world is declared, and so built, before them.
    explicit GameTestWorld(glm::ivec2 screen = {1920, 1080})
        : input(world.AddSystem<Engine::InputSystem>()),
          physics(world.AddSystem<Engine::PhysicsSystem>()) {
        input.SetScreenSize(screen);
        world.CreateScene("Test");
        dispatcher = &world.CreateObject("GameEventsDispatcher")
                          .AddComponent<ProjectGrimhalde::GameEventsDispatcher>();
    }

    void Step(float seconds = 1.0f / 60.0f) { world.Step(seconds); }
    void StepFor(float seconds, float frame = 1.0f / 60.0f) {
        // Rounds to the nearest whole number of frames, so the time run can differ a little: 1 s
        // in frames of 0.03 s gives 33 frames, or 0.99 s.
        const int frames = static_cast<int>(seconds / frame + 0.5f);
        for (int i = 0; i < frames; ++i) {
            world.Step(frame);
        }
    }

    /// A static box of full size `size` centred at `centre`.
    Engine::GameObject& Box(const std::string& name, glm::vec3 centre, glm::vec3 size) {
        Engine::GameObject& object = world.CreateObject(name);
        object.GetTransform().SetPosition(centre);
        object.AddComponent<Engine::BoxCollider>().SetSize(size);
        return object;
    }
    Engine::GameObject& Floor() {
        // One unit thick and centred at -0.5, so its top lies at height 0.
        return Box("Floor", {0.0f, -0.5f, 0.0f}, {200.0f, 1.0f, 200.0f});
    }

    Engine::FloatingJoystick& Joystick() {
        return world.CreateObject("Joystick").AddComponent<Engine::FloatingJoystick>();
    }

    /// An animator whose controller has one clip-less state and the bool "_isMoving".
    Engine::Animator& WalkAnimator(Engine::GameObject& object) {
        auto controller = std::make_shared<Engine::AnimatorController>();
        controller->States.push_back({"Idle", nullptr, 1.0f});
        controller->Parameters.push_back({"_isMoving", Engine::AnimatorParameterType::Bool, false});
        auto& animator = object.AddComponent<Engine::Animator>();
        animator.SetController(controller);
        return animator;
    }

    void Publish(ProjectGrimhalde::GameEvent gameEvent) { dispatcher->Publish(gameEvent); }

    Engine::World world;
    Engine::InputSystem& input;
    Engine::PhysicsSystem& physics;
    // Points to a component that belongs to an object of the world.
    ProjectGrimhalde::GameEventsDispatcher* dispatcher = nullptr;
};

// Height is left out: from the origin to (3, 9, 4) is 5.
inline float HorizontalDistance(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

}  // namespace GrimhaldeTest
