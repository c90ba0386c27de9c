/*
 * Mixes a loopback device by hand into one growing interleaved stereo buffer. Wait extends it, Now
 * reads the time from its length, and Mix and Channel extract sounds from it. SineClip makes test
 * tones independently.
 */
#include "tests/audio/LoopbackSession.h"

#include <cmath>
#include <numbers>

namespace AudioTest {

namespace {

constexpr int Rate = 44100;
constexpr int FrameSamples = Rate / 100;

}  // namespace

LoopbackSession::LoopbackSession() {
    Engine::AudioDeviceSettings settings;
    settings.Loopback = true;
    settings.LoopbackRate = Rate;
    _device = std::make_unique<Engine::AudioDevice>(settings);
}

double LoopbackSession::Now() const {
    // Two floats make one frame, so 88200 floats are one second.
    return static_cast<double>(_stereo.size() / 2) / Rate;
}

double LoopbackSession::Wait(double seconds) {
    // Wait(0.024) rounds 1058.4 to 1058 frames, mixed as 441, 441 and 176; zero or less mixes
    // nothing.
    long long left = std::llround(seconds * Rate);
    while (left > 0) {
        const auto piece = static_cast<int>(std::min<long long>(left, FrameSamples));
        _device->RenderLoopback(piece, _stereo);
        left -= piece;
    }
    return Now();
}

Sound LoopbackSession::Mix() const {
    return FromInterleaved(_stereo, 2, Rate);
}

Sound LoopbackSession::Channel(int channel) const {
    return ChannelOf(_stereo, 2, Rate, channel);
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
            // Accumulating the phase, not deriving it from i, avoids a jump, heard as a click,
            // where the frequency changes.
            phase += 2.0 * std::numbers::pi * freq / rate;
        }
    }
    return Engine::AudioClip::FromSamples(device, "sine", samples, 1, rate);
}

}  // namespace AudioTest
