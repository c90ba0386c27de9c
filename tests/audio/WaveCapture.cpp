#include "tests/audio/WaveCapture.h"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <thread>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"

namespace AudioTest {

namespace {

double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::string MakeConfig() {
    // Per process, because ctest runs each test case as its own process, maybe in parallel.
    const auto dir =
        std::filesystem::temp_directory_path() / ("grimhalde_audio_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string wave = (dir / "mix.wav").string();
    const std::string conf = (dir / "alsoft.conf").string();
    std::ofstream out(conf);
    // Float output so nothing is lost to rounding; no limiter or dither to bend the levels.
    out << "[general]\n"
           "drivers = wave\n"
           "frequency = 44100\n"
           "channels = stereo\n"
           "sample-type = float32\n"
           "hrtf = false\n"
           "output-limiter = false\n"
           "dither = false\n"
           "[wave]\n"
           "file = "
        << wave << "\n";
    out.close();
    // Each run would otherwise leave its recordings behind in the temp directory.
    static std::filesystem::path cleanup;
    cleanup = dir;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(cleanup, ignored);
    });
    ::setenv("ALSOFT_CONF", conf.c_str(), 1);
    ::setenv("ALSOFT_DRIVERS", "wave", 1);
    return wave;
}

}  // namespace

const std::string& WaveCapture::Configure() {
    static const std::string path = MakeConfig();
    return path;
}

Sound WaveCapture::Read() {
    return ReadSound(Configure());
}

WaveSession::WaveSession() {
    WaveCapture::Configure();
    _device = std::make_unique<Engine::AudioDevice>();
    _start = SteadySeconds();
}

double WaveSession::Now() const {
    return SteadySeconds() - _start;
}

double WaveSession::Wait(double seconds) const {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    return Now();
}

Sound WaveSession::Finish() {
    const std::weak_ptr<Engine::AudioBackend> backend = _device->Backend();
    _device.reset();
    if (!backend.expired()) {
        return {};  // a clip or voice outlived the session; the file is still open
    }
    return WaveCapture::Read();
}

std::shared_ptr<const Engine::AudioClip> SineClip(
    Engine::AudioDevice& device, const std::vector<std::pair<double, double>>& segments,
    float amplitude) {
    constexpr int rate = 44100;
    std::vector<float> samples;
    double phase = 0.0;
    for (const auto& [seconds, freq] : segments) {
        const int frames = static_cast<int>(std::lround(seconds * rate));
        for (int i = 0; i < frames; ++i) {
            samples.push_back(amplitude * static_cast<float>(std::sin(phase)));
            phase += 2.0 * std::numbers::pi * freq / rate;
        }
    }
    return Engine::AudioClip::FromSamples(device, "sine", samples, 1, rate);
}

}  // namespace AudioTest
