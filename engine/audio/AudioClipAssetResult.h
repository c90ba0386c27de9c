#pragma once

#include <memory>
#include <string>

namespace Engine {

class AudioClipAsset;

/// The outcome of loading a clip asset: the asset, or a message naming the file and the cause.
struct AudioClipAssetResult {
    std::shared_ptr<AudioClipAsset> Asset;
    std::string Error;

    bool Ok() const { return Asset != nullptr; }
};

}  // namespace Engine
