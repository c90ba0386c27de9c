/*
 * Wraps one libsndfile handle as a movable owner: Open or OpenBytes creates it, Read advances
 * through it, Rewind returns to the start and Close releases it. libsndfile reads through the
 * AssetStream's address, so the stream has to outlive the handle.
 */
#include "engine/audio/SoundFileReader.h"

#include <sndfile.h>

#include <algorithm>
#include <cstdio>
#include <utility>

#include "engine/audio/SoundFileStream.h"

namespace Engine {

Result<SoundFileReader> SoundFileReader::Open(AssetStream& file) {
    SF_INFO info{};
    SNDFILE* opened = OpenSoundFile(file, info);
    if (opened == nullptr) {
        return Failure{sf_strerror(nullptr)};
    }
    SoundFileReader reader;
    reader._file = opened;
    reader._channels = info.channels;
    reader._sampleRate = info.samplerate;
    reader._frames = info.frames;
    const int major = info.format & SF_FORMAT_TYPEMASK;
    reader._plain = major == SF_FORMAT_WAV || major == SF_FORMAT_AIFF || major == SF_FORMAT_RAW ||
                    major == SF_FORMAT_W64 || major == SF_FORMAT_RF64 || major == SF_FORMAT_AU;
    return reader;
}

Result<SoundFileReader> SoundFileReader::OpenBytes(const std::string& bytes,
                                                   const std::string& name) {
    auto owned = std::make_unique<AssetStream>(AssetStream::FromBytes(bytes, name));
    Result<SoundFileReader> reader = Open(*owned);
    if (reader.Ok()) {
        // Moving the pointer leaves the stream at its heap address, so the handle opened on it
        // stays valid.
        reader.Value()._owned = std::move(owned);
    }
    return reader;
}

// The source's handle becomes null, so that only one of the two readers closes it.
SoundFileReader::SoundFileReader(SoundFileReader&& other) noexcept
    : _owned(std::move(other._owned)),
      _file(std::exchange(other._file, nullptr)),
      _channels(other._channels),
      _sampleRate(other._sampleRate),
      _frames(other._frames),
      _plain(other._plain) {}

SoundFileReader& SoundFileReader::operator=(SoundFileReader&& other) noexcept {
    if (this != &other) {
        // Closes the old handle before the next line destroys the stream it reads from.
        Close();
        _owned = std::move(other._owned);
        _file = std::exchange(other._file, nullptr);
        _channels = other._channels;
        _sampleRate = other._sampleRate;
        _frames = other._frames;
        _plain = other._plain;
    }
    return *this;
}

SoundFileReader::~SoundFileReader() {
    Close();
}

void SoundFileReader::Close() {
    if (_file != nullptr) {
        sf_close(_file);
        _file = nullptr;
    }
}

long long SoundFileReader::Read(std::span<short> out) {
    if (_file == nullptr || _channels <= 0) {
        return 0;
    }
    // Counts whole frames only: room for 5 samples in stereo gives 2 frames.
    const auto frames = static_cast<sf_count_t>(out.size() / static_cast<size_t>(_channels));
    return std::max<sf_count_t>(0, sf_readf_short(_file, out.data(), frames));
}

bool SoundFileReader::Rewind() {
    // sf_seek returns the new frame position, or -1 on failure, so 0 means success.
    return _file != nullptr && sf_seek(_file, 0, SEEK_SET) == 0;
}

}  // namespace Engine
