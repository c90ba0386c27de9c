/*
 * Builds clips from sound files or generated samples and decides which form each one keeps: an
 * OpenAL buffer, the encoded file for streaming, or only a description on a silent device. Load
 * opens a path and passes the stream to Read, which checks the header before choosing the form.
 * Whole clips from Read and FromSamples meet in Create, which calls Upload unless the device is
 * silent. BufferId is the late route: it decodes a streamed clip's kept bytes on request and fills
 * the same _buffer that the destructor deletes.
 */
#include "engine/audio/AudioClip.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <vector>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/SoundFileReader.h"

namespace Engine {

namespace {

// Half an hour of stereo at 48 kHz; anything longer is a broken header, not a game sound.
constexpr long long MaxFrames = 48000LL * 60 * 30;
// No game sound comes near this; a bigger file is not read into memory to be streamed.
constexpr std::int64_t MaxStreamedBytes = 64LL << 20;
/// Files are decoded this many frames at a time where the samples are not all kept.
constexpr long long PieceFrames = 4096;

// Clamping comes first because a sample beyond 1 would overflow a short after scaling. 1.0 gives
// 32767, -1.0 gives -32767 and 0.5 gives 16384, since lround rounds halves away from zero.
short ToPcm16(float sample) {
    const float clamped = std::clamp(sample, -1.0f, 1.0f);
    return static_cast<short>(std::lround(clamped * 32767.0f));
}

/// Decodes the rest of the file a piece at a time, keeping nothing; returns the frames read.
long long CountFrames(SoundFileReader& reader, long long limit) {
    std::vector<short> piece(static_cast<size_t>(PieceFrames * reader.Channels()));
    long long read = 0;
    while (read < limit) {
        // Read takes a span of samples but returns frames, hence the multiplication by channels.
        // The last request shrinks to what remains: a limit of 10000 is asked for as 4096, 4096
        // and 1808 frames.
        const long long got = reader.Read(std::span<short>(piece).first(
            static_cast<size_t>(std::min(PieceFrames, limit - read) * reader.Channels())));
        // A file that ends or fails before the limit yields the shorter count, and 0 means nothing
        // could be decoded.
        if (got <= 0) {
            break;
        }
        read += got;
    }
    return read;
}

}  // namespace

// The rate divides here unchecked, so callers must have rejected zero and negative rates already.
AudioClip::AudioClip(std::shared_ptr<AudioBackend> backend, std::string name, int channels,
                     int sampleRate, long long frames)
    : _backend(std::move(backend)),
      _name(std::move(name)),
      _channels(channels),
      _sampleRate(sampleRate),
      _frames(frames),
      _length(static_cast<double>(frames) / sampleRate) {}

AudioClip::~AudioClip() {
    // Zero means nothing was uploaded, as on a silent device or for a streamed clip whose BufferId
    // was never needed, so no AL call is made.
    if (_buffer != 0) {
        _backend->MakeCurrent();
        ALuint buffer = _buffer;
        alDeleteBuffers(1, &buffer);
        AudioBackend::CheckAl("deleting a clip");
    }
}

// Const because BufferId calls it on shared const clips; the only member it changes is the mutable
// _buffer.
bool AudioClip::Upload(std::span<const short> interleaved) const {
    _backend->MakeCurrent();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    // AL wants the size in bytes, not in samples or frames.
    alBufferData(buffer, _channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, interleaved.data(),
                 static_cast<ALsizei>(interleaved.size_bytes()), _sampleRate);
    if (!AudioBackend::CheckAl("uploading a clip")) {
        alDeleteBuffers(1, &buffer);
        return false;
    }
    // Stored only after AL accepted the data, so a nonzero _buffer always names a filled buffer.
    _buffer = buffer;
    return true;
}

unsigned AudioClip::BufferId() const {
    // After a success _buffer is set and later calls skip the decoding. After a failure it stays
    // 0, and the next call tries again.
    if (_buffer == 0 && _encoded != nullptr) {
        Result<SoundFileReader> reader = SoundFileReader::OpenBytes(*_encoded, _name);
        if (reader.Ok()) {
            std::vector<short> pcm(static_cast<size_t>(_frames * _channels));
            const long long read = reader.Value().Read(pcm);
            // The header can promise more frames than decode; trimming keeps the zero-filled rest
            // from being uploaded as trailing silence.
            pcm.resize(static_cast<size_t>(read * _channels));
            if (read <= 0 || !Upload(pcm)) {
                spdlog::error("Audio: clip '{}' could not be decoded whole", _name);
            }
        }
    }
    return _buffer;
}

std::shared_ptr<const AudioClip> AudioClip::Create(AudioDevice& device, std::string name,
                                                   std::span<const short> interleaved, int channels,
                                                   int sampleRate) {
    const long long frames = static_cast<long long>(interleaved.size()) / channels;
    // The constructor is private, so make_shared could not reach it.
    std::shared_ptr<AudioClip> clip(
        new AudioClip(device.Backend(), std::move(name), channels, sampleRate, frames));
    if (clip->_backend->IsSilent()) {
        return clip;
    }
    if (!clip->Upload(interleaved)) {
        return nullptr;
    }
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::FromSamples(AudioDevice& device, std::string name,
                                                        std::span<const float> interleaved,
                                                        int channels, int sampleRate) {
    // The channel test must stay first: it short-circuits before the remainder, which would
    // otherwise divide by zero. Five samples for two channels leave a remainder of 1 and are
    // refused.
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
        return Failure{
            fmt::format("Cannot read sound file: {}. Check that it exists and is a WAV "
                        "or OGG file.",
                        file.Error())};
    }
    return Read(device, file.Value());
}

Result<std::shared_ptr<const AudioClip>> AudioClip::Read(AudioDevice& device, AssetStream& stream) {
    const std::string& path = stream.Name();
    Result<SoundFileReader> opened = SoundFileReader::Open(stream);
    if (!opened.Ok()) {
        return Failure{
            fmt::format("Cannot read sound file '{}': {}. Check that it exists and "
                        "is a WAV or OGG file.",
                        path, opened.Error())};
    }
    // Held in an optional so that the reader can be destroyed early, before the stream is read a
    // second time.
    std::optional<SoundFileReader> reader(std::move(opened).Value());
    const int channels = reader->Channels();
    const int rate = reader->SampleRate();
    const long long frames = reader->Frames();
    if (channels != 1 && channels != 2) {
        return Failure{
            fmt::format("Sound file '{}' has {} channels; save it as mono (for 3D "
                        "sounds) or stereo.",
                        path, channels)};
    }
    // The frame limit also bounds the vector that BufferId later sizes from this count.
    if (frames <= 0 || frames > MaxFrames || rate <= 0) {
        return Failure{fmt::format("Sound file '{}' holds no usable audio ({} frames at {} Hz).",
                                   path, frames, rate)};
    }
    // The asset path wins over the stream's own name when there is one; "sounds/door.ogg" gives
    // "door".
    std::string name = std::filesystem::path(stream.AssetPath().empty() ? path : stream.AssetPath())
                           .stem()
                           .string();
    // At 44100 Hz the threshold is 220500 frames: a clip of exactly that length is decoded whole,
    // one frame more is streamed.
    const bool streamed = static_cast<double>(frames) > StreamedAboveSeconds * rate;
    if (device.IsSilent() || streamed) {
        // A long clip is decoded as it plays, so here only its first piece is, to find a file
        // that does not decode. A silent device keeps no samples: it reads plain samples through
        // for their true length, the same as the mixer would get; a compressed file says its
        // own, so only its first piece is decoded there too.
        const bool firstPieceOnly = streamed || !reader->IsPlainSamples();
        const long long read = CountFrames(*reader, firstPieceOnly ? PieceFrames : frames);
        // The reader works on this same stream, so it goes before the stream is rewound below.
        reader.reset();
        if (read <= 0) {
            return Failure{fmt::format("Sound file '{}' could not be decoded.", path)};
        }
        // After a first piece only, read is at most 4096 and says nothing about the length, so the
        // header's count is used instead.
        std::shared_ptr<AudioClip> clip(new AudioClip(device.Backend(), std::move(name), channels,
                                                      rate, firstPieceOnly ? frames : read));
        if (streamed && !device.IsSilent()) {
            // Decoding moved the stream's position, so it must return to the start or ReadAll
            // would miss the beginning of the file. The size is tested first, before any bytes are
            // loaded.
            if (stream.Size() > MaxStreamedBytes || stream.Seek(0, AssetStream::From::Start) != 0) {
                return Failure{
                    fmt::format("Sound file '{}' is too large or cannot be read again "
                                "to be streamed.",
                                path)};
            }
            Result<std::string> bytes = stream.ReadAll();
            if (!bytes.Ok()) {
                return Failure{bytes.Error()};
            }
            // Setting this is what makes IsStreamed true. It happens while the clip is still
            // non-const and unshared.
            clip->_encoded = std::make_shared<const std::string>(std::move(bytes).Value());
        }
        return std::shared_ptr<const AudioClip>(std::move(clip));
    }
    std::vector<short> pcm(static_cast<size_t>(frames * channels));
    const long long read = reader->Read(pcm);
    if (read <= 0) {
        return Failure{fmt::format("Sound file '{}' could not be decoded.", path)};
    }
    // Create derives the frame count from this size, so Length matches what was really decoded
    // rather than what the header claimed.
    pcm.resize(static_cast<size_t>(read * channels));
    auto clip = Create(device, std::move(name), pcm, channels, rate);
    if (!clip) {
        return Failure{fmt::format("Sound file '{}' was read but the mixer refused it.", path)};
    }
    return clip;
}

}  // namespace Engine
