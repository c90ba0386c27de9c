/*
 * Runs a world against the wave-file writer in real time, then hands back what was mixed. The
 * constructor sets up the capture before the world gets its audio system. Run steps frames by
 * measured wall time, and Finish destroys the world before it reads the file.
 */
#include "tests/audio/WorldWaveSession.h"

#include <chrono>
#include <thread>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioDevice.h"
#include "tests/audio/WaveCapture.h"

namespace AudioTest {

namespace {

double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

WorldWaveSession::WorldWaveSession() {
    WaveCapture::Configure();
    _world = std::make_unique<Engine::World>();
    _audio = &_world->AddSystem<Engine::AudioSystem>();
    _world->CreateScene("Audio");
    _start = SteadySeconds();
}

WorldWaveSession::~WorldWaveSession() = default;

double WorldWaveSession::Now() const {
    return SteadySeconds() - _start;
}

double WorldWaveSession::Run(double seconds) {
    const double end = Now() + seconds;
    double last = Now();
    while (Now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const double now = Now();
        // The step is the time that really passed, so a late wake-up gives a longer frame.
        _world->Step(static_cast<float>(now - last));
        last = now;
    }
    return Now();
}

std::shared_ptr<Engine::AudioClipAsset> WorldWaveSession::Sine(
    const std::vector<std::pair<double, double>>& segments, float amplitude) {
    return Engine::AudioClipAsset::FromClip(SineClip(_audio->Device(), segments, amplitude));
}

Sound WorldWaveSession::Finish() {
    // Held weakly, so it can show whether anything still owns the backend without keeping it alive
    // itself.
    const std::weak_ptr<Engine::AudioBackend> backend = _audio->Device().Backend();
    _audio = nullptr;
    _world.reset();
    if (!backend.expired()) {
        return {};  // a clip outlived the session; the file is still open
    }
    return WaveCapture::Read();
}

}  // namespace AudioTest
