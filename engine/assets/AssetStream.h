#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Result.h"

struct SDL_RWops;

namespace Engine {

/// One asset file opened for reading, wherever it lies (a folder, the packed archive, a phone's
/// package): a readable, seekable stream over an `SDL_RWops`. The stream owns the RWops and
/// closes it when it goes. Streams made here carry their own callbacks, so reading one never
/// loads SDL; a stream SDL made (SDL_RWFromFile inside an app package) is read the same way.
///
/// One stream is read from one thread at a time; different streams may be read at once.
class AssetStream {
public:
    enum class From { Start, Current, End };

    /// A closed stream: reads nothing.
    AssetStream() = default;
    /// Takes `ops` over. `name` says where it lies in messages (a file, or "ARCHIVE:ENTRY");
    /// `assetPath` is the path it was opened by ("audio/x.ogg"), empty for a loose file.
    AssetStream(SDL_RWops* ops, std::string name, std::string assetPath = {});
    AssetStream(AssetStream&& other) noexcept;
    AssetStream& operator=(AssetStream&& other) noexcept;
    AssetStream(const AssetStream&) = delete;
    AssetStream& operator=(const AssetStream&) = delete;
    ~AssetStream();

    /// A file on disk; the failure names it and the cause.
    static Result<AssetStream> OpenFile(const std::filesystem::path& file,
                                        std::string assetPath = {});
    /// Bytes already in memory, read as a file named `name`.
    static AssetStream FromBytes(std::string bytes, std::string name, std::string assetPath = {});

    bool IsOpen() const { return _ops != nullptr; }
    const std::string& Name() const { return _name; }
    const std::string& AssetPath() const { return _assetPath; }

    /// The length in bytes; -1 when it cannot be told.
    std::int64_t Size() const;
    /// Up to `bytes` bytes into `into`; fewer only at the end or on a failure (see LastError).
    std::size_t Read(void* into, std::size_t bytes);
    /// The new position, or -1 when the stream cannot go there.
    std::int64_t Seek(std::int64_t offset, From from);
    std::int64_t Tell();
    /// Everything from the position to the end. A failure names the file and the cause (a
    /// damaged archive entry, a file cut short); nothing half-read is handed out.
    Result<std::string> ReadAll();
    /// Why the last read or seek failed; empty when nothing did or the stream cannot tell.
    std::string LastError() const;

    /// The stream as a library that takes an SDL_RWops wants it; still owned here.
    SDL_RWops* RWops() const { return _ops; }

private:
    void Close();

    SDL_RWops* _ops = nullptr;
    std::string _name;
    std::string _assetPath;
};

}  // namespace Engine
