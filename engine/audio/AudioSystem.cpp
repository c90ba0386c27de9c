/*
 * Owns the audio device of a world and lists the enabled sources and listeners, which add and
 * remove themselves as they are switched on and off. Each OnRender places the ears, then the 3D
 * sources, then services streams, and on a loopback device mixes the samples owed for the frame.
 * Gain changes are pushed to the listed sources at once. Worlds without a system share one silent
 * device.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioBackend.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerSpace.h"
#include "engine/core/Clock.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace Engine {

AudioSystem::AudioSystem(const AudioDeviceSettings& settings)
    : _device(std::make_unique<AudioDevice>(settings)) {}

// Defined here because the header only forward-declares AudioDevice, and the unique_ptr needs the
// full type to delete it.
AudioSystem::~AudioSystem() = default;

bool AudioSystem::IsSilent() const {
    return _device->IsSilent();
}

AudioDevice& AudioSystem::DeviceOf(const World& world) {
    if (AudioSystem* system = world.GetSystem<AudioSystem>()) {
        return system->Device();
    }
    return SilentDevice();
}

AudioDevice& AudioSystem::SilentDevice() {
    // Never destroyed: voices and clips may be released during static destruction, and the
    // backend they share must not go before them.
    static AudioDevice* const device = [] {
        AudioDeviceSettings settings;
        settings.ForceSilent = true;
        // The stepped world's real time, so that what "plays" in a headless run advances with
        // its frames rather than with the wall clock.
        settings.Clock = [] {
            const World* world = World::Current();
            return world != nullptr ? world->GetClock().unscaledTime : 0.0;
        };
        return new AudioDevice(settings);
    }();
    return *device;
}

AudioListener* AudioSystem::ActiveListener() const {
    return _listeners.empty() ? nullptr : _listeners.back();
}

namespace {

// Infinite and NaN gains fall back to 1, unchanged; finite ones are limited, so 1.5 gives 1 and
// -0.2 gives 0.
float ClampedGain(float gain) {
    return std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 1.0f;
}

}  // namespace

void AudioSystem::SetMasterGain(float gain) {
    _masterGain = ClampedGain(gain);
    ApplyGains();
}

void AudioSystem::SetGroupGain(AudioMixGroup group, float gain) {
    const auto index = static_cast<size_t>(group);
    // A value cast from outside the enum must not index past the array; it is ignored here, and
    // GroupGain answers 1 for it.
    if (index >= _groupGains.size()) {
        return;
    }
    _groupGains[index] = ClampedGain(gain);
    ApplyGains();
}

float AudioSystem::GroupGain(AudioMixGroup group) const {
    const auto index = static_cast<size_t>(group);
    return index < _groupGains.size() ? _groupGains[index] : 1.0f;
}

void AudioSystem::ApplyGains() {
    for (AudioSource* source : _sources) {
        source->ApplyVolume();
    }
}

void AudioSystem::AddSource(AudioSource& source) {
    if (std::find(_sources.begin(), _sources.end(), &source) == _sources.end()) {
        _sources.push_back(&source);
    }
}

void AudioSystem::RemoveSource(AudioSource& source) {
    std::erase(_sources, &source);
}

void AudioSystem::AddListener(AudioListener& listener) {
    // Taking out an existing entry first keeps the list free of duplicates and moves the listener
    // to the back, where ActiveListener looks.
    RemoveListener(listener);
    _listeners.push_back(&listener);
    PlaceListener();
}

// The listener enabled before it, if one is left, takes over at the next OnRender. With none left
// the ears stay where they were last placed.
void AudioSystem::RemoveListener(AudioListener& listener) {
    std::erase(_listeners, &listener);
}

void AudioSystem::PlaceListener() {
    if (const AudioListener* listener = ActiveListener()) {
        const Transform& ears = listener->GetTransform();
        _device->SetListenerPose(MixerSpace::FromWorld(ears.Position()),
                                 MixerSpace::FromWorld(ears.Forward()),
                                 MixerSpace::FromWorld(ears.Up()));
    }
}

// Only the samples are handed over; the running totals of seconds and frames stay, so the next mix
// continues without a gap.
std::vector<float> AudioSystem::TakeLoopbackMix() {
    return std::exchange(_loopbackMix, {});
}

void AudioSystem::OnRender() {
    PlaceListener();
    for (AudioSource* source : _sources) {
        source->FollowTransform();
    }
    _device->Backend()->ServiceStreams();
    if (_device->IsLoopback()) {
        // Counted from the total, so rounding never lets the mix drift from the frames' time.
        _loopbackSeconds += Time::UnscaledDeltaTime();
        // At 44100 Hz, frames of 1/64 s are worth 689.0625 samples each. The first seven get 689;
        // at the eighth the total of 5512.5 rounds to 5513, so it gets 690.
        const auto owed = std::llround(_loopbackSeconds * _device->LoopbackRate());
        _device->RenderLoopback(static_cast<int>(owed - _loopbackFrames), _loopbackMix);
        _loopbackFrames = owed;
    }
}

}  // namespace Engine
