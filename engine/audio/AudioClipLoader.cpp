#include "engine/audio/AudioClipLoader.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipAsset.h"

namespace Engine {

std::span<const std::string_view> AudioClipExtensions() {
    static constexpr std::string_view extensions[] = {".wav", ".ogg"};
    return extensions;
}

AudioClipAssetResult LoadAudioClipAsset(AudioDevice& device, const std::string& filePath,
                                        std::string assetPath) {
    AudioClipResult loaded = AudioClip::Load(device, filePath);
    if (!loaded.Ok()) {
        return {nullptr, std::move(loaded.Error)};
    }
    return {AudioClipAsset::FromClip(std::move(loaded.Clip), std::move(assetPath)), {}};
}

}  // namespace Engine
