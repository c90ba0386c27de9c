#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/AudioDeviceSettings.h"
#include "engine/audio/AudioMixGroup.h"
#include "engine/core/IFrameSystem.h"

namespace Engine {

class AudioDevice;
class AudioListener;
class AudioClipAsset;
class AudioSource;
class World;

/// The sound backend's place in the frame. The app adds one per world, before it builds scenes:
/// `world.AddSystem<AudioSystem>(settings)`. It owns the AudioDevice (silent, with one info line
/// in the log, where no device opens) and, after the late updates, puts the ears where the
/// enabled AudioListener is and moves every 3D AudioSource to its transform.
///
/// On a loopback device (AudioDeviceSettings::Loopback) each frame, once the ears and sources
/// are placed, mixes as many samples as the frame was long in real time; TakeLoopbackMix hands
/// them over. A test then hears its frames exactly as stepped, whatever the wall clock did.
///
/// A world without one still works: its sources play on a shared silent device whose clock is
/// the stepped world's real time, so IsPlaying and Time behave as if heard.
class AudioSystem final : public IFrameSystem {
public:
    explicit AudioSystem(const AudioDeviceSettings& settings = {});
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    AudioDevice& Device() { return *_device; }
    /// True when nothing is heard (no device, or a silent one was asked for).
    bool IsSilent() const;

    /// The device sources of `world` play on: its AudioSystem's, else the shared silent one.
    /// Clips for that world's sources are decoded on this device.
    static AudioDevice& DeviceOf(const World& world);
    /// The shared silent device (see the class comment). Opened on first use.
    static AudioDevice& SilentDevice();

    /// Gains from 0 to 1 (clamped) on every source of this world: one for all, one per group.
    /// A change is heard at once, by playing sounds too.
    void SetMasterGain(float gain);
    void SetGroupGain(AudioMixGroup group, float gain);
    float MasterGain() const { return _masterGain; }
    float GroupGain(AudioMixGroup group) const;
    /// What a source of `group` is heard through: the master gain times the group's.
    float GainOf(AudioMixGroup group) const { return _masterGain * GroupGain(group); }

    /// The listener whose pose the ears take: the one enabled last among those still enabled.
    AudioListener* ActiveListener() const;
    /// Sources enabled in this world right now.
    size_t ActiveSourceCount() const { return _sources.size(); }
    /// Sources enabled in this world right now, in the order they were enabled.
    const std::vector<AudioSource*>& ActiveSources() const { return _sources; }

    /// Called each time a source of this world starts a sound (Play, PlayOneShot, or playing on
    /// awake), with the clip it starts; one handler at a time, an empty one clears it. The
    /// sounds' captions listen here.
    using PlayedHandler = std::function<void(const AudioSource&, const AudioClipAsset&)>;
    void SetPlayedHandler(PlayedHandler handler) { _playedHandler = std::move(handler); }

    /// Loopback only: the mix of the frames stepped since the last call, stereo interleaved at
    /// Device().LoopbackRate(). A frame's samples are made after its updates, so what happened
    /// in or before a frame is heard from that frame's start: a call made between frames, t real
    /// seconds of frames in, sounds from t seconds into the mix.
    std::vector<float> TakeLoopbackMix();

    void OnRender() override;

private:
    friend class AudioSource;
    friend class AudioListener;

    void AddSource(AudioSource& source);
    void RemoveSource(AudioSource& source);
    void AddListener(AudioListener& listener);
    void RemoveListener(AudioListener& listener);
    /// Places the ears at the active listener now, so a 3D sound started this frame is panned
    /// right from its first mix.
    void PlaceListener();
    void ApplyGains();
    void NotifyPlayed(const AudioSource& source, const AudioClipAsset& clip) const {
        if (_playedHandler) {
            _playedHandler(source, clip);
        }
    }

    std::unique_ptr<AudioDevice> _device;
    std::vector<AudioSource*> _sources;
    std::vector<AudioListener*> _listeners;  // in the order they were enabled
    PlayedHandler _playedHandler;
    float _masterGain = 1.0f;
    std::array<float, AudioMixGroupCount> _groupGains{1.0f, 1.0f, 1.0f};
    // Loopback: real seconds stepped, and frames of mix made for them so far.
    double _loopbackSeconds = 0.0;
    long long _loopbackFrames = 0;
    std::vector<float> _loopbackMix;
};

}  // namespace Engine
