#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/audio/AudioClipAsset.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "tests/audio/SignalAnalysis.h"

namespace AudioTest {

/// A World built in code whose AudioSystem mixes into the wave writer (see WaveCapture), with
/// one open scene. Its frames are stepped in real time so the recording lines up with them.
/// Keep every clip asset in an inner scope, so nothing holds the mixer when Finish closes it.
class WorldWaveSession {
public:
    WorldWaveSession();
    ~WorldWaveSession();

    Engine::World& World() { return *_world; }
    Engine::AudioSystem& Audio() { return *_audio; }
    /// True when the wave writer really opened (not the silent fallback).
    bool Opened() const { return _audio != nullptr && !_audio->IsSilent(); }
    /// Seconds since the device opened, close to the time in the recording.
    double Now() const;
    /// Steps the world at about 100 frames a second for `seconds` of wall time; returns Now().
    double Run(double seconds);
    /// A mono sine clip asset on this session's device; segments as for SineClip.
    std::shared_ptr<Engine::AudioClipAsset> Sine(
        const std::vector<std::pair<double, double>>& segments, float amplitude);
    /// Destroys the world (and with it the device) and returns what was mixed, channels
    /// averaged; empty when something still held the mixer. WaveCapture::Read and ReadChannel
    /// on WaveCapture::Configure() may read the file again afterwards.
    Sound Finish();

private:
    std::unique_ptr<Engine::World> _world;
    Engine::AudioSystem* _audio = nullptr;
    double _start = 0.0;
};

}  // namespace AudioTest
