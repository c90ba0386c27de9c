#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/audio/AudioClipAssetResult.h"

namespace Engine {

class AudioDevice;

/// The file extensions LoadAudioClipAsset reads, lower case with the dot: ".wav", ".ogg".
std::span<const std::string_view> AudioClipExtensions();

/// Decodes the WAV or OGG file at `filePath` into a clip on `device` (the AudioSystem's, see
/// AudioSystem::DeviceOf) and wraps it as an asset named `assetPath`, the path scenes use.
/// Never throws; a missing, unreadable or unsupported file comes back as Error. This is the
/// loader the asset database registers for each of AudioClipExtensions().
AudioClipAssetResult LoadAudioClipAsset(AudioDevice& device, const std::string& filePath,
                                        std::string assetPath);

}  // namespace Engine
