#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace Engine {

AudioListener::AudioListener() = default;

AudioListener::~AudioListener() {
    // Normally OnDisable has already left the system; this covers removal without one.
    if (_system != nullptr) {
        _system->RemoveListener(*this);
    }
}

void AudioListener::OnEnable() {
    _system = GetWorld().GetSystem<AudioSystem>();
    if (_system != nullptr) {
        _system->AddListener(*this);
    }
}

void AudioListener::OnDisable() {
    if (_system != nullptr) {
        _system->RemoveListener(*this);
        _system = nullptr;
    }
}

}  // namespace Engine
