#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/assets/AssetStream.h"

namespace Engine {

/// What a stream made by our own code reads from: the engine's side of an SDL_RWops. A source
/// (a folder, an archive) implements one per kind of place and wraps it with MakeStream.
class StreamBody {
public:
    virtual ~StreamBody() = default;
    virtual std::int64_t Size() = 0;
    /// `whence` as in SDL: RW_SEEK_SET, RW_SEEK_CUR, RW_SEEK_END.
    virtual std::int64_t Seek(std::int64_t offset, int whence) = 0;
    virtual std::size_t Read(void* into, std::size_t bytes) = 0;

    /// Set by a failing Read or Seek, for AssetStream::LastError.
    std::string Error;
};

/// An AssetStream over `body`, which it owns from now on.
AssetStream MakeStream(std::unique_ptr<StreamBody> body, std::string name,
                       std::string assetPath = {});

}  // namespace Engine
