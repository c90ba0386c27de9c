#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "game/contracts/IInteractable.h"
#include "game/contracts/IOpenable.h"
#include "game/interaction/LockingMechanism.h"

namespace Engine {
class Animator;
class AudioClipAsset;
class AudioSource;
}  // namespace Engine

namespace ProjectGrimhalde {

/// A door the player opens and closes, or that refuses with its trying-open sound while its lock
/// is locked (or missing). Opening and closing play the animator's "Door Opening" and
/// "Door Closing" states; IsOpened changes only through the clips' hooks SetOpenedState and
/// SetClosedState, so a door still counts as closed until its opening clip says otherwise.
///
/// The ghost's room door, recognised by its object name "GrimhaldeRoom_Door", saves its opening
/// at once; at a later scene start it unlocks when the player carries its key (the voices behind
/// it fall silent), and once saved open it stands open for good and stops being a door.
class Door : public Engine::Component, public IInteractable, public IOpenable {
    ENGINE_OBJECT(Door, Engine::Component)
public:
    static void Reflect(Engine::TypeBuilder<Door>& type);

    bool IsOpened() const override { return isOpened; }
    Engine::Event<>& OnOpen() override { return _onOpen; }
    Engine::Event<>& OnClose() override { return _onClose; }
    /// The door's lock, or nullptr.
    LockingMechanism* GetLockingMechanism() const { return lockingMechanism.Get(); }
    /// This is the ghost's room door: its object is named "GrimhaldeRoom_Door".
    bool IsGrimhaldeRoomDoor() const;

    /// Unlocked: closes an open door, opens a closed one. Locked or lockless: the trying-open
    /// sound. Then `occurred` with the door.
    void Interact(const InteractionCallback& occurred) override;
    /// Sound, "Door Opening", OnOpen (the ghost's room door saves its opening first).
    void Open() override;
    /// Sound, "Door Closing", OnClose.
    void Close() override;
    // Hooks of the door's clips; the code never calls them.
    void SetOpenedState();
    void SetClosedState();

protected:
    void Start() override;

    Engine::Handle<Engine::Animator> animator;
    Engine::Handle<LockingMechanism> lockingMechanism;
    Engine::Handle<Engine::AudioSource> audioSource;
    std::shared_ptr<Engine::AudioClipAsset> openingSound;
    std::shared_ptr<Engine::AudioClipAsset> closingSound;
    std::shared_ptr<Engine::AudioClipAsset> tryingOpenSound;
    bool isOpened = false;

    void PlayOneShot(const std::shared_ptr<Engine::AudioClipAsset>& clip) const;

private:
    Engine::Event<> _onOpen;
    Engine::Event<> _onClose;
};

}  // namespace ProjectGrimhalde
