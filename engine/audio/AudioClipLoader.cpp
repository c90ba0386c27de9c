/*
 * Connects clip decoding to the asset system: a file path goes through AudioClip::Load, and the
 * result is either wrapped as an asset or passed on as an error text.
 */
#include "engine/audio/AudioClipLoader.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipAsset.h"

namespace Engine {

std::span<const std::string_view> AudioClipExtensions() {
    // Static, because the returned span only points at this array.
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

std::function<std::shared_ptr<Asset>(const std::filesystem::path& file, std::string& error)>
MakeAudioClipLoader(AudioDevice& device) {
    // The device is captured by reference, so each later call of the loader uses that same object.
    return
        [&device](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<Asset> {
            AudioClipAssetResult result = LoadAudioClipAsset(device, file.string(), {});
            // `error` is written only on failure; on success the caller's string keeps its earlier
            // content.
            if (!result.Ok()) {
                error = std::move(result.Error);
            }
            return result.Asset;
        };
}

}  // namespace Engine
