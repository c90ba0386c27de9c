#include "engine/audio/SoundFileStream.h"

namespace Engine {

namespace {

AssetStream& StreamOf(void* user) {
    return *static_cast<AssetStream*>(user);
}

sf_count_t Length(void* user) {
    return StreamOf(user).Size();
}

sf_count_t Seek(sf_count_t offset, int whence, void* user) {
    const AssetStream::From from = whence == SEEK_CUR   ? AssetStream::From::Current
                                   : whence == SEEK_END ? AssetStream::From::End
                                                        : AssetStream::From::Start;
    return StreamOf(user).Seek(offset, from);
}

sf_count_t Read(void* into, sf_count_t bytes, void* user) {
    return bytes > 0 ? static_cast<sf_count_t>(
                           StreamOf(user).Read(into, static_cast<std::size_t>(bytes)))
                     : 0;
}

sf_count_t Write(const void*, sf_count_t, void*) {
    return 0;  // sounds are only read
}

sf_count_t Tell(void* user) {
    return StreamOf(user).Tell();
}

SF_VIRTUAL_IO StreamCalls{Length, Seek, Read, Write, Tell};

}  // namespace

SNDFILE* OpenSoundFile(AssetStream& file, SF_INFO& info) {
    return sf_open_virtual(&StreamCalls, SFM_READ, &info, &file);
}

}  // namespace Engine
