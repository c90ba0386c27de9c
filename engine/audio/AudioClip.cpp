#include "engine/audio/AudioClip.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/SoundFileStream.h"

namespace Engine {

namespace {

// Half an hour of stereo at 48 kHz; anything longer is a broken header, not a game sound.
constexpr long long MaxFrames = 48000LL * 60 * 30;
/// A silent device keeps no samples; its files are decoded this many frames at a time.
constexpr sf_count_t SilentPieceFrames = 4096;

short ToPcm16(float sample) {
    const float clamped = std::clamp(sample, -1.0f, 1.0f);
    return static_cast<short>(std::lround(clamped * 32767.0f));
}

}  // namespace

AudioClip::AudioClip(std::shared_ptr<AudioBackend> backend, std::string name, int channels,
                     int sampleRate, long long frames)
    : _backend(std::move(backend)),
      _name(std::move(name)),
      _channels(channels),
      _sampleRate(sampleRate),
      _frames(frames),
      _length(static_cast<double>(frames) / sampleRate) {}

AudioClip::~AudioClip() {
    if (_buffer != 0) {
        _backend->MakeCurrent();
        ALuint buffer = _buffer;
        alDeleteBuffers(1, &buffer);
        AudioBackend::CheckAl("deleting a clip");
    }
}

std::shared_ptr<const AudioClip> AudioClip::Create(AudioDevice& device, std::string name,
                                                   std::span<const short> interleaved, int channels,
                                                   int sampleRate) {
    const long long frames = static_cast<long long>(interleaved.size()) / channels;
    std::shared_ptr<AudioClip> clip(
        new AudioClip(device.Backend(), std::move(name), channels, sampleRate, frames));
    AudioBackend& backend = *clip->_backend;
    if (backend.IsSilent()) {
        return clip;
    }
    backend.MakeCurrent();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, interleaved.data(),
                 static_cast<ALsizei>(interleaved.size_bytes()), sampleRate);
    if (!AudioBackend::CheckAl("uploading a clip")) {
        alDeleteBuffers(1, &buffer);
        return nullptr;
    }
    clip->_buffer = buffer;
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::FromSamples(AudioDevice& device, std::string name,
                                                        std::span<const float> interleaved,
                                                        int channels, int sampleRate) {
    if ((channels != 1 && channels != 2) || sampleRate <= 0 ||
        interleaved.size() % static_cast<size_t>(channels) != 0) {
        spdlog::error("Audio: clip '{}' has {} channels at {} Hz with {} samples; cannot build it",
                      name, channels, sampleRate, interleaved.size());
        return nullptr;
    }
    std::vector<short> pcm(interleaved.size());
    std::transform(interleaved.begin(), interleaved.end(), pcm.begin(), ToPcm16);
    return Create(device, std::move(name), pcm, channels, sampleRate);
}

Result<std::shared_ptr<const AudioClip>> AudioClip::Load(AudioDevice& device,
                                                         const std::string& path) {
    Result<AssetStream> file = AssetStream::OpenFile(path);
    if (!file.Ok()) {
        return Failure{fmt::format("Cannot read sound file: {}. Check that it exists and is a WAV "
                                   "or OGG file.",
                                   file.Error())};
    }
    return Read(device, file.Value());
}

Result<std::shared_ptr<const AudioClip>> AudioClip::Read(AudioDevice& device, AssetStream& stream) {
    const std::string& path = stream.Name();
    SF_INFO info{};
    SNDFILE* file = OpenSoundFile(stream, info);
    if (file == nullptr) {
        return Failure{
            fmt::format("Cannot read sound file '{}': {}. Check that it exists and "
                        "is a WAV or OGG file.",
                        path, sf_strerror(nullptr))};
    }
    if (info.channels != 1 && info.channels != 2) {
        sf_close(file);
        return Failure{
            fmt::format("Sound file '{}' has {} channels; save it as mono (for 3D "
                        "sounds) or stereo.",
                        path, info.channels)};
    }
    if (info.frames <= 0 || info.frames > MaxFrames || info.samplerate <= 0) {
        sf_close(file);
        return Failure{fmt::format("Sound file '{}' holds no usable audio ({} frames at {} Hz).",
                                   path, static_cast<long long>(info.frames), info.samplerate)};
    }
    std::string name =
        std::filesystem::path(stream.AssetPath().empty() ? path : stream.AssetPath()).stem().string();
    if (device.IsSilent()) {
        // Decoded all the same, a piece at a time, for the true length and to find a broken file.
        std::vector<short> piece(static_cast<size_t>(SilentPieceFrames) *
                                 static_cast<size_t>(info.channels));
        sf_count_t read = 0;
        while (read < info.frames) {
            const sf_count_t got = sf_readf_short(
                file, piece.data(), std::min<sf_count_t>(SilentPieceFrames, info.frames - read));
            if (got <= 0) {
                break;
            }
            read += got;
        }
        sf_close(file);
        if (read <= 0) {
            return Failure{fmt::format("Sound file '{}' could not be decoded.", path)};
        }
        return std::shared_ptr<const AudioClip>(
            new AudioClip(device.Backend(), std::move(name), info.channels, info.samplerate, read));
    }
    std::vector<short> pcm(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    const sf_count_t read = sf_readf_short(file, pcm.data(), info.frames);
    sf_close(file);
    if (read <= 0) {
        return Failure{fmt::format("Sound file '{}' could not be decoded.", path)};
    }
    pcm.resize(static_cast<size_t>(read) * static_cast<size_t>(info.channels));
    auto clip = Create(device, std::move(name), pcm, info.channels, info.samplerate);
    if (!clip) {
        return Failure{fmt::format("Sound file '{}' was read but the mixer refused it.", path)};
    }
    return clip;
}

}  // namespace Engine
