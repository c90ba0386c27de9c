/*
 * Forwards its calls to the AudioBackend created in the constructor, which clips and voices share
 * through Backend(). The calls that set OpenAL listener state leave early on a silent backend;
 * otherwise they make the backend current, set the value and check for an AL error. RenderLoopback
 * grows the caller's buffer and lets the backend fill the new part.
 */
#include "engine/audio/AudioDevice.h"

#include <AL/al.h>

#include <algorithm>

#include "engine/audio/AudioBackend.h"

namespace Engine {

AudioDevice::AudioDevice(const AudioDeviceSettings& settings)
    : _backend(std::make_shared<AudioBackend>(settings)) {}

AudioDevice::~AudioDevice() = default;

bool AudioDevice::IsSilent() const {
    return _backend->IsSilent();
}

void AudioDevice::SetPaused(bool paused) {
    _backend->SetPaused(paused);
}

bool AudioDevice::IsPaused() const {
    return _backend->IsPaused();
}

const std::string& AudioDevice::DeviceName() const {
    return _backend->DeviceName();
}

void AudioDevice::SetListenerPose(const glm::vec3& position, const glm::vec3& forward,
                                  const glm::vec3& up) {
    if (_backend->IsSilent()) {
        return;
    }
    _backend->MakeCurrent();
    // OpenAL reads the orientation as one array of six floats, forward first and up after it.
    const ALfloat orientation[6] = {forward.x, forward.y, forward.z, up.x, up.y, up.z};
    alListener3f(AL_POSITION, position.x, position.y, position.z);
    alListenerfv(AL_ORIENTATION, orientation);
    AudioBackend::CheckAl("placing the listener");
}

void AudioDevice::SetMasterVolume(float volume) {
    if (_backend->IsSilent()) {
        return;
    }
    _backend->MakeCurrent();
    alListenerf(AL_GAIN, std::max(0.0f, volume));
    AudioBackend::CheckAl("setting the master volume");
}

bool AudioDevice::IsLoopback() const {
    return _backend->IsLoopback();
}

int AudioDevice::LoopbackRate() const {
    return _backend->LoopbackRate();
}

void AudioDevice::RenderLoopback(int frames, std::vector<float>& mix) {
    if (!_backend->IsLoopback() || frames <= 0) {
        return;
    }
    const size_t start = mix.size();
    // Two floats per frame: with 100 floats already in the mix and 10 frames asked for, it grows
    // to 120 and the backend fills 100 to 119.
    mix.resize(start + 2 * static_cast<size_t>(frames));
    _backend->RenderLoopback(std::span<float>(mix).subspan(start));
}

}  // namespace Engine
