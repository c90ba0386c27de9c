#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/contracts/IInteractable.h"

namespace Engine {
class Collider;
}

namespace ProjectGrimhalde {

/// The framed photo in the ghost's room. Pressing it ends the game: it can no longer be
/// detected, and FramedPhotoTaken goes out to the whole scene. The callback is not called.
class FramedPhoto final : public Engine::Component, public IInteractable {
    ENGINE_OBJECT(FramedPhoto, Engine::Component)
public:
    static void Reflect(Engine::TypeBuilder<FramedPhoto>& type);

    void Interact(const InteractionCallback& onInteraction) override;

private:
    Engine::Handle<Engine::Collider> _collider;
};

}  // namespace ProjectGrimhalde
