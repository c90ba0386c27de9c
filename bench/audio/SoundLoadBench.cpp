// Loading the shipped sounds (short ones decoded whole, long ones only opened for streaming) and
// keeping a streamed one playing, against the same clip held whole in one mixer buffer.
// OpenAL Soft's null driver keeps the benchmark off the machine's sound server.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <sndfile.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioVoice.h"

namespace {

using Engine::AudioClip;

std::vector<std::string> ShippedSounds() {
    std::vector<std::string> files;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(GRIMHALDE_ASSETS_DIR) + "/audio")) {
        files.push_back(entry.path().string());
    }
    return files;
}

std::unique_ptr<Engine::AudioDevice> OpenDevice(bool mixer) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    Engine::AudioDeviceSettings settings;
    settings.ForceSilent = !mixer;
    settings.Loopback = mixer;
    return std::make_unique<Engine::AudioDevice>(settings);
}

// Every shipped sound, loaded once per iteration; arg 0 a silent device (headless), 1 a mixer.
void BM_LoadEveryShippedSound(benchmark::State& state) {
    const auto device = OpenDevice(state.range(0) == 1);
    const std::vector<std::string> files = ShippedSounds();
    for (auto _ : state) {
        for (const std::string& file : files) {
            auto clip = AudioClip::Load(*device, file);
            benchmark::DoNotOptimize(clip);
        }
    }
    state.counters["sounds"] = static_cast<double>(files.size());
}
BENCHMARK(BM_LoadEveryShippedSound)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The file's samples in one buffer, as a clip of up to five seconds is held.
std::shared_ptr<const AudioClip> HeldWhole(Engine::AudioDevice& device, const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) {
        return nullptr;
    }
    std::vector<float> samples(static_cast<size_t>(info.frames * info.channels));
    sf_readf_float(file, samples.data(), info.frames);
    sf_close(file);
    return AudioClip::FromSamples(device, "whole", samples, info.channels, info.samplerate);
}

// One second of the radio's record mixed, streamed (arg 1: decoding as it goes) or held whole
// (arg 0, the same samples in one buffer).
void BM_MixOneSecondOfTheRecord(benchmark::State& state) {
    const auto device = OpenDevice(true);
    const std::string record = std::string(GRIMHALDE_ASSETS_DIR) + "/audio/radio_music_loop.ogg";
    std::shared_ptr<const AudioClip> clip;
    if (state.range(0) == 1) {
        auto loaded = AudioClip::Load(*device, record);
        clip = loaded.Ok() ? loaded.Value() : nullptr;
    } else {
        clip = HeldWhole(*device, record);
    }
    if (!clip || !device->IsLoopback()) {
        state.SkipWithError("no mixer or no record");
        return;
    }
    Engine::AudioVoice voice(*device);
    voice.SetLoop(true);
    voice.SetClip(clip);
    voice.Play();
    std::vector<float> mix;
    for (auto _ : state) {
        mix.clear();
        device->RenderLoopback(device->LoopbackRate(), mix);
        benchmark::DoNotOptimize(mix.data());
    }
}
BENCHMARK(BM_MixOneSecondOfTheRecord)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
