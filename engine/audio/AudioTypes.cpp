/*
 * Makes the audio clip, source and listener classes known to the type registry, with one templated
 * call per class.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioClipAsset.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/TypeRegistry.h"

namespace Engine {

void RegisterAudioTypes() {
    TypeRegistry::Register<AudioClipAsset>();
    TypeRegistry::Register<AudioSource>();
    TypeRegistry::Register<AudioListener>();
}

}  // namespace Engine
