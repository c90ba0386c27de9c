#pragma once

#include <string>
#include <vector>

#include "engine/animation/AnimationEvent.h"
#include "engine/animation/AnimationTrack.h"
#include "engine/core/Asset.h"

namespace Engine {

/// A keyframed animation: tracks of properties of an object and its descendants, and events
/// at set times. Loaded from `*.anim.json` (see AnimationClipParser.h) or built in code.
class AnimationClip final : public Asset {
    ENGINE_OBJECT(AnimationClip, Asset)
public:
    /// The name players and states know the clip by ("Flashlight Taking").
    std::string Name;
    /// Seconds; at least the last key's and the last event's time.
    float Length = 0.0f;
    /// A looping clip starts again at its end; one that does not holds its last pose.
    bool Loop = false;
    std::vector<AnimationTrack> Tracks;
    /// Sorted by time.
    std::vector<AnimationEvent> Events;

    /// Time into the clip for `seconds` since it started: wrapped when looping, else held at
    /// the end.
    float ClipTime(double seconds) const;

    /// The events passed when the clip's own time runs from `fromSeconds` to `toSeconds` (both
    /// counted from the start of the play, not wrapped), in the order they are reached. An
    /// event at time t is passed when from < t <= to (from <= t when `includeStart`, for the
    /// first step of a play). A looping clip passes each event once per loop, however many
    /// loops one step covers.
    std::vector<const AnimationEvent*> EventsBetween(double fromSeconds, double toSeconds,
                                                     bool includeStart) const;

    /// Sorts keys and events and fixes the length; parsers and builders call it once.
    void Finish();
};

}  // namespace Engine
