#pragma once

#include <memory>
#include <span>
#include <string>

#include "engine/assets/AssetStream.h"
#include "engine/core/Result.h"

namespace Engine {

class AudioBackend;
class AudioDevice;

/// Decoded sound data held by the mixer (an OpenAL buffer), plus what the game asks about it.
/// Shared by every voice that plays it; the device's context stays alive as long as a clip does.
/// A long clip (StreamedAboveSeconds) keeps its file's bytes instead and each voice decodes it
/// as it plays, a little ahead, so loading it costs no decoding and little memory.
/// On a silent device the clip keeps only its description, which is all the silent voices need.
class AudioClip {
public:
    /// Clips longer than this are streamed; shorter ones are decoded whole when they load.
    static constexpr double StreamedAboveSeconds = 5.0;

    /// Decodes a WAV or OGG sound (anything libsndfile decodes) with one or two channels from
    /// `file`. Never throws: a failure names the file and the cause. A streamed clip reads the
    /// whole file into memory here; `file` is not needed afterwards.
    static Result<std::shared_ptr<const AudioClip>> Read(AudioDevice& device, AssetStream& file);
    /// The same from the loose file at `path`.
    static Result<std::shared_ptr<const AudioClip>> Load(AudioDevice& device,
                                                         const std::string& path);

    /// Builds a clip from interleaved samples in [-1, 1]; used for generated sounds and tests.
    /// Returns null when channels is not 1 or 2, the rate is not positive, or the count is ragged.
    static std::shared_ptr<const AudioClip> FromSamples(AudioDevice& device, std::string name,
                                                        std::span<const float> interleaved,
                                                        int channels, int sampleRate);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    /// The file name without directory and extension, or the name given to FromSamples.
    const std::string& Name() const { return _name; }
    /// Seconds at pitch 1.
    double Length() const { return _length; }
    int Channels() const { return _channels; }
    /// Frames per second.
    int SampleRate() const { return _sampleRate; }
    long long FrameCount() const { return _frames; }

    /// True when voices stream the clip (see StreamedAboveSeconds); never on a silent device.
    bool IsStreamed() const { return _encoded != nullptr; }

    /// Internal to engine/audio: the OpenAL buffer holding the whole clip, 0 on a silent device.
    /// A streamed clip decodes itself into one the first time it is asked (a one-shot of it).
    unsigned BufferId() const;
    /// Internal to engine/audio: a streamed clip's file, null otherwise.
    const std::shared_ptr<const std::string>& EncodedBytes() const { return _encoded; }

private:
    AudioClip(std::shared_ptr<AudioBackend> backend, std::string name, int channels, int sampleRate,
              long long frames);
    static std::shared_ptr<const AudioClip> Create(AudioDevice& device, std::string name,
                                                   std::span<const short> interleaved, int channels,
                                                   int sampleRate);
    /// Hands the samples to the mixer as this clip's buffer; false when it refuses them.
    bool Upload(std::span<const short> interleaved) const;

    std::shared_ptr<AudioBackend> _backend;
    std::string _name;
    int _channels = 0;
    int _sampleRate = 0;
    long long _frames = 0;
    double _length = 0.0;
    mutable unsigned _buffer = 0;
    std::shared_ptr<const std::string> _encoded;
};

}  // namespace Engine
