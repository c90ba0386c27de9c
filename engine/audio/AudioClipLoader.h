#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/assets/AssetStream.h"
#include "engine/core/Result.h"

namespace Engine {

class Asset;
class AudioClipAsset;
class AudioDevice;

/// The file extensions LoadAudioClipAsset reads, lower case with the dot: ".wav", ".ogg".
std::span<const std::string_view> AudioClipExtensions();

/// Decodes the WAV or OGG file at `filePath` into a clip on `device` (the AudioSystem's, see
/// AudioSystem::DeviceOf) and wraps it as an asset named `assetPath`, the path scenes use.
/// Never throws; a missing, unreadable or unsupported file comes back as a failure. This is the
/// loader the asset database registers for each of AudioClipExtensions().
Result<std::shared_ptr<AudioClipAsset>> LoadAudioClipAsset(AudioDevice& device,
                                                           const std::string& filePath,
                                                           std::string assetPath);

/// The same from a stream opened by the asset database.
Result<std::shared_ptr<AudioClipAsset>> ReadAudioClipAsset(AudioDevice& device, AssetStream& file,
                                                           std::string assetPath);

/// The same as a loader of the shape the asset database takes (file in; asset or failure out),
/// which names the asset path itself. `device` must outlive the loader:
///     for (std::string_view extension : AudioClipExtensions()) {
///         database.RegisterLoader(std::string(extension), MakeAudioClipLoader(audio.Device()));
///     }
std::function<Result<std::shared_ptr<Asset>>(AssetStream& file)>
MakeAudioClipLoader(AudioDevice& device);

}  // namespace Engine
