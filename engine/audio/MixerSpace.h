#pragma once

#include <glm/vec3.hpp>

namespace Engine::MixerSpace {

/// Internal to engine/audio. Scenes are left-handed (+X right, +Y up, +Z forward); the mixer is
/// right-handed and looks down -Z. Mirroring Z maps one onto the other, so forward stays forward
/// and right stays right, for points and directions alike.
inline glm::vec3 FromWorld(const glm::vec3& v) {
    return {v.x, v.y, -v.z};
}

}  // namespace Engine::MixerSpace
