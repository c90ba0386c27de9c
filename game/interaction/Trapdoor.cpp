/*
 * Opens the trapdoor once its key reports having been used, or shows it open from the start if the
 * record says so. Start picks one of the two paths: the open pose, or a subscription that later
 * runs StartOpeningAnimation, which sets the flag that Start reads next time.
 */
#include "game/interaction/Trapdoor.h"

#include "game/interaction/LockingMechanism.h"

#include <spdlog/spdlog.h>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClipAsset.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/FieldCodecs.h"
#include "game/flow/SavableData.h"
#include "game/interaction/Key.h"
#include "game/interaction/SavedProgress.h"

namespace ProjectGrimhalde {

namespace {
constexpr glm::vec3 OpenedAngles{-61.2f, 0.0f, 0.0f};
}

void Trapdoor::Reflect(Engine::TypeBuilder<Trapdoor>& type) {
    type.Field("_animator", &Trapdoor::_animator)
        .Field("_key", &Trapdoor::_key)
        .Field("_audioSource", &Trapdoor::_audioSource)
        .Method("StartOpeningAnimation", &Trapdoor::StartOpeningAnimation);
}

void Trapdoor::Start() {
    const SavableData* progress = SavedProgress("Trapdoor");
    if (progress != nullptr && progress->IsCellarTrapdoorOpened) {
        if (Engine::Animator* opening = _animator.Get()) {
            // Switched off so that the animator does not drive the pose set below.
            opening->SetEnabled(false);
        }
        GetTransform().SetLocalEulerAngles(OpenedAngles);
        // Leaves before subscribing, so a trapdoor already open never replays its opening.
        return;
    }
    if (Key* key = _key.Get()) {
        key->Used.Subscribe(this, &Trapdoor::StartOpeningAnimation);
    } else {
        spdlog::error("Trapdoor: '{}' has no key to wait for; it will never open", Name());
    }
}

void Trapdoor::StartOpeningAnimation() {
    if (Engine::AudioSource* source = _audioSource.Get()) {
        source->Play();
    }
    if (Engine::Animator* opening = _animator.Get()) {
        opening->SetTrigger("Opening");
    }
    if (SavableData* progress = SavedProgress("Trapdoor")) {
        // Changes only the record in memory; it reaches the file with the next save made
        // elsewhere, such as a puzzle piece pickup.
        progress->IsCellarTrapdoorOpened = true;
    }
}

}  // namespace ProjectGrimhalde
