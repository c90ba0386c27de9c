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

/// The key has gone into the lock: used, or picked up and no longer carried (the lock is the only
/// way out of the inventory, and a run can end between the inventory's save and the key's).
bool KeyWentIntoTheLock(const SavableData& progress) {
    return progress.IsTrapdoorKeyUsed ||
           (progress.IsTrapdoorKeyPickuped && !progress.HasTrapdoorKey);
}
}  // namespace

void Trapdoor::Reflect(Engine::TypeBuilder<Trapdoor>& type) {
    type.Field("_animator", &Trapdoor::_animator)
        .Field("_key", &Trapdoor::_key)
        .Field("_audioSource", &Trapdoor::_audioSource)
        .Method("StartOpeningAnimation", &Trapdoor::StartOpeningAnimation);
}

void Trapdoor::Start() {
    SavableData* progress = SavedProgress("Trapdoor");
    // The hatch opens when the key's clip ends, and nothing saves that at once: a run caught or
    // killed before then left the key spent and the hatch shut for good. The key's own save
    // already tells that the hatch was on its way open.
    if (progress != nullptr && !progress->IsCellarTrapdoorOpened && KeyWentIntoTheLock(*progress)) {
        spdlog::info(
            "Trapdoor: the key went into the lock before the hatch opened; it starts open");
        progress->IsCellarTrapdoorOpened = true;
    }
    if (progress != nullptr && progress->IsCellarTrapdoorOpened) {
        if (Engine::Animator* opening = _animator.Get()) {
            opening->SetEnabled(false);
        }
        GetTransform().SetLocalEulerAngles(OpenedAngles);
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
