#pragma once

#include <vector>

#include <glm/vec4.hpp>

#include "engine/animation/AnimationTrack.h"

namespace Engine {

class AnimationClip;
class GameObject;

/// The sampled values of a clip's tracks at one moment, ready to be blended with another pose
/// (a cross-fade) and written onto an object and its descendants.
class AnimationPose {
public:
    struct Entry {
        const AnimationTrack* Track;
        glm::vec4 Value;
    };

    static AnimationPose Sample(const AnimationClip& clip, float clipTime);
    /// `from` faded towards `to` by `weight` (0: all `from`, 1: all `to`). Positions, scales
    /// and colors mix linearly, rotations spherically, flags switch at half-way. Properties
    /// only one pose drives keep that pose's value.
    static AnimationPose Blend(const AnimationPose& from, const AnimationPose& to, float weight);

    /// Writes the values onto `root` and the descendants the tracks name. Targets that are
    /// missing are skipped (the clip was made for another object).
    void Apply(GameObject& root) const;

    const std::vector<Entry>& Entries() const { return _entries; }

private:
    std::vector<Entry> _entries;
};

}  // namespace Engine
