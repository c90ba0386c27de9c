#pragma once

#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

#include "engine/audio/AudioBackend.h"

namespace Engine {

class AudioClip;
class AudioDevice;
class ClipStream;

/// One sound emitter: plays its own clip and mixes one-shots on top of it. 2D voices sound
/// straight in the listener's ears; 3D voices sit at Position and fade with distance, fully
/// loud inside MinDistance and no quieter past MaxDistance. Only mono clips are placed in 3D.
/// Not thread-safe; call from the game thread. On a silent device every query still answers as
/// if the clip were heard, timed by the device clock.
class AudioVoice {
public:
    explicit AudioVoice(AudioDevice& device);
    ~AudioVoice();
    AudioVoice(const AudioVoice&) = delete;
    AudioVoice& operator=(const AudioVoice&) = delete;

    /// Changes the clip; what was playing stops (one-shots carry on). Null clears it.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    const std::shared_ptr<const AudioClip>& Clip() const { return _clip; }

    /// Linear gain, 0 and up. At 0 a playing clip keeps running silently and is heard again
    /// from wherever it has got to. Applies to this voice's one-shots too, also to running ones.
    void SetVolume(float volume);
    float Volume() const { return _params.Volume; }
    /// Playback speed and pitch factor, clamped to [0.01, 16]; also applies to running one-shots.
    void SetPitch(float pitch);
    float Pitch() const { return _params.Pitch; }
    void SetLoop(bool loop);
    bool Loop() const { return _loop; }

    /// 3D (true) or 2D (false, the default).
    void SetSpatial(bool spatial);
    bool IsSpatial() const { return _params.Spatial; }
    /// World position, used when spatial.
    void SetPosition(const glm::vec3& position);
    const glm::vec3& Position() const { return _params.Position; }
    /// Distance attenuation range in world units; max is raised to min when below it.
    void SetDistanceRange(float minDistance, float maxDistance);
    float MinDistance() const { return _params.MinDistance; }
    float MaxDistance() const { return _params.MaxDistance; }

    /// Plays the clip from its start (restarting it if it plays). No-op without a clip.
    void Play();
    /// Stops the clip and rewinds it; one-shots carry on.
    void Stop();
    /// True while the clip plays (also at volume 0); false when stopped, ended or paused.
    bool IsPlaying() const;
    /// Seconds into the clip (at pitch 1 units, i.e. clip time); 0 when stopped or ended.
    double PlaybackPosition() const;

    /// Mixes clip once on top of this voice, at the voice's volume times volumeScale and its
    /// pitch and place. Uses a shared pool; when the pool is full the oldest one-shot is cut.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
    /// One-shots of this voice still sounding; always 0 on a silent device.
    int ActiveOneShots() const;

    /// Holds the clip and the one-shots where they are, e.g. when the owner is deactivated.
    void Pause();
    /// Continues what Pause held.
    void Resume();
    bool IsPaused() const { return _paused; }
    /// Stops the clip and every one-shot of this voice.
    void StopAll();

private:
    double SilentPosition(double now) const;
    void SilentRebase();
    void PushParams();

    std::shared_ptr<AudioBackend> _backend;
    std::uint64_t _owner = 0;
    unsigned _source = 0;
    std::shared_ptr<const AudioClip> _clip;
    std::unique_ptr<ClipStream> _stream;  // the clip's, when it is streamed
    AudioBackend::VoiceParams _params;
    bool _loop = false;
    bool _paused = false;
    // Silent device: the clip time reached at _silentMark, and whether it is "playing".
    bool _silentPlaying = false;
    double _silentBase = 0.0;
    double _silentMark = 0.0;
};

}  // namespace Engine
