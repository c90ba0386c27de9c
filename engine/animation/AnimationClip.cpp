/*
 * Converts play time, counted from the start of a play, into a time within the clip and into the
 * events a step has passed. Finish has to run first: the event order relies on its sorting, and
 * looping on the length it settles.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace Engine {

float AnimationClip::ClipTime(double seconds) const {
    if (Length <= 0.0f) {
        return 0.0f;
    }
    if (!Loop) {
        return static_cast<float>(std::clamp(seconds, 0.0, static_cast<double>(Length)));
    }
    // With length 2, 4.5 s wraps to 0.5 and exactly 2 s wraps to 0, so the end is never returned.
    const double wrapped = std::fmod(std::max(seconds, 0.0), static_cast<double>(Length));
    return static_cast<float>(wrapped);
}

// The pointers refer into Events and go stale if that vector changes.
std::vector<const AnimationEvent*> AnimationClip::EventsBetween(double fromSeconds,
                                                                double toSeconds,
                                                                bool includeStart) const {
    std::vector<const AnimationEvent*> passed;
    if (Events.empty() || toSeconds < fromSeconds) {
        return passed;
    }
    auto inRange = [&](double t) {
        return (includeStart ? t >= fromSeconds : t > fromSeconds) && t <= toSeconds;
    };
    if (!Loop || Length <= 0.0f) {
        for (const AnimationEvent& event : Events) {
            if (inRange(event.Time)) {
                passed.push_back(&event);
            }
        }
        return passed;
    }
    // Walk the loops the step covers; within a loop the events are already in time order.
    const double length = Length;
    // For length 2, a step from 1.5 to 4.5 visits loops 0, 1 and 2; an event at 1.0 gives 1, 3 and
    // 5, and only 3 is in range.
    const double firstLoop = std::floor(std::max(fromSeconds, 0.0) / length);
    for (double loop = firstLoop; loop * length <= toSeconds; loop += 1.0) {
        for (const AnimationEvent& event : Events) {
            // An event at the very end of a looping clip is the same moment as its start.
            const double t = loop * length + event.Time;
            if (event.Time < length && inRange(t)) {
                passed.push_back(&event);
            }
        }
    }
    return passed;
}

void AnimationClip::Finish() {
    // Length can only grow here, so an authored tail after the last key survives.
    float last = Length;
    for (AnimationTrack& track : Tracks) {
        // The stable sort keeps keys with equal times in the order they were added.
        std::stable_sort(
            track.Keys.begin(), track.Keys.end(),
            [](const AnimationKey& a, const AnimationKey& b) { return a.Time < b.Time; });
        if (!track.Keys.empty()) {
            last = std::max(last, track.Keys.back().Time);
        }
    }
    std::stable_sort(
        Events.begin(), Events.end(),
        [](const AnimationEvent& a, const AnimationEvent& b) { return a.Time < b.Time; });
    if (!Events.empty()) {
        last = std::max(last, Events.back().Time);
    }
    Length = last;
}

}  // namespace Engine
