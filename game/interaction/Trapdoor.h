#pragma once

#include "engine/core/Handle.h"
#include "game/interaction/Door.h"

namespace ProjectGrimhalde {

class Key;

/// The cellar trapdoor: a door that opens by itself when the trapdoor key's using clip ends,
/// through its own animator's "Opening" trigger. The opening is recorded in the progress but not
/// saved at that moment; a trapdoor saved open, or whose key the progress shows spent, starts in
/// its open pose with its animator off.
class Trapdoor final : public Door {
    ENGINE_OBJECT(Trapdoor, Door)
public:
    static void Reflect(Engine::TypeBuilder<Trapdoor>& type);

    /// The trapdoor key has been used: sound, "Opening", IsCellarTrapdoorOpened (not saved).
    void StartOpeningAnimation();

protected:
    void Start() override;

private:
    Engine::Handle<Engine::Animator> _animator;
    Engine::Handle<Key> _key;
    Engine::Handle<Engine::AudioSource> _audioSource;
};

}  // namespace ProjectGrimhalde
