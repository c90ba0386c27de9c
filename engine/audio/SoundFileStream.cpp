/*
 * Lets libsndfile read an AssetStream through a table of callbacks, each getting the stream back
 * as its user pointer.
 */
#include "engine/audio/SoundFileStream.h"

namespace Engine {

namespace {

AssetStream& SoundStreamOf(void* user) {
    return *static_cast<AssetStream*>(user);
}

sf_count_t SoundLength(void* user) {
    return SoundStreamOf(user).Size();
}

sf_count_t SoundSeek(sf_count_t offset, int whence, void* user) {
    const AssetStream::From from = whence == SEEK_CUR   ? AssetStream::From::Current
                                   : whence == SEEK_END ? AssetStream::From::End
                                                        : AssetStream::From::Start;
    return SoundStreamOf(user).Seek(offset, from);
}

sf_count_t SoundRead(void* into, sf_count_t bytes, void* user) {
    // A negative count would become a huge size_t, so it reads nothing.
    return bytes > 0 ? static_cast<sf_count_t>(
                           SoundStreamOf(user).Read(into, static_cast<std::size_t>(bytes)))
                     : 0;
}

sf_count_t SoundWrite(const void*, sf_count_t, void*) {
    return 0;  // sounds are only read
}

sf_count_t SoundTell(void* user) {
    return SoundStreamOf(user).Tell();
}

// The order is fixed by SF_VIRTUAL_IO: length, seek, read, write, tell.
SF_VIRTUAL_IO SoundStreamCalls{SoundLength, SoundSeek, SoundRead, SoundWrite, SoundTell};

}  // namespace

SNDFILE* OpenSoundFile(AssetStream& file, SF_INFO& info) {
    // Passes the stream's address, which each callback casts back.
    return sf_open_virtual(&SoundStreamCalls, SFM_READ, &info, &file);
}

}  // namespace Engine
