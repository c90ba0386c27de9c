/*
 * Feeds an OpenAL source from a decoder: Start fills and queues the buffers, and Service later
 * takes finished ones off the front, refills them through Enqueue and puts them back at the end.
 * _queue mirrors the source's own queue, which lets Position turn the source's sample offset into
 * clip time. _started, _held and _decodedAll tell apart why a source is silent: never started,
 * paused, ended or merely out of data.
 */
#include "engine/audio/ClipStream.h"

#include <AL/al.h>

#include <algorithm>
#include <vector>

#include <spdlog/spdlog.h>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"

namespace Engine {

ClipStream::ClipStream(std::shared_ptr<AudioBackend> backend, unsigned source,
                       std::shared_ptr<const AudioClip> clip)
    : _backend(std::move(backend)), _source(source), _clip(std::move(clip)) {
    _backend->MakeCurrent();
    alGenBuffers(QueuedBuffers, _buffers.data());
    // Buffer name 0 marks a stream without buffers: Start then returns early and the destructor
    // has nothing to delete.
    if (!AudioBackend::CheckAl("creating a stream's buffers")) {
        _buffers.fill(0);
    }
    _backend->AddStream(this);
}

ClipStream::~ClipStream() {
    _backend->RemoveStream(this);
    // Takes the buffers off the source first, since OpenAL refuses to delete a buffer that is
    // still attached to one.
    Stop();
    if (_buffers[0] != 0) {
        alDeleteBuffers(QueuedBuffers, _buffers.data());
        AudioBackend::CheckAl("deleting a stream's buffers");
    }
}

void ClipStream::Start() {
    Stop();
    if (_buffers[0] == 0) {
        return;
    }
    // A reader from an earlier Start is reused when it can seek back; otherwise the clip's bytes
    // are opened afresh.
    if (!_reader || !_reader->Rewind()) {
        Result<SoundFileReader> opened =
            SoundFileReader::OpenBytes(*_clip->EncodedBytes(), _clip->Name());
        if (!opened.Ok()) {
            spdlog::error("Audio: clip '{}' cannot be streamed: {}", _clip->Name(), opened.Error());
            return;
        }
        _reader.emplace(std::move(opened).Value());
    }
    _nextFrame = 0;
    _decodedAll = false;
    _held = false;
    _started = true;
    // A short clip needs fewer buffers: 20000 frames without a loop fill one with 16384 and one
    // with 3616, and the third Enqueue returns false.
    for (unsigned buffer : _buffers) {
        if (!Enqueue(buffer)) {
            break;
        }
    }
    if (_queued > 0) {
        alSourcePlay(_source);
    }
    AudioBackend::CheckAl("starting a stream");
}

void ClipStream::Stop() {
    _backend->MakeCurrent();
    alSourceStop(_source);
    // On a stopped source this takes every queued buffer off, played or not.
    alSourcei(_source, AL_BUFFER, 0);
    AudioBackend::CheckAl("stopping a stream");
    _queued = 0;
    _started = false;
    _held = false;
}

void ClipStream::SetLoop(bool loop) {
    _loop = loop;
    if (loop && _started && _decodedAll && _reader && _reader->Rewind()) {
        _decodedAll = false;
        _nextFrame = 0;
    }
}

void ClipStream::Pause() {
    // Set even when the source is not playing, so that Service does not restart one that ran dry
    // before the pause.
    _held = true;
    if (SourceState() == AL_PLAYING) {
        alSourcePause(_source);
    }
}

void ClipStream::Resume() {
    _held = false;
    const int state = SourceState();
    // The stopped case is a stream that ran dry around the pause: Service refilled it but left it
    // silent because it was held.
    if (state == AL_PAUSED || (state == AL_STOPPED && _started && _queued > 0)) {
        alSourcePlay(_source);
    }
}

bool ClipStream::Enqueue(unsigned buffer) {
    if (_decodedAll) {
        return false;
    }
    const int channels = _clip->Channels();
    std::vector<short> pcm(static_cast<size_t>(BufferFrames * channels));
    const long long firstFrame = _nextFrame;
    long long filled = 0;
    while (filled < BufferFrames) {
        const long long got =
            _reader->Read(std::span<short>(pcm).subspan(static_cast<size_t>(filled * channels)));
        if (got > 0) {
            filled += got;
            _nextFrame += got;
            continue;
        }
        // The end of the file: a loop goes on from its start in the same buffer. A file that
        // gives nothing from its start would loop forever, so it ends instead.
        if (!_loop || _nextFrame == 0 || !_reader->Rewind()) {
            _decodedAll = true;
            break;
        }
        _nextFrame = 0;
    }
    // Happens when the previous buffer ended exactly on the last frame, as the third one does for
    // an unlooped clip of 32768 frames.
    if (filled == 0) {
        return false;
    }
    // OpenAL copies the samples, so pcm may go when this returns.
    alBufferData(buffer, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm.data(),
                 static_cast<ALsizei>(filled * channels * static_cast<long long>(sizeof(short))),
                 _clip->SampleRate());
    alSourceQueueBuffers(_source, 1, &buffer);
    _queue[static_cast<size_t>(_queued++)] = {buffer, firstFrame, filled};
    return true;
}

void ClipStream::Service() {
    if (!_started) {
        return;
    }
    _backend->MakeCurrent();
    ALint processed = 0;
    alGetSourcei(_source, AL_BUFFERS_PROCESSED, &processed);
    for (ALint i = 0; i < processed && _queued > 0; ++i) {
        ALuint buffer = _queue[0].Buffer;
        alSourceUnqueueBuffers(_source, 1, &buffer);
        // Closes the gap so that entry 0 stays the oldest buffer, the next one OpenAL will hand
        // back.
        std::move(_queue.begin() + 1, _queue.begin() + _queued, _queue.begin());
        --_queued;
        Enqueue(buffer);
    }
    ALint state = AL_STOPPED;
    alGetSourcei(_source, AL_SOURCE_STATE, &state);
    if (state == AL_STOPPED && _queued > 0 && !_held) {
        // Ran dry (a frame took longer than the queue lasts): carry on with what is queued now.
        alSourcePlay(_source);
    }
    AudioBackend::CheckAl("refilling a stream");
}

int ClipStream::SourceState() const {
    _backend->MakeCurrent();
    ALint state = AL_STOPPED;
    alGetSourcei(_source, AL_SOURCE_STATE, &state);
    return state;
}

bool ClipStream::IsPlaying() const {
    if (!_started || _held) {
        return false;
    }
    const int state = SourceState();
    if (state == AL_PLAYING) {
        return true;
    }
    // Stopped with frames still to come means it ran dry and the next refill restarts it.
    return state == AL_STOPPED && !_decodedAll;
}

double ClipStream::Position() const {
    if (!_started || (SourceState() == AL_STOPPED && _decodedAll)) {
        return 0.0;
    }
    ALint offset = 0;
    // The offset counts from the start of the oldest queued buffer, including finished ones not
    // yet taken off.
    alGetSourcei(_source, AL_SAMPLE_OFFSET, &offset);
    long long frame = offset;
    for (int i = 0; i < _queued; ++i) {
        const Queued& queued = _queue[static_cast<size_t>(i)];
        if (frame < queued.Frames || i == _queued - 1) {
            const long long clipFrame = queued.FirstFrame + std::min(frame, queued.Frames);
            // The remainder handles a buffer that runs over the loop's seam. In a looped clip of
            // 20000 frames, offset 21384 lies 5000 frames into the second buffer, which starts at
            // 16384; 21384 % 20000 gives clip frame 1384.
            return static_cast<double>(clipFrame % std::max(1LL, _clip->FrameCount())) /
                   _clip->SampleRate();
        }
        frame -= queued.Frames;
    }
    return 0.0;
}

}  // namespace Engine
