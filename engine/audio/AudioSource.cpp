/*
 * Keeps the sound settings of a scene object and passes them to one AudioVoice, made in Awake and
 * released in OnDestroy. Setters store the value first and forward it only if the voice exists, so
 * earlier settings reach it through CreateVoice. OnEnable joins the world's AudioSystem, whose
 * gains scale the volume and which is told of started sounds; OnDisable silences the voice and
 * leaves the system again.
 */
#include "engine/audio/AudioSource.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/audio/AudioClipAsset.h"
#include "engine/audio/AudioMixGroup.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioVoice.h"
#include "engine/audio/MixerSpace.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace Engine {

namespace {

std::shared_ptr<const AudioClip> ClipOf(const std::shared_ptr<AudioClipAsset>& asset) {
    return asset ? asset->Clip() : nullptr;
}

}  // namespace

// Fields are bound to the members themselves, not to the setters, so a value written this way is
// neither clamped nor passed on to the voice until CreateVoice does both.
void AudioSource::Reflect(TypeBuilder<AudioSource>& type) {
    type.Field("_clip", &AudioSource::_clip)
        .Field("_volume", &AudioSource::_volume)
        .Field("_mixGroup", &AudioSource::_mixGroup)
        .Field("_pitch", &AudioSource::_pitch)
        .Field("_loop", &AudioSource::_loop)
        .Field("_playOnAwake", &AudioSource::_playOnAwake)
        .Field("_spatialBlend", &AudioSource::_spatialBlend)
        .Field("_minDistance", &AudioSource::_minDistance)
        .Field("_maxDistance", &AudioSource::_maxDistance)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop);
}

AudioSource::AudioSource() = default;

AudioSource::~AudioSource() {
    // Normally OnDisable has already left the system; this covers removal without one.
    if (_system != nullptr) {
        _system->RemoveSource(*this);
    }
}

void AudioSource::Awake() {
    CreateVoice();
}

void AudioSource::CreateVoice() {
    if (_voice) {
        return;
    }
    _voice = std::make_unique<AudioVoice>(AudioSystem::DeviceOf(GetWorld()));
    // Authored values arrive unchecked; keep the getters within what the setters allow.
    _volume = std::clamp(_volume, 0.0f, 1.0f);
    _spatialBlend = std::clamp(_spatialBlend, 0.0f, 1.0f);
    _minDistance = std::max(0.0f, _minDistance);
    // The minimum must be settled first, as it is the lower bound here: an authored pair of -2 and
    // -5 becomes 0 and 0.
    _maxDistance = std::max(_minDistance, _maxDistance);
    ApplySettings();
    _voice->SetClip(ClipOf(_clip));
}

void AudioSource::ApplySettings() {
    if (!_voice) {
        return;
    }
    ApplyVolume();
    _voice->SetPitch(_pitch);
    _voice->SetLoop(_loop);
    _voice->SetSpatial(IsSpatial());
    _voice->SetDistanceRange(_minDistance, _maxDistance);
    FollowTransform();
}

void AudioSource::OnEnable() {
    _system = GetWorld().GetSystem<AudioSystem>();
    if (_system != nullptr) {
        _system->AddSource(*this);
    }
    // Without a system ApplyVolume uses a gain of 1, so the volume is worked out again now that
    // the system's gains can be read. This comes before Play so that an awake sound starts at its
    // proper level.
    ApplyVolume();
    if (_playOnAwake) {
        Play();
    }
}

// The voice itself is kept, so the source can play again when it is next enabled.
void AudioSource::OnDisable() {
    if (_voice) {
        _voice->StopAll();
    }
    if (_system != nullptr) {
        _system->RemoveSource(*this);
        _system = nullptr;
    }
}

void AudioSource::OnDestroy() {
    // Later calls find no voice and do nothing, or report not playing and time 0.
    _voice.reset();
}

void AudioSource::SetClip(std::shared_ptr<AudioClipAsset> clip) {
    if (clip == _clip) {
        return;
    }
    _clip = std::move(clip);
    if (_voice) {
        _voice->SetClip(ClipOf(_clip));
    }
}

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume();
}

void AudioSource::SetMixGroup(AudioMixGroup group) {
    _mixGroup = group;
    ApplyVolume();
}

void AudioSource::ApplyVolume() {
    if (_voice) {
        // The gains multiply: a volume of 0.5 with a master gain of 0.8 and a group gain of 0.5
        // reaches the voice as 0.2.
        _voice->SetVolume(_volume * (_system != nullptr ? _system->GainOf(_mixGroup) : 1.0f));
    }
}

void AudioSource::SetPitch(float pitch) {
    _pitch = pitch;
    if (_voice) {
        _voice->SetPitch(_pitch);
    }
}

void AudioSource::SetLoop(bool loop) {
    _loop = loop;
    if (_voice) {
        _voice->SetLoop(_loop);
    }
}

void AudioSource::SetSpatialBlend(float blend) {
    _spatialBlend = std::clamp(blend, 0.0f, 1.0f);
    if (_voice) {
        _voice->SetSpatial(IsSpatial());
        // FollowTransform skips 2D sources, so the voice may hold an old position; bring it up to
        // date on the switch to 3D.
        FollowTransform();
    }
}

void AudioSource::SetMinDistance(float distance) {
    _minDistance = std::max(0.0f, distance);
    // Pushes the maximum up when needed: with a range of 1 to 50, a new minimum of 60 gives 60 to
    // 60. Lowering the minimum again does not bring the 50 back.
    _maxDistance = std::max(_minDistance, _maxDistance);
    if (_voice) {
        _voice->SetDistanceRange(_minDistance, _maxDistance);
    }
}

void AudioSource::SetMaxDistance(float distance) {
    _maxDistance = std::max(_minDistance, distance);
    if (_voice) {
        _voice->SetDistanceRange(_minDistance, _maxDistance);
    }
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled() || !_voice) {
        return;
    }
    // The object may have moved since the last frame's update, so the voice is placed before it
    // starts.
    FollowTransform();
    _voice->Play();
    if (_system != nullptr && _clip != nullptr) {
        _system->NotifyPlayed(*this, *_clip);
    }
}

void AudioSource::Stop() {
    if (_voice) {
        _voice->StopAll();
    }
}

bool AudioSource::IsPlaying() const {
    return _voice && _voice->IsPlaying();
}

double AudioSource::Time() const {
    return _voice ? _voice->PlaybackPosition() : 0.0;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClipAsset>& clip, float volumeScale) {
    // Checked ahead of the enabled state, so a missing clip is logged even when the source could
    // not have played it.
    if (!ClipOf(clip)) {
        spdlog::warn("AudioSource on '{}': PlayOneShot was given no clip", Name());
        return;
    }
    if (!IsActiveAndEnabled() || !_voice) {
        return;
    }
    FollowTransform();
    _voice->PlayOneShot(clip->Clip(), volumeScale);
    if (_system != nullptr) {
        _system->NotifyPlayed(*this, *clip);
    }
}

void AudioSource::FollowTransform() {
    if (!_voice || !IsSpatial()) {
        return;
    }
    const glm::vec3 position = MixerSpace::FromWorld(GetTransform().Position());
    // Most sources stand still; skip the mixer call when nothing moved.
    if (position != _voice->Position()) {
        _voice->SetPosition(position);
    }
}

}  // namespace Engine
