#pragma once

namespace Engine {

/// Registers the audio module's classes (AudioSource, AudioListener, AudioClipAsset) with the
/// type registry, so scene files and configuration assets can name them. Call once at start-up.
void RegisterAudioTypes();

}  // namespace Engine
