#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "tests/audio/SignalAnalysis.h"

namespace AudioTest {

/// A loopback device (AudioDeviceSettings::Loopback) and everything it mixed: time in the mix
/// passes only through Wait, so a call made after Wait(t) is heard from exactly t seconds in.
class LoopbackSession {
public:
    LoopbackSession();
    Engine::AudioDevice& Device() { return *_device; }
    /// True when the loopback mixer opened (not the silent fallback).
    bool Opened() const { return _device->IsLoopback(); }
    /// Seconds mixed so far.
    double Now() const;
    /// Mixes `seconds` more, in pieces of a 100 fps frame as a game would; returns Now().
    double Wait(double seconds);
    /// What was mixed, channels averaged.
    Sound Mix() const;
    /// One channel of it (0 left, 1 right).
    Sound Channel(int channel) const;

private:
    std::unique_ptr<Engine::AudioDevice> _device;
    std::vector<float> _stereo;
};

/// A mono sine clip; each segment is {seconds, frequency}, the phase running on across them.
std::shared_ptr<const Engine::AudioClip> SineClip(
    Engine::AudioDevice& device, const std::vector<std::pair<double, double>>& segments,
    float amplitude);

}  // namespace AudioTest
