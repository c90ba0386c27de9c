#pragma once

// Small worlds built in code for the physics tests.

#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/physics/PhysicsWorld.h"

namespace Engine::PhysicsTest {

inline BodyId AddBox(PhysicsWorld& world, glm::vec3 center, glm::vec3 halfExtents,
                     BodyKind kind = BodyKind::Static, uint64_t userData = 0) {
    BodyDesc desc;
    desc.Shape = ColliderShape::MakeBox(halfExtents);
    desc.Kind = kind;
    desc.Position = center;
    desc.UserData = userData;
    desc.UseGravity = false;
    return world.CreateBody(desc);
}

/// A wide static floor whose top face is at `top`.
inline BodyId AddFloor(PhysicsWorld& world, float top = 0.0f, float halfThickness = 0.5f) {
    return AddBox(world, {0.0f, top - halfThickness, 0.0f}, {50.0f, halfThickness, 50.0f});
}

inline CharacterSettings DefaultCharacterSettings() {
    CharacterSettings settings;
    settings.Radius = 0.5f;
    settings.Height = 2.0f;
    settings.StepOffset = 0.3f;
    settings.SlopeLimitDegrees = 45.0f;
    settings.SkinWidth = 0.05f;
    return settings;
}

/// Height of the capsule's centre when it rests on a floor at y = 0.
inline float RestHeight(const CharacterSettings& settings) {
    return settings.Height * 0.5f + settings.SkinWidth;
}

inline BodyId AddCharacter(PhysicsWorld& world, glm::vec3 position,
                           const CharacterSettings& settings = DefaultCharacterSettings(),
                           uint64_t userData = 0) {
    CharacterDesc desc;
    desc.Settings = settings;
    desc.Position = position;
    desc.UserData = userData;
    return world.CreateCharacter(desc);
}

/// Lets a character drop onto whatever is below it.
inline void Settle(PhysicsWorld& world, BodyId character) {
    for (int i = 0; i < 10; ++i) {
        world.MoveCharacter(character, {0.0f, -0.2f, 0.0f});
    }
}

}  // namespace Engine::PhysicsTest
