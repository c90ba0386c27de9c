#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/AudioDeviceSettings.h"

namespace Engine {

class AudioClip;
class ClipStream;

/// Internal to engine/audio: the opened OpenAL device and context (or nothing, when silent) and
/// the pool of one-shot sources. Clips and voices hold it by shared_ptr, so the context lives
/// until the last of them is gone, whatever order the game destroys them in.
/// AL names are plain unsigned ints here so this header needs no AL include.
class AudioBackend {
public:
    /// What a voice passes down to the one-shots it started, whenever it changes.
    struct VoiceParams {
        float Volume = 1.0f;
        float Pitch = 1.0f;
        bool Spatial = false;
        glm::vec3 Position{0.0f};
        float MinDistance = 1.0f;
        float MaxDistance = 50.0f;
    };

    /// Opens the device; falls back to silent (one info line in the log) when it cannot.
    explicit AudioBackend(const AudioDeviceSettings& settings);
    ~AudioBackend();
    AudioBackend(const AudioBackend&) = delete;
    AudioBackend& operator=(const AudioBackend&) = delete;

    bool IsSilent() const { return _context == nullptr; }
    /// True when the mixer makes sound only through RenderLoopback.
    bool IsLoopback() const { return _loopbackRate > 0 && !IsSilent(); }
    /// Frames per second of RenderLoopback's mix; 0 unless IsLoopback.
    int LoopbackRate() const { return IsLoopback() ? _loopbackRate : 0; }
    /// Loopback only: mixes the next interleaved.size() / 2 stereo frames of what plays.
    void RenderLoopback(std::span<float> interleaved);
    const std::string& DeviceName() const { return _deviceName; }
    /// Stops (or restarts) the whole output where it is, every voice with it: the app went to
    /// the background. A loopback device mixes silence while paused.
    void SetPaused(bool paused);
    bool IsPaused() const { return _paused; }
    /// Seconds on the device's clock (see AudioDeviceSettings::Clock).
    double Now() const { return _clock(); }
    /// Makes this context current; every AL call below is preceded by it.
    void MakeCurrent() const;

    /// A fresh id for a voice, so the pool knows whose one-shots are whose.
    std::uint64_t NewOwnerId() { return ++_lastOwnerId; }

    /// Applies a voice's parameters to one AL source (used for voices and their one-shots).
    static void ApplyParams(unsigned source, const VoiceParams& params, float volumeScale);

    void PlayOneShot(std::uint64_t owner, std::shared_ptr<const AudioClip> clip,
                     const VoiceParams& params, float volumeScale);
    void UpdateOneShots(std::uint64_t owner, const VoiceParams& params);
    void PauseOneShots(std::uint64_t owner);
    void ResumeOneShots(std::uint64_t owner);
    void StopOneShots(std::uint64_t owner);
    /// One-shots of this owner still sounding (or paused).
    int ActiveOneShots(std::uint64_t owner) const;

    /// Streams register while they exist, so that ServiceStreams reaches each of them.
    void AddStream(ClipStream* stream);
    void RemoveStream(ClipStream* stream);
    /// Refills every stream's finished buffers. Called each frame (AudioSystem) and between the
    /// pieces of a loopback mix, which is never longer than a stream holds queued.
    void ServiceStreams();

    /// Logs and clears a pending AL error; returns false when there was one.
    static bool CheckAl(const char* what);

private:
    struct OneShotSlot {
        unsigned Source = 0;
        std::uint64_t Owner = 0;
        std::uint64_t StartOrder = 0;
        float VolumeScale = 1.0f;
        std::shared_ptr<const AudioClip> Clip;
    };

    void OpenOutput(const AudioDeviceSettings& settings);
    void OpenLoopback(const AudioDeviceSettings& settings);
    /// Takes an opened device on with a context of these attributes (0-terminated), or closes
    /// it again and stays silent when it refuses one.
    void Adopt(void* device, const int* attributes);
    bool IsSlotBusy(const OneShotSlot& slot) const;
    void ReleaseSlot(OneShotSlot& slot);

    void* _device = nullptr;   // ALCdevice*
    void* _context = nullptr;  // ALCcontext*
    std::string _deviceName;
    int _loopbackRate = 0;
    std::function<double()> _clock;
    std::vector<OneShotSlot> _slots;
    std::vector<ClipStream*> _streams;
    std::uint64_t _lastOwnerId = 0;
    std::uint64_t _startCounter = 0;
    bool _paused = false;
};

}  // namespace Engine
