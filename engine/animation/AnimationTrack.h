#pragma once

#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace Engine {

/// What a track animates on its target object.
enum class AnimatedProperty {
    /// Transform local position (x, y, z).
    Position,
    /// Transform local rotation as Euler angles in degrees (x, y, z), interpolated per angle so
    /// that keys may turn more than half a circle.
    Rotation,
    /// Transform local scale (x, y, z).
    Scale,
    /// The object's active flag (x: 0 or 1); stepped, never blended.
    Active,
    /// The enabled flag of the object's first component of class `ComponentType` (a light, a
    /// renderer, a collider, a widget); stepped.
    Enabled,
    /// A LayoutFrame's anchored position (x, y), canvas units.
    FramePosition,
    /// An image's or a label's color (r, g, b, a).
    Color,
    /// An image's or a label's alpha alone (x).
    Alpha,
};

struct AnimationKey {
    /// Seconds from the start of the clip.
    float Time = 0.0f;
    /// The value in the property's own form (see AnimatedProperty); unused components are 0.
    glm::vec4 Value{0.0f};
};

/// Keys of one property of one object: the clip's own object (empty path) or a descendant by a
/// '/'-separated path of names. Keys are sorted by time.
struct AnimationTrack {
    std::string Path;
    AnimatedProperty Property = AnimatedProperty::Position;
    /// For Enabled: the component's class name (its own or a base class's).
    std::string ComponentType;
    std::vector<AnimationKey> Keys;

    /// The value at `time` seconds: linear between keys, stepped for flags, held before the
    /// first key and after the last.
    glm::vec4 Sample(float time) const;
    bool IsStepped() const {
        return Property == AnimatedProperty::Active || Property == AnimatedProperty::Enabled;
    }
    /// True when both tracks drive the same property of the same target.
    bool SameTarget(const AnimationTrack& other) const {
        return Property == other.Property && Path == other.Path &&
               ComponentType == other.ComponentType;
    }
};

}  // namespace Engine
