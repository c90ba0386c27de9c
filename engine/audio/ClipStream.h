#pragma once

#include <array>
#include <memory>
#include <optional>

#include "engine/audio/SoundFileReader.h"

namespace Engine {

class AudioBackend;
class AudioClip;

/// Internal to engine/audio: plays a streamed clip (AudioClip::IsStreamed) on one voice's
/// OpenAL source through a short queue of buffers, decoding the next piece as each finishes.
/// A loop runs on into the clip's start within the same buffer, so its seam is as seamless as
/// the file. The backend keeps the queue topped up (AudioBackend::ServiceStreams) every frame
/// and between the pieces of a loopback mix.
class ClipStream {
public:
    /// Frames per queued buffer and buffers in the queue: about 1.5 s decoded ahead at 44.1 kHz,
    /// so a long frame does not run the voice dry.
    static constexpr long long BufferFrames = 16384;
    static constexpr int QueuedBuffers = 4;

    ClipStream(std::shared_ptr<AudioBackend> backend, unsigned source,
               std::shared_ptr<const AudioClip> clip);
    ~ClipStream();
    ClipStream(const ClipStream&) = delete;
    ClipStream& operator=(const ClipStream&) = delete;

    /// Plays from the clip's start, whatever the source was doing.
    void Start();
    /// Stops and empties the queue; the next Start begins at the clip's start again.
    void Stop();
    /// Looping on again after the last piece was decoded carries on from the clip's start.
    void SetLoop(bool loop);
    /// Holds the source where it is; a held stream is not restarted by a refill.
    void Pause();
    void Resume();
    /// Refills the finished buffers; restarts a source that ran dry before the clip's end.
    void Service();
    /// True from Start until the last decoded frame has been heard (a loop never ends), except
    /// while paused.
    bool IsPlaying() const;
    /// Clip time heard now, in seconds (also while paused); 0 when stopped or ended.
    double Position() const;

private:
    struct Queued {
        unsigned Buffer = 0;
        long long FirstFrame = 0;  // clip frame the buffer starts at
        long long Frames = 0;
    };
    /// Decodes the next piece into buffer and queues it; false when nothing is left to decode.
    bool Enqueue(unsigned buffer);
    int SourceState() const;

    std::shared_ptr<AudioBackend> _backend;
    unsigned _source = 0;
    std::shared_ptr<const AudioClip> _clip;
    std::optional<SoundFileReader> _reader;
    std::array<unsigned, QueuedBuffers> _buffers{};
    std::array<Queued, QueuedBuffers> _queue{};  // in play order, _queued of them
    int _queued = 0;
    long long _nextFrame = 0;  // clip frame the next decoded piece starts at
    bool _loop = false;
    bool _started = false;
    bool _decodedAll = false;
    bool _held = false;
};

}  // namespace Engine
