/*
 * Holds a locked state and announces its changes. InsertKey starts the key's use and schedules
 * Unlock, which plays the sound, clears the state and raises the event.
 */
#include "game/interaction/LockingMechanism.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/FieldCodecs.h"
#include "game/interaction/Key.h"

namespace ProjectGrimhalde {

void LockingMechanism::Reflect(Engine::TypeBuilder<LockingMechanism>& type) {
    type.Field("_isLocked", &LockingMechanism::_isLocked)
        .Field("_audioSource", &LockingMechanism::_audioSource)
        .Method("Unlock", &LockingMechanism::Unlock)
        .Method("Lock", &LockingMechanism::Lock);
}

void LockingMechanism::Interact(const InteractionCallback& onInteract) {
    if (onInteract) {
        onInteract(*this);
    }
}

void LockingMechanism::InsertKey(Key& key) {
    key.Use();
    // Looked up by name, so the string must match the one registered in Reflect. Until the delay
    // runs out IsLocked stays true.
    Invoke("Unlock", 0.3f);
}

void LockingMechanism::Unlock() {
    if (Engine::AudioSource* source = _audioSource.Get()) {
        source->Play();
    }
    // Changed before the event goes out, so a listener that asks IsLocked gets false.
    _isLocked = false;
    _unlocked.Publish();
}

void LockingMechanism::Lock() {
    _isLocked = true;
    _locked.Publish();
}

}  // namespace ProjectGrimhalde
