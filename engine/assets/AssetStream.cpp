/*
 * Backs an SDL_RWops with a stream body, either a C library file or a string in memory, so that
 * both are read through one set of callbacks. MakeStream ties a body to a new RWops, and the
 * callbacks find it again through the hidden data pointer. AssetStream owns the RWops and goes
 * through its function pointers, so a stream made elsewhere takes the same path. Failure causes
 * travel beside the results: a body stores text in Error, and LastError fetches it for ReadAll.
 */
#include "engine/assets/AssetStream.h"

#include <SDL_rwops.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <utility>

#include <fmt/format.h>

#include "engine/assets/StreamBody.h"

namespace Engine {

namespace {

// Marks the RWops whose hidden data is one of our bodies (SDL's own types count up from 0).
constexpr Uint32 BodyStreamType = 0x47524D53;

// Null for a closed stream or one of another type, whose hidden data must not be read as a body.
// The callbacks below use the result unchecked because MakeStream installs them together with the
// type mark.
StreamBody* BodyOf(SDL_RWops* ops) {
    return ops != nullptr && ops->type == BodyStreamType
               ? static_cast<StreamBody*>(ops->hidden.unknown.data1)
               : nullptr;
}

Sint64 SDLCALL BodySize(SDL_RWops* ops) {
    return BodyOf(ops)->Size();
}

Sint64 SDLCALL BodySeek(SDL_RWops* ops, Sint64 offset, int whence) {
    return BodyOf(ops)->Seek(offset, whence);
}

size_t SDLCALL BodyRead(SDL_RWops* ops, void* into, size_t size, size_t count) {
    // Also keeps a zero size out of the divisions below.
    if (size == 0 || count == 0) {
        return 0;
    }
    // SDL counts whole objects of `size` bytes; a part object at the end is not one.
    const size_t wanted = count > std::numeric_limits<size_t>::max() / size
                              ? std::numeric_limits<size_t>::max() / size * size
                              : size * count;
    // With size 4, count 3 and 10 bytes left, 10 bytes are read and 2 is returned; the position
    // still moves by all 10.
    return BodyOf(ops)->Read(into, wanted) / size;
}

size_t SDLCALL BodyWrite(SDL_RWops*, const void*, size_t, size_t) {
    return 0;  // assets are read only
}

// The body goes first, since finding it needs the RWops. Both deletes match what MakeStream was
// given or allocated.
int SDLCALL BodyClose(SDL_RWops* ops) {
    delete BodyOf(ops);
    delete ops;
    return 0;
}

/// A loose file through the C library.
class FileBody final : public StreamBody {
public:
    // Takes over an open, non-null handle; the destructor closes it.
    explicit FileBody(std::FILE* file) : _file(file) {}
    ~FileBody() override { std::fclose(_file); }

    // Measures by seeking to the end and back, so the caller's position is kept.
    std::int64_t Size() override {
        const off_t here = ftello(_file);
        if (here < 0 || fseeko(_file, 0, SEEK_END) != 0) {
            return -1;
        }
        const off_t end = ftello(_file);
        fseeko(_file, here, SEEK_SET);
        return end;
    }

    std::int64_t Seek(std::int64_t offset, int whence) override {
        const int origin = whence == RW_SEEK_CUR ? SEEK_CUR : whence == RW_SEEK_END ? SEEK_END
                                                                                    : SEEK_SET;
        if (fseeko(_file, static_cast<off_t>(offset), origin) != 0) {
            Error = std::strerror(errno);
            return -1;
        }
        // fseeko only tells success, so the new position is asked for separately.
        return ftello(_file);
    }

    std::size_t Read(void* into, std::size_t bytes) override {
        const std::size_t got = std::fread(into, 1, bytes, _file);
        // A short read at the end of the file is normal; only ferror makes it a failure.
        if (got < bytes && std::ferror(_file)) {
            Error = std::strerror(errno);
        }
        return got;
    }

private:
    std::FILE* _file;
};

/// Bytes held in memory.
class MemoryBody final : public StreamBody {
public:
    explicit MemoryBody(std::string bytes) : _bytes(std::move(bytes)) {}

    std::int64_t Size() override { return static_cast<std::int64_t>(_bytes.size()); }

    std::int64_t Seek(std::int64_t offset, int whence) override {
        const std::int64_t base = whence == RW_SEEK_CUR   ? static_cast<std::int64_t>(_at)
                                  : whence == RW_SEEK_END ? Size()
                                                          : 0;
        // In 10 bytes, -4 from the end gives 6. Position 10, the end itself, is allowed, while 11
        // and -1 are refused and leave the position alone. Keeping _at within the size is what
        // stops the subtraction in Read from wrapping.
        const std::int64_t target = base + offset;
        if (target < 0 || target > Size()) {
            Error = "seek outside the file";
            return -1;
        }
        _at = static_cast<std::size_t>(target);
        return target;
    }

    std::size_t Read(void* into, std::size_t bytes) override {
        // With 10 bytes and the position at 8, a request for 5 gets 2, and the next one gets 0.
        const std::size_t got = std::min(bytes, _bytes.size() - _at);
        std::memcpy(into, _bytes.data() + _at, got);
        _at += got;
        return got;
    }

private:
    std::string _bytes;
    std::size_t _at = 0;
};

}  // namespace

AssetStream MakeStream(std::unique_ptr<StreamBody> body, std::string name, std::string assetPath) {
    auto* ops = new SDL_RWops{};
    ops->size = BodySize;
    ops->seek = BodySeek;
    ops->read = BodyRead;
    ops->write = BodyWrite;
    ops->close = BodyClose;
    ops->type = BodyStreamType;
    // From here the RWops owns the body, and BodyClose frees it.
    ops->hidden.unknown.data1 = body.release();
    return AssetStream(ops, std::move(name), std::move(assetPath));
}

AssetStream::AssetStream(SDL_RWops* ops, std::string name, std::string assetPath)
    : _ops(ops), _name(std::move(name)), _assetPath(std::move(assetPath)) {}

// The source is left closed, so its destructor does not close the RWops a second time.
AssetStream::AssetStream(AssetStream&& other) noexcept
    : _ops(std::exchange(other._ops, nullptr)),
      _name(std::move(other._name)),
      _assetPath(std::move(other._assetPath)) {}

AssetStream& AssetStream::operator=(AssetStream&& other) noexcept {
    // Assigning a stream to itself would otherwise close the RWops it is meant to keep.
    if (this != &other) {
        Close();
        _ops = std::exchange(other._ops, nullptr);
        _name = std::move(other._name);
        _assetPath = std::move(other._assetPath);
    }
    return *this;
}

AssetStream::~AssetStream() {
    Close();
}

// Closes through the RWops' own callback, so each kind of stream frees itself its own way.
// Clearing the pointer makes a second call harmless.
void AssetStream::Close() {
    if (_ops != nullptr) {
        _ops->close(_ops);
        _ops = nullptr;
    }
}

Result<AssetStream> AssetStream::OpenFile(const std::filesystem::path& file,
                                          std::string assetPath) {
    std::FILE* handle = std::fopen(file.c_str(), "rb");
    if (handle == nullptr) {
        return Failure{fmt::format("cannot open '{}': {}", file.string(), std::strerror(errno))};
    }
    return MakeStream(std::make_unique<FileBody>(handle), file.string(), std::move(assetPath));
}

AssetStream AssetStream::FromBytes(std::string bytes, std::string name, std::string assetPath) {
    return MakeStream(std::make_unique<MemoryBody>(std::move(bytes)), std::move(name),
                      std::move(assetPath));
}

std::int64_t AssetStream::Size() const {
    return _ops != nullptr ? _ops->size(_ops) : -1;
}

std::size_t AssetStream::Read(void* into, std::size_t bytes) {
    // Objects of size 1 make the returned count a number of bytes.
    return _ops != nullptr && bytes > 0 ? _ops->read(_ops, into, 1, bytes) : 0;
}

std::int64_t AssetStream::Seek(std::int64_t offset, From from) {
    if (_ops == nullptr) {
        return -1;
    }
    const int whence = from == From::Current ? RW_SEEK_CUR
                       : from == From::End   ? RW_SEEK_END
                                             : RW_SEEK_SET;
    return _ops->seek(_ops, offset, whence);
}

std::int64_t AssetStream::Tell() {
    return Seek(0, From::Current);
}

// Reads from the current position in chunks until a read gives nothing, then decides whether that
// was the true end: first by the recorded error, then by the byte count.
Result<std::string> AssetStream::ReadAll() {
    if (_ops == nullptr) {
        return Failure{fmt::format("'{}' is not open", _name)};
    }
    std::string bytes;
    const std::int64_t size = Size();
    const std::int64_t at = Tell();
    // Only saves reallocations; an unknown size or position skips it.
    if (size > 0 && at >= 0 && size > at) {
        bytes.reserve(static_cast<std::size_t>(size - at));
    }
    // Reads until the end rather than trusting the size: a stream SDL made may not know it.
    char chunk[65536];
    while (const std::size_t got = Read(chunk, sizeof chunk)) {
        bytes.append(chunk, got);
    }
    // Checked before the count, so that a known cause is named rather than just a shortfall.
    if (const std::string error = LastError(); !error.empty()) {
        return Failure{fmt::format("'{}' could not be read: {}", _name, error)};
    }
    // Catches a stream that ends early without an error: with size 100 and a start at 20, 80 bytes
    // are due, and 75 fail as "75 of 80 bytes came". An unknown size (-1) skips the test.
    if (size >= 0 && at >= 0 && static_cast<std::int64_t>(bytes.size()) != size - at) {
        return Failure{fmt::format("'{}' could not be read: {} of {} bytes came", _name,
                                   bytes.size(), size - at)};
    }
    return bytes;
}

// Empty for a closed stream and for one without our body, so ReadAll then has only the byte count
// to go by.
std::string AssetStream::LastError() const {
    const StreamBody* body = BodyOf(_ops);
    return body != nullptr ? body->Error : std::string();
}

}  // namespace Engine
