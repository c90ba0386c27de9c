#pragma once

// Small scenes of physics components built in code, stepped through a World with a
// PhysicsSystem, for the component tests.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ICollisionListener.h"
#include "engine/physics/ITriggerListener.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace Engine::PhysicsTest {

/// Writes down every collision begin and trigger entry its object hears, by the other object's
/// name.
class ContactRecorder final : public Component, public ICollisionListener, public ITriggerListener {
    ENGINE_OBJECT(ContactRecorder, Component)
public:
    std::vector<std::string> Collisions;
    std::vector<std::string> Triggers;
    std::vector<glm::vec3> Normals;

    void OnCollisionEnter(const Collision& collision) override {
        Collisions.push_back(collision.GetGameObject()->Name());
        Normals.push_back(collision.Normal);
    }
    void OnTriggerEnter(Collider& other) override { Triggers.push_back(other.Name()); }
};

/// Moves its character controller by a constant velocity every frame, as the player's
/// movement does.
class Walker final : public Component {
    ENGINE_OBJECT(Walker, Component)
public:
    glm::vec3 VelocityPerSecond{0.0f};

protected:
    void Update() override {
        GetGameObject().GetComponent<CharacterController>()->Move(VelocityPerSecond *
                                                                  Time::DeltaTime());
    }
};

/// Places its rigidbody a little closer to a target every physics step, as the ghost's chasing
/// mover does.
class Chaser final : public Component {
    ENGINE_OBJECT(Chaser, Component)
public:
    Handle<Transform> Target;
    float Speed = 2.0f;

protected:
    void FixedUpdate() override {
        Rigidbody& body = *GetGameObject().GetComponent<Rigidbody>();
        body.SetPosition(
            Math::MoveTowards(body.Position(), Target->Position(), Speed * Time::DeltaTime()));
    }
};

class ComponentSceneTest : public ::testing::Test {
protected:
    ComponentSceneTest() : system(world.AddSystem<PhysicsSystem>()) {}

    /// Runs whole frames of `seconds` each; 0.02 is exactly one physics step.
    void StepFrames(int frames, float seconds = 0.02f) {
        for (int i = 0; i < frames; ++i) {
            world.Step(seconds);
        }
    }

    GameObject& AddBox(const std::string& name, glm::vec3 center, glm::vec3 size,
                       int layer = Layers::Default) {
        GameObject& object = world.CreateObject(name);
        object.SetLayer(layer);
        object.GetTransform().SetPosition(center);
        object.AddComponent<BoxCollider>().SetSize(size);
        return object;
    }

    /// A floor whose top face is at y = 0.
    GameObject& AddFloor() { return AddBox("Floor", {0.0f, -0.5f, 0.0f}, {100.0f, 1.0f, 100.0f}); }

    /// The player: a character controller whose object stands at the capsule's centre.
    GameObject& AddPlayer(glm::vec3 position) {
        GameObject& player = world.CreateObject("Player");
        player.SetTag("Player");
        player.GetTransform().SetPosition(position);
        CharacterController& controller = player.AddComponent<CharacterController>();
        controller.SetSkinWidth(SkinWidth);
        return player;
    }

    /// Height of the player's object when it stands on the floor.
    static constexpr float SkinWidth = 0.05f;
    static constexpr float StandingHeight = 1.0f + SkinWidth;

    World world;
    PhysicsSystem& system;
};

}  // namespace Engine::PhysicsTest
