/*
 * Carries a door from a press to its sound, clip and event, and keeps one specially named door in
 * step with the saved progress. Interact asks the lock and then picks Open, Close or the refusal;
 * Open and Close start a clip and publish, while isOpened waits for the clip's hook. Start works
 * for the named door alone and may end by removing the component.
 */
#include "game/interaction/Door.h"

#include <spdlog/spdlog.h>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClipAsset.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/contracts/InventoryItemNames.h"
#include "game/flow/SavableData.h"
#include "game/interaction/LockingMechanism.h"
#include "game/interaction/SavedProgress.h"

namespace ProjectGrimhalde {

namespace {
// The ghost's room door once it has been opened, in its model's frame.
constexpr glm::vec3 GrimhaldeRoomDoorOpenedAngles{-90.0f, 0.0f, -90.0f};
}  // namespace

void Door::Reflect(Engine::TypeBuilder<Door>& type) {
    // Without the two registered methods the clips could not reach the flag: isOpened would stay
    // false and each press on an unlocked door would open it again.
    type.Field("animator", &Door::animator)
        .Field("lockingMechanism", &Door::lockingMechanism)
        .Field("audioSource", &Door::audioSource)
        .Field("openingSound", &Door::openingSound)
        .Field("closingSound", &Door::closingSound)
        .Field("tryingOpenSound", &Door::tryingOpenSound)
        .Method("SetOpenedState", &Door::SetOpenedState)
        .Method("SetClosedState", &Door::SetClosedState);
}

bool Door::IsGrimhaldeRoomDoor() const {
    return Name() == InventoryItemNames::GrimhaldeRoomDoor;
}

void Door::Start() {
    if (!IsGrimhaldeRoomDoor()) {
        return;
    }
    const SavableData* progress = SavedProgress("Door");
    if (progress == nullptr) {
        return;
    }
    // Once PressDoor has opened the door and taken the key, the key flag is false and the opened
    // flag true, so the next start skips this block and runs the one below.
    if (progress->HasGrimhaldeRoomKey) {
        if (LockingMechanism* lock = lockingMechanism.Get()) {
            lock->Unlock();
        }
        Engine::GameObject* voices = GetWorld().FindObjectByName("Audio_Voices");
        Engine::AudioSource* source =
            voices != nullptr ? voices->GetComponent<Engine::AudioSource>() : nullptr;
        if (source != nullptr) {
            source->Stop();
        } else {
            spdlog::warn("Door: '{}' found no 'Audio_Voices' with a sound to silence", Name());
        }
    }
    if (progress->IsGrimhaldeRoomDoorOpened) {
        GetTransform().SetLocalEulerAngles(GrimhaldeRoomDoorOpenedAngles);
        // Comes last because it gives up this component; the rotation set just before belongs to
        // the object's transform and stays.
        GetWorld().Destroy(*this);
    }
}

void Door::Interact(const InteractionCallback& occurred) {
    const LockingMechanism* lock = lockingMechanism.Get();
    if (lock != nullptr && !lock->IsLocked()) {
        if (isOpened) {
            Close();
        } else {
            Open();
        }
    } else {
        PlayOneShot(tryingOpenSound);
    }
    // Also called after a refused press: PressDoor depends on that to comment on a locked door.
    if (occurred) {
        occurred(*this);
    }
}

void Door::Open() {
    // The lock is not asked here, so PressDoor can open the door with the carried key. The save
    // precedes the event, so listeners find the opening already recorded; without saved progress
    // the door still opens, unsaved.
    if (IsGrimhaldeRoomDoor()) {
        if (SavableData* progress = SavedProgress("Door")) {
            progress->IsGrimhaldeRoomDoorOpened = true;
            SaveProgress();
        }
    }
    PlayOneShot(openingSound);
    if (Engine::Animator* opening = animator.Get()) {
        opening->Play("Door Opening");
    }
    _onOpen.Publish();
}

void Door::Close() {
    PlayOneShot(closingSound);
    if (Engine::Animator* closing = animator.Get()) {
        closing->Play("Door Closing");
    }
    _onClose.Publish();
}

void Door::SetOpenedState() {
    isOpened = true;
}

void Door::SetClosedState() {
    isOpened = false;
}

void Door::PlayOneShot(const std::shared_ptr<Engine::AudioClipAsset>& clip) const {
    if (Engine::AudioSource* source = audioSource.Get(); source != nullptr && clip != nullptr) {
        source->PlayOneShot(clip);
    }
}

}  // namespace ProjectGrimhalde
