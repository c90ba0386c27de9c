#pragma once

#include <memory>

#include "engine/audio/AudioMixGroup.h"
#include "engine/core/Component.h"

namespace Engine {

class AudioClipAsset;
class AudioSystem;
class AudioVoice;

/// A sound emitter on a scene object: plays its own clip and mixes one-shots on top of it.
///
/// - 2D (`_spatialBlend` below 0.5) sounds straight in the ears; 3D (0.5 and up; in-between
///   blends are taken as the nearer of the two) sits at the object's position, which it follows
///   every frame, full loud inside `_minDistance` and fading with the inverse of the distance
///   out to `_maxDistance`, no quieter beyond it. Only mono clips are placed in 3D.
/// - Volume 0 keeps a playing clip running silently; raising it again is heard from wherever the
///   clip has got to.
/// - Disabling the component, deactivating its object or destroying it stops the clip and every
///   one-shot. Play and PlayOneShot do nothing while the source is not active and enabled.
/// - With `_playOnAwake` the clip starts each time the source becomes active and enabled.
/// - `_mixGroup` (Effects by default) names the AudioSystem gain it is heard through, on top of
///   its own volume and the master gain.
/// All calls on the game thread; settings may be made before the source awakes.
class AudioSource : public Component {
    ENGINE_OBJECT(AudioSource, Component)
public:
    static void Reflect(TypeBuilder<AudioSource>& type);

    AudioSource();
    ~AudioSource() override;

    const std::shared_ptr<AudioClipAsset>& Clip() const { return _clip; }
    /// Changing the clip stops what the source plays (its one-shots go on); setting the clip
    /// it already has changes nothing. Null clears it.
    void SetClip(std::shared_ptr<AudioClipAsset> clip);

    /// Linear gain from 0 to 1 (values outside are clamped); applies to running one-shots too.
    float Volume() const { return _volume; }
    void SetVolume(float volume);
    AudioMixGroup MixGroup() const { return _mixGroup; }
    void SetMixGroup(AudioMixGroup group);
    /// Speed and pitch factor, 1 unchanged; the mixer holds it within [0.01, 16]. Applies to
    /// running one-shots too.
    float Pitch() const { return _pitch; }
    void SetPitch(float pitch);
    bool Loop() const { return _loop; }
    void SetLoop(bool loop);
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool playOnAwake) { _playOnAwake = playOnAwake; }
    /// 0 is 2D, 1 is 3D.
    float SpatialBlend() const { return _spatialBlend; }
    void SetSpatialBlend(float blend);
    /// World units; the maximum is raised to the minimum when below it.
    float MinDistance() const { return _minDistance; }
    float MaxDistance() const { return _maxDistance; }
    void SetMinDistance(float distance);
    void SetMaxDistance(float distance);

    /// Plays the clip from its start, restarting it if it plays. Does nothing without a clip or
    /// while the source is not active and enabled.
    void Play();
    /// Stops the clip (rewinding it) and every one-shot of this source: a stopped source is
    /// silent. Changing the clip, by contrast, lets running one-shots finish.
    void Stop();
    /// True while the clip plays, also at volume 0; false once stopped or ended.
    bool IsPlaying() const;
    /// Seconds into the clip (clip time, so at pitch 0.8 it advances 0.8 s per second); 0 when
    /// stopped.
    double Time() const;

    /// Mixes `clip` once on top of whatever plays, at this source's current volume times
    /// `volumeScale`, its pitch and its place. Does nothing while the source is not active and
    /// enabled; a null clip is logged as a warning.
    void PlayOneShot(const std::shared_ptr<AudioClipAsset>& clip, float volumeScale = 1.0f);

    /// Internal to engine/audio: moves a 3D voice to the object's position.
    void FollowTransform();
    /// Internal to engine/audio: hands the voice its volume after a change of the gains.
    void ApplyVolume();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void CreateVoice();
    void ApplySettings();
    bool IsSpatial() const { return _spatialBlend >= 0.5f; }

    std::shared_ptr<AudioClipAsset> _clip;
    float _volume = 1.0f;
    AudioMixGroup _mixGroup = AudioMixGroup::Effects;
    float _pitch = 1.0f;
    bool _loop = false;
    bool _playOnAwake = false;
    float _spatialBlend = 0.0f;
    float _minDistance = 1.0f;
    float _maxDistance = 50.0f;

    std::unique_ptr<AudioVoice> _voice;
    AudioSystem* _system = nullptr;  // null in a world without one
};

}  // namespace Engine
