#include "engine/audio/AudioClipLoader.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipAsset.h"

namespace Engine {

std::span<const std::string_view> AudioClipExtensions() {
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

std::function<Result<std::shared_ptr<Asset>>(const std::filesystem::path& file)>
MakeAudioClipLoader(AudioDevice& device) {
    return [&device](const std::filesystem::path& file) -> Result<std::shared_ptr<Asset>> {
        return LoadAudioClipAsset(device, file.string(), {});
    };
}

}  // namespace Engine
