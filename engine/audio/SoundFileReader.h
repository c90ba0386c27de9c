#pragma once

#include <memory>
#include <span>
#include <string>

#include "engine/assets/AssetStream.h"
#include "engine/core/Result.h"

struct sf_private_tag;  // libsndfile's SNDFILE

namespace Engine {

/// Internal to engine/audio: libsndfile decoding one sound, a piece at a time, for a clip's load
/// and for each voice that streams a clip from the file bytes the clip keeps.
class SoundFileReader {
public:
    /// Opens the WAV, OGG or any sound libsndfile decodes in `file`, which must stay open and in
    /// place while the reader lives. The failure gives libsndfile's reason, without the file's
    /// name, which the caller adds.
    static Result<SoundFileReader> Open(AssetStream& file);
    /// The same over a copy of `bytes`, read as a file called `name`; the reader keeps the copy.
    static Result<SoundFileReader> OpenBytes(const std::string& bytes, const std::string& name);

    SoundFileReader(SoundFileReader&& other) noexcept;
    SoundFileReader& operator=(SoundFileReader&& other) noexcept;
    SoundFileReader(const SoundFileReader&) = delete;
    SoundFileReader& operator=(const SoundFileReader&) = delete;
    ~SoundFileReader();

    int Channels() const { return _channels; }
    int SampleRate() const { return _sampleRate; }
    /// Frames the file says it holds (a damaged file may decode fewer).
    long long Frames() const { return _frames; }
    /// True when the file stores plain samples (a WAV's PCM), whose count a header states and
    /// a file cut short can belie; a compressed stream's count is that of what it holds.
    bool IsPlainSamples() const { return _plain; }

    /// Decodes up to out.size() / Channels() frames of interleaved 16-bit samples into out;
    /// returns the frames decoded, 0 at the end or where the file cannot be decoded further.
    long long Read(std::span<short> out);
    /// Goes back to the first frame; false when the file cannot seek.
    bool Rewind();

private:
    SoundFileReader() = default;
    void Close();

    std::unique_ptr<AssetStream> _owned;  // on the heap: libsndfile keeps its address
    sf_private_tag* _file = nullptr;
    int _channels = 0;
    int _sampleRate = 0;
    long long _frames = 0;
    bool _plain = false;
};

}  // namespace Engine
