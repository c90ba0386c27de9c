#pragma once

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/ColliderShape.h"

namespace Engine {

/// How a body moves.
enum class BodyKind {
    Static,     ///< Never moves on its own; may be teleported with SetPose, rarely.
    Kinematic,  ///< Moved by code or animation through SetPose, pushes dynamic bodies.
    Dynamic,    ///< Simulated: gravity, velocity, contacts.
};

/// Everything needed to create a body. Position and rotation are the pose of the owning object;
/// the shape sits at CenterOffset in that pose's local space.
struct BodyDesc {
    ColliderShape Shape;
    BodyKind Kind = BodyKind::Static;
    glm::vec3 Position{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 CenterOffset{0.0f};  ///< Local offset of the shape from the pose, in metres.
    bool IsTrigger = false;        ///< Triggers report entries and never push anything.
    bool Enabled = true;           ///< Disabled bodies are invisible to everything.
    int Layer = 0;                 ///< 0..31.
    uint64_t UserData = 0;         ///< Opaque to physics; handed back in hits and events.
    float Mass = 1.0f;             ///< Dynamic only, in kilograms.
    bool UseGravity = true;        ///< Dynamic only.
    bool IsKinematic = false;      ///< Dynamic only: starts with the kinematic flag on.
};

}  // namespace Engine
