#include "engine/animation/AnimationTrack.h"

#include <algorithm>

namespace Engine {

glm::vec4 AnimationTrack::Sample(float time) const {
    if (Keys.empty()) {
        return glm::vec4(0.0f);
    }
    if (time <= Keys.front().Time) {
        return Keys.front().Value;
    }
    if (time >= Keys.back().Time) {
        return Keys.back().Value;
    }
    // The first key after `time`; the one before it exists because time > the first key's.
    const auto next =
        std::upper_bound(Keys.begin(), Keys.end(), time,
                         [](float t, const AnimationKey& key) { return t < key.Time; });
    const auto previous = next - 1;
    if (IsStepped()) {
        return previous->Value;
    }
    const float span = next->Time - previous->Time;
    const float t = span > 0.0f ? (time - previous->Time) / span : 1.0f;
    return previous->Value + (next->Value - previous->Value) * t;
}

}  // namespace Engine
