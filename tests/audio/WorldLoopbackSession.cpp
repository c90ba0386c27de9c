/*
 * Drives a world whose audio system mixes into memory and gathers the result for measuring. The
 * constructor opens the loopback device and a scene, Run steps fixed frames, and Mix or Channel
 * collects the new samples and folds the whole recording.
 */
#include "tests/audio/WorldLoopbackSession.h"

#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "tests/audio/LoopbackSession.h"

namespace AudioTest {

WorldLoopbackSession::WorldLoopbackSession() {
    _world = std::make_unique<Engine::World>();
    Engine::AudioDeviceSettings settings;
    settings.Loopback = true;
    _audio = &_world->AddSystem<Engine::AudioSystem>(settings);
    _world->CreateScene("Audio");
}

WorldLoopbackSession::~WorldLoopbackSession() = default;

bool WorldLoopbackSession::Opened() const {
    return _audio->Device().IsLoopback();
}

double WorldLoopbackSession::Run(double seconds) {
    // Rounds to whole frames, as Frame is a float and cannot hold 0.01 exactly: 0.25 s gives 25
    // frames.
    const auto until = _frames + std::llround(seconds / Frame);
    while (_frames < until) {
        _world->Step(Frame);
        ++_frames;
    }
    return Now();
}

std::shared_ptr<Engine::AudioClipAsset> WorldLoopbackSession::Sine(
    const std::vector<std::pair<double, double>>& segments, float amplitude) {
    return Engine::AudioClipAsset::FromClip(SineClip(_audio->Device(), segments, amplitude));
}

// Appends to what was taken earlier, so Mix and Channel can be called repeatedly and in either
// order.
void WorldLoopbackSession::Collect() {
    const std::vector<float> mixed = _audio->TakeLoopbackMix();
    _stereo.insert(_stereo.end(), mixed.begin(), mixed.end());
}

Sound WorldLoopbackSession::Mix() {
    Collect();
    return FromInterleaved(_stereo, 2, _audio->Device().LoopbackRate());
}

Sound WorldLoopbackSession::Channel(int channel) {
    Collect();
    return ChannelOf(_stereo, 2, _audio->Device().LoopbackRate(), channel);
}

}  // namespace AudioTest
