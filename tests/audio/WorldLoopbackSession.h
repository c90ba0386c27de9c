#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/audio/AudioClipAsset.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "tests/audio/SignalAnalysis.h"

namespace AudioTest {

/// A World built in code whose AudioSystem mixes on a loopback device, with one open scene.
/// Run steps frames of 0.01 s and each frame adds its own 441 samples to the mix, so a call
/// made after Run up to t is heard from t seconds into the mix (see AudioSystem::TakeLoopbackMix).
class WorldLoopbackSession {
public:
    static constexpr float Frame = 0.01f;

    WorldLoopbackSession();
    ~WorldLoopbackSession();

    Engine::World& World() { return *_world; }
    Engine::AudioSystem& Audio() { return *_audio; }
    /// True when the loopback mixer opened (not the silent fallback).
    bool Opened() const;
    /// Seconds of frames stepped so far, which is also the length of the mix.
    double Now() const { return static_cast<double>(_frames) * Frame; }
    /// Steps frames until Now() has reached `Now() + seconds`; returns Now().
    double Run(double seconds);
    /// A mono sine clip asset on this session's device; segments as for SineClip.
    std::shared_ptr<Engine::AudioClipAsset> Sine(
        const std::vector<std::pair<double, double>>& segments, float amplitude);
    /// What was mixed so far, channels averaged.
    Sound Mix();
    /// One channel of it (0 left, 1 right).
    Sound Channel(int channel);

private:
    void Collect();

    std::unique_ptr<Engine::World> _world;
    Engine::AudioSystem* _audio = nullptr;
    std::int64_t _frames = 0;
    std::vector<float> _stereo;
};

}  // namespace AudioTest
