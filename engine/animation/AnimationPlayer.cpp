/*
 * Plays one clip at a time: Play picks it and resets the time, and each LateUpdate calls Advance,
 * which poses the object and then sends the events passed. Event handlers can call back into Play
 * or Stop or destroy the player, so both methods bump `_plays` and Advance compares it before
 * going on.
 */
#include "engine/animation/AnimationPlayer.h"

#include <spdlog/spdlog.h>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationPose.h"
#include "engine/core/Clock.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace Engine {

void AnimationPlayer::Reflect(TypeBuilder<AnimationPlayer>& type) {
    type.Field("_clips", &AnimationPlayer::_clips)
        .Field("_playAutomatically", &AnimationPlayer::_playAutomatically)
        .Field("_defaultClip", &AnimationPlayer::_defaultClip)
        .Field("_unscaledTime", &AnimationPlayer::_unscaledTime);
}

void AnimationPlayer::Start() {
    // A clip already started by an earlier Play call is left running.
    if (_playAutomatically && !_clips.empty() && _playing == nullptr) {
        Play(_defaultClip.empty() && _clips.front() != nullptr ? _clips.front()->Name
                                                               : _defaultClip);
    }
}

bool AnimationPlayer::Play(std::string_view clipName) {
    for (const auto& clip : _clips) {
        if (clip != nullptr && clip->Name == clipName) {
            _playing = clip;
            _time = 0.0;
            // Makes the first step include events at time 0; later steps exclude their start, so
            // an event on a boundary is not sent twice.
            _fresh = true;
            ++_plays;
            return true;
        }
    }
    spdlog::warn("Animation player on '{}': no clip named '{}'", Name(), clipName);
    return false;
}

void AnimationPlayer::Stop() {
    _playing = nullptr;
    ++_plays;
}

bool AnimationPlayer::IsPlaying(std::string_view clipName) const {
    return _playing != nullptr && _playing->Name == clipName;
}

void AnimationPlayer::AddClip(std::shared_ptr<AnimationClip> clip) {
    if (clip != nullptr) {
        _clips.push_back(std::move(clip));
    }
}

const AnimationClip* AnimationPlayer::FindClip(std::string_view clipName) const {
    for (const auto& clip : _clips) {
        if (clip != nullptr && clip->Name == clipName) {
            return clip.get();
        }
    }
    return nullptr;
}

void AnimationPlayer::LateUpdate() {
    Advance(_unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

void AnimationPlayer::Advance(float seconds) {
    if (_playing == nullptr) {
        return;
    }
    // The local pointer also keeps the events being walked alive.
    const std::shared_ptr<AnimationClip> clip = _playing;  // a hook may play another
    const double from = _time;
    _time += std::max(seconds, 0.0f);
    const bool fresh = _fresh;
    _fresh = false;
    // The pose is applied before events go out, so handlers see the object as it is at the new
    // time.
    AnimationPose::Sample(*clip, clip->ClipTime(_time)).Apply(GetGameObject());
    const bool ended = !clip->Loop && _time >= clip->Length;

    // Comparing clips would miss a handler that restarts the same one; the counter changes on
    // every successful Play and every Stop.
    const std::uint64_t plays = _plays;
    const Handle<AnimationPlayer> self(this);
    for (const AnimationEvent* event : clip->EventsBetween(from, _time, fresh)) {
        // The handle is tested first, because reading members of a destroyed player would be
        // invalid.
        if (self == nullptr || _plays != plays || !IsActiveAndEnabled()) {
            return;
        }
        SendAnimationEvent(GetGameObject(), *event);
    }
    // A clip started by the last handler must not be cleared here.
    if (ended && self != nullptr && _plays == plays) {
        _playing = nullptr;
    }
}

}  // namespace Engine
