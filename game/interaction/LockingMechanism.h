#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "game/contracts/IInteractable.h"
#include "game/contracts/ILockable.h"

namespace Engine {
class AudioSource;
}

namespace ProjectGrimhalde {

class Key;

/// The lock of a door or of the trapdoor: locked or unlocked as authored, and unlocked 0.3 s
/// (scaled game time) after a key is inserted, with its sound. Nothing in the game locks one.
class LockingMechanism : public Engine::Component, public IInteractable, public ILockable {
    ENGINE_OBJECT(LockingMechanism, Engine::Component)
public:
    static void Reflect(Engine::TypeBuilder<LockingMechanism>& type);

    bool IsLocked() const override { return _isLocked; }
    Engine::Event<>& Locked() override { return _locked; }
    Engine::Event<>& Unlocked() override { return _unlocked; }

    /// Calls `onInteract` with the mechanism and does nothing else.
    void Interact(const InteractionCallback& onInteract) override;
    /// Uses the key (its clip starts) and unlocks 0.3 s later.
    void InsertKey(Key& key);
    /// The unlocking sound, unlocked, Unlocked raised; also when already unlocked.
    void Unlock() override;
    /// Locked, Locked raised; no sound.
    void Lock() override;

private:
    bool _isLocked = false;
    Engine::Handle<Engine::AudioSource> _audioSource;
    Engine::Event<> _locked;
    Engine::Event<> _unlocked;
};

}  // namespace ProjectGrimhalde
