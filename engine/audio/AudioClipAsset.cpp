/*
 * Builds assets around decoded clips and answers name and length queries even when an asset has no
 * clip.
 */
#include "engine/audio/AudioClipAsset.h"

#include "engine/audio/AudioClip.h"

namespace Engine {

std::shared_ptr<AudioClipAsset> AudioClipAsset::FromClip(std::shared_ptr<const AudioClip> clip,
                                                         std::string assetPath) {
    auto asset = std::make_shared<AudioClipAsset>();
    asset->SetClip(std::move(clip));
    asset->SetAssetPath(std::move(assetPath));
    return asset;
}

const std::string& AudioClipAsset::Name() const {
    // The function returns a reference, so the empty fallback needs static storage to outlive the
    // call.
    static const std::string none;
    return _clip ? _clip->Name() : none;
}

double AudioClipAsset::Length() const {
    return _clip ? _clip->Length() : 0.0;
}

}  // namespace Engine
