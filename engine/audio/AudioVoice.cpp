/*
 * Plays one clip, plus one-shots that the backend mixes under this voice's owner id. The clip runs
 * in one of three ways: through a ClipStream when it is streamed, directly on the OpenAL source,
 * or, when there is no source, as a position computed from the backend's clock. Playback methods
 * try them in that order. Volume, pitch and placement live in _params, and PushParams sends them
 * to the source and the running one-shots.
 */
#include "engine/audio/AudioVoice.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/ClipStream.h"

namespace Engine {

namespace {

constexpr float MinPitch = 0.01f;
constexpr float MaxPitch = 16.0f;

}  // namespace

AudioVoice::AudioVoice(AudioDevice& device)
    : _backend(device.Backend()), _owner(_backend->NewOwnerId()) {
    // With _source left at 0 the voice runs on the clock, which is also what happens when OpenAL
    // fails to create a source below.
    if (_backend->IsSilent()) {
        return;
    }
    _backend->MakeCurrent();
    ALuint source = 0;
    alGenSources(1, &source);
    if (AudioBackend::CheckAl("creating a voice")) {
        _source = source;
        PushParams();
    }
}

AudioVoice::~AudioVoice() {
    StopAll();
    // The stream works on this source, so it has to go before the source is deleted.
    _stream.reset();
    if (_source != 0) {
        _backend->MakeCurrent();
        ALuint source = _source;
        // Detaches the buffer before deletion. The clip itself is released after this body, when
        // the members are destroyed, so its buffer outlives the source's use of it.
        alSourcei(source, AL_BUFFER, 0);
        alDeleteSources(1, &source);
        AudioBackend::CheckAl("deleting a voice");
    }
}

void AudioVoice::PushParams() {
    if (_source != 0) {
        _backend->MakeCurrent();
        AudioBackend::ApplyParams(_source, _params, 1.0f);
        AudioBackend::CheckAl("updating a voice");
    }
    // Runs without a source too, so one-shots follow changes to the voice on each kind of device.
    _backend->UpdateOneShots(_owner, _params);
}

void AudioVoice::SetClip(std::shared_ptr<const AudioClip> clip) {
    // OpenAL refuses a new buffer on a playing or paused source, so the source is stopped and
    // rewound first.
    Stop();
    _stream.reset();
    if (_source != 0) {
        _backend->MakeCurrent();
        const bool streamed = clip && clip->IsStreamed();
        // A streamed clip's source queues buffers and loops them itself.
        alSourcei(_source, AL_LOOPING, _loop && !streamed ? AL_TRUE : AL_FALSE);
        const unsigned buffer = clip && !streamed ? clip->BufferId() : 0;
        alSourcei(_source, AL_BUFFER, static_cast<ALint>(buffer));
        AudioBackend::CheckAl("setting a voice's clip");
        if (streamed) {
            _stream = std::make_unique<ClipStream>(_backend, _source, clip);
            _stream->SetLoop(_loop);
        }
    }
    // Only now may the old clip go: its buffer cannot be deleted while the source names it.
    _clip = std::move(clip);
}

void AudioVoice::SetVolume(float volume) {
    _params.Volume = std::max(0.0f, volume);
    PushParams();
}

void AudioVoice::SetPitch(float pitch) {
    // The silent clock integrates pitch over time, so close the stretch run at the old pitch.
    SilentRebase();
    _params.Pitch = std::clamp(pitch, MinPitch, MaxPitch);
    PushParams();
}

void AudioVoice::SetLoop(bool loop) {
    // Must run under the old loop flag: 7 s into a looping 3 s clip the base becomes 1, so with
    // looping off the clip ends 2 s later at pitch 1 instead of counting as already over.
    SilentRebase();
    _loop = loop;
    if (_stream) {
        _stream->SetLoop(loop);
    } else if (_source != 0) {
        _backend->MakeCurrent();
        alSourcei(_source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
}

void AudioVoice::SetSpatial(bool spatial) {
    _params.Spatial = spatial;
    PushParams();
}

void AudioVoice::SetPosition(const glm::vec3& position) {
    _params.Position = position;
    PushParams();
}

void AudioVoice::SetDistanceRange(float minDistance, float maxDistance) {
    _params.MinDistance = std::max(0.0f, minDistance);
    _params.MaxDistance = std::max(_params.MinDistance, maxDistance);
    PushParams();
}

void AudioVoice::Play() {
    if (!_clip) {
        return;
    }
    _paused = false;
    if (_stream) {
        _stream->Start();
        return;
    }
    if (_source != 0) {
        _backend->MakeCurrent();
        // Rewind first: alSourcePlay on a paused source would resume instead of restarting.
        alSourceRewind(_source);
        alSourcePlay(_source);
        AudioBackend::CheckAl("playing a voice");
        return;
    }
    // An empty clip never counts as playing, which also keeps fmod from dividing by a zero length.
    _silentPlaying = _clip->Length() > 0.0;
    _silentBase = 0.0;
    _silentMark = _backend->Now();
}

void AudioVoice::Stop() {
    _paused = false;
    _silentPlaying = false;
    _silentBase = 0.0;
    if (_stream) {
        _stream->Stop();
    } else if (_source != 0) {
        _backend->MakeCurrent();
        alSourceStop(_source);
        alSourceRewind(_source);
    }
}

bool AudioVoice::IsPlaying() const {
    if (_stream) {
        return _stream->IsPlaying();
    }
    if (_source != 0) {
        _backend->MakeCurrent();
        ALint state = AL_STOPPED;
        alGetSourcei(_source, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING;
    }
    if (!_silentPlaying || _paused || !_clip) {
        return false;
    }
    // Clip time is the base plus the clock time since the mark, scaled by pitch: base 0, 2 s
    // elapsed and pitch 1.5 give 3, still playing in a 4 s clip but over in a 2.5 s one.
    const double run = _silentBase + (_backend->Now() - _silentMark) * _params.Pitch;
    return _loop || run < _clip->Length();
}

double AudioVoice::PlaybackPosition() const {
    if (_stream) {
        return _stream->Position();
    }
    if (_source != 0) {
        _backend->MakeCurrent();
        ALfloat seconds = 0.0f;
        alGetSourcef(_source, AL_SEC_OFFSET, &seconds);
        return seconds;
    }
    return SilentPosition(_backend->Now());
}

double AudioVoice::SilentPosition(double now) const {
    if (!_silentPlaying || !_clip) {
        return 0.0;
    }
    const double length = _clip->Length();
    // While paused the base alone is the position, because Pause folded the elapsed time into it.
    const double run = _silentBase + (_paused ? 0.0 : (now - _silentMark) * _params.Pitch);
    if (_loop) {
        return std::fmod(run, length);
    }
    return run < length ? run : 0.0;
}

// Folds the time played so far into _silentBase and restarts the mark at now, so a change of
// pitch, loop or pause affects only what follows. Does nothing when OpenAL keeps the time.
void AudioVoice::SilentRebase() {
    if (_source != 0 || !_silentPlaying || _paused || !_clip) {
        return;
    }
    const double now = _backend->Now();
    const double run = _silentBase + (now - _silentMark) * _params.Pitch;
    // A clip that has run out is marked stopped, so that turning looping on afterwards does not
    // bring it back.
    if (!_loop && run >= _clip->Length()) {
        _silentPlaying = false;
        _silentBase = 0.0;
        return;
    }
    _silentBase = _loop ? std::fmod(run, _clip->Length()) : run;
    _silentMark = now;
}

void AudioVoice::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    _backend->PlayOneShot(_owner, std::move(clip), _params, std::max(0.0f, volumeScale));
}

int AudioVoice::ActiveOneShots() const {
    return _backend->ActiveOneShots(_owner);
}

void AudioVoice::Pause() {
    if (_paused) {
        return;
    }
    // Has to come before the flag is set, since SilentRebase returns early on a paused voice and
    // the time played would be lost.
    SilentRebase();
    _paused = true;
    if (_stream) {
        _stream->Pause();
    } else if (_source != 0) {
        _backend->MakeCurrent();
        ALint state = AL_STOPPED;
        alGetSourcei(_source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) {
            alSourcePause(_source);
        }
    }
    _backend->PauseOneShots(_owner);
}

void AudioVoice::Resume() {
    if (!_paused) {
        return;
    }
    _paused = false;
    // Leaves the pause out of the clip time: paused at 10 and resumed at 25, the clock counts on
    // from 25 and the 15 s between add nothing.
    _silentMark = _backend->Now();
    if (_stream) {
        _stream->Resume();
    } else if (_source != 0) {
        _backend->MakeCurrent();
        ALint state = AL_STOPPED;
        alGetSourcei(_source, AL_SOURCE_STATE, &state);
        // Only a paused source is continued; alSourcePlay on one that had already ended would
        // start the clip over.
        if (state == AL_PAUSED) {
            alSourcePlay(_source);
        }
    }
    _backend->ResumeOneShots(_owner);
}

void AudioVoice::StopAll() {
    Stop();
    _backend->StopOneShots(_owner);
}

}  // namespace Engine
