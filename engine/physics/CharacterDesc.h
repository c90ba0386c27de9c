#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

namespace Engine {

/// The shape and climbing limits of a character controller, in metres and degrees.
struct CharacterSettings {
    float Radius = 0.5f;
    float Height = 2.0f;      ///< End to end along world Y, caps included; at least 2 * Radius.
    float StepOffset = 0.3f;  ///< Highest ledge climbed without jumping.
    float SlopeLimitDegrees = 45.0f;  ///< Steeper ground is a wall: it blocks and is slid off.
    /// Gap kept between the capsule and everything it touches; it is added around the capsule for
    /// collision, so the capsule rests SkinWidth above the floor.
    float SkinWidth = 0.08f;
    glm::vec3 CenterOffset{0.0f};  ///< Capsule centre relative to the controller's position.
};

/// Everything needed to create a character controller.
struct CharacterDesc {
    CharacterSettings Settings;
    glm::vec3 Position{0.0f};  ///< The owning object's position; the capsule is at +CenterOffset.
    bool Enabled = true;
    int Layer = 0;
    uint64_t UserData = 0;
};

}  // namespace Engine
