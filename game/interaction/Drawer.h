#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "game/contracts/IInteractable.h"
#include "game/contracts/IOpenable.h"

namespace Engine {
class Animator;
class AudioSource;
class Collider;
}  // namespace Engine

namespace ProjectGrimhalde {

/// A drawer: each press slides it open or shut ("Drawer_Opening", "Drawer_Closing") with one
/// sound for both ways, and its open flag changes at once. No lock, nothing saved.
class Drawer final : public Engine::Component, public IInteractable, public IOpenable {
    ENGINE_OBJECT(Drawer, Engine::Component)
public:
    static void Reflect(Engine::TypeBuilder<Drawer>& type);

    bool IsOpened() const override { return _isOpened; }
    Engine::Event<>& OnOpen() override { return _onOpen; }
    Engine::Event<>& OnClose() override { return _onClose; }

    /// Closes an open drawer, opens a closed one, then `onInteraction` with the drawer.
    void Interact(const InteractionCallback& onInteraction) override;
    void Open() override;
    void Close() override;
    // Hooks of the drawer's clips; the code never calls them.
    void EnableInteractivity();
    void DisableInteractivity();

private:
    Engine::Handle<Engine::Animator> _animator;
    Engine::Handle<Engine::AudioSource> _audioSource;
    Engine::Handle<Engine::Collider> _collider;
    bool _isOpened = false;
    Engine::Event<> _onOpen;
    Engine::Event<> _onClose;
};

}  // namespace ProjectGrimhalde
