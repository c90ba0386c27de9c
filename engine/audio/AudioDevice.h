#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/AudioDeviceSettings.h"

namespace Engine {

class AudioBackend;

/// The sound output. Opens the default (or named) OpenAL device; when none can be opened, as on
/// CI machines and headless servers, it runs silent: one info line goes to the log and clips,
/// voices and one-shots keep working, with IsPlaying and PlaybackPosition advancing on the clock.
/// Open one output device at a time (loopback devices may sit beside it). Clips and voices keep the
/// mixer alive after the device object itself is destroyed, so their destruction order does not
/// matter.
class AudioDevice {
public:
    explicit AudioDevice(const AudioDeviceSettings& settings = {});
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// True when nothing is heard: no device could be opened, or ForceSilent was asked for.
    bool IsSilent() const;
    /// The OpenAL device's name, or "silent".
    const std::string& DeviceName() const;

    /// Places the ears: position in world units, forward and up as directions (need not be
    /// normalised, must not be parallel). 3D voices are panned and attenuated against this pose.
    void SetListenerPose(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up);
    /// Master volume on top of every voice; 1 is unchanged.
    void SetMasterVolume(float volume);

    /// Pauses or resumes the whole output (the app left the screen, or came back).
    void SetPaused(bool paused);
    bool IsPaused() const;

    /// True when opened with AudioDeviceSettings::Loopback (and the mixer is there): nothing is
    /// heard, and time in the mix passes only as RenderLoopback makes it.
    bool IsLoopback() const;
    /// Frames per second of the loopback mix; 0 on other devices.
    int LoopbackRate() const;
    /// Loopback only: mixes the next `frames` frames of everything that plays and appends them
    /// to `mix`, stereo interleaved (left, right). Does nothing on other devices.
    void RenderLoopback(int frames, std::vector<float>& mix);

    /// Internal to engine/audio: the shared mixer state clips and voices hold on to.
    const std::shared_ptr<AudioBackend>& Backend() const { return _backend; }

private:
    std::shared_ptr<AudioBackend> _backend;
};

}  // namespace Engine
