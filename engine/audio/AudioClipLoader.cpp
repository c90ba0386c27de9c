/*
 * Wraps clips as assets for the asset database. Both load functions let AudioClip do the decoding,
 * pass its failure message on unchanged, and name the asset only once a clip exists.
 */
#include "engine/audio/AudioClipLoader.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipAsset.h"

namespace Engine {

std::span<const std::string_view> AudioClipExtensions() {
    // Static storage keeps the array alive after the return, which the returned span relies on.
    static constexpr std::string_view extensions[] = {".wav", ".ogg"};
    return extensions;
}

Result<std::shared_ptr<AudioClipAsset>> LoadAudioClipAsset(AudioDevice& device,
                                                           const std::string& filePath,
                                                           std::string assetPath) {
    Result<std::shared_ptr<const AudioClip>> loaded = AudioClip::Load(device, filePath);
    if (!loaded.Ok()) {
        return Failure{loaded.Error()};
    }
    return AudioClipAsset::FromClip(std::move(loaded).Value(), std::move(assetPath));
}

Result<std::shared_ptr<AudioClipAsset>> ReadAudioClipAsset(AudioDevice& device, AssetStream& file,
                                                           std::string assetPath) {
    Result<std::shared_ptr<const AudioClip>> read = AudioClip::Read(device, file);
    if (!read.Ok()) {
        return Failure{read.Error()};
    }
    return AudioClipAsset::FromClip(std::move(read).Value(), std::move(assetPath));
}

std::function<Result<std::shared_ptr<Asset>>(AssetStream& file)>
MakeAudioClipLoader(AudioDevice& device) {
    // The device is captured by reference and used at each call, not when the loader is made.
    // Returning converts the clip asset's result to the base Asset type that the loader signature
    // requires.
    return [&device](AssetStream& file) -> Result<std::shared_ptr<Asset>> {
        return ReadAudioClipAsset(device, file, {});
    };
}

}  // namespace Engine
