/*
 * Takes a puzzle piece from the world into the player's possession and remembers the pose it must
 * return to in the door. Awake records that pose, Interact hides the piece, saves its new state
 * and only then hands it to the caller, and SetInventoryAsParent attaches it to the inventory. The
 * pieces share one item name, so the object name is what selects a piece's own state field.
 */
#include "game/interaction/PuzzlePiece.h"

#include "engine/audio/AudioClipAsset.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/contracts/InventoryItemNames.h"
#include "game/flow/SavableData.h"
#include "game/interaction/PuzzlePieceStates.h"
#include "game/interaction/SavedProgress.h"

namespace ProjectGrimhalde {

void PuzzlePiece::Reflect(Engine::TypeBuilder<PuzzlePiece>& type) {
    type.Field("_collider", &PuzzlePiece::_collider)
        .Field("_meshRenderer", &PuzzlePiece::_meshRenderer)
        .Field("_audioSource", &PuzzlePiece::_audioSource)
        .Field("_pickupSound", &PuzzlePiece::_pickupSound)
        .Method("DisableInteractivity", &PuzzlePiece::DisableInteractivity);
}

std::string PuzzlePiece::ItemName() const {
    return std::string(InventoryItemNames::PuzzlePiece);
}

void PuzzlePiece::Awake() {
    // Every piece is authored inside the door: this is where insertion puts it back.
    _positionInPuzzleDoor = GetTransform().Position();
    // Local, unlike the position above, so it gives the same facing only under a parent oriented
    // like the original one.
    _localRotationInPuzzleDoor = GetTransform().LocalRotation();
}

void PuzzlePiece::Interact(const InteractionCallback& occurred) {
    if (Engine::AudioSource* source = _audioSource.Get(); source != nullptr && _pickupSound) {
        source->PlayOneShot(_pickupSound);
    }
    DisableInteractivity();
    SetVisibility(false);
    if (SavableData* progress = SavedProgress("PuzzlePiece")) {
        // "PuzzlePiece_5" gives 5 and that piece's field; a name outside 4 to 8 gives 0, then
        // nullptr, and no state changes, though the save below still runs.
        if (std::string* state =
                PuzzlePieceStates::StateOf(*progress, PuzzlePieceStates::NumberOf(Name()))) {
            *state = PuzzlePieceStates::InInventory;
        }
        SaveProgress();
    }
    if (occurred) {
        occurred(*this);
    }
}

void PuzzlePiece::SetInventoryAsParent(Engine::Transform& inventoryTransform) {
    // Keeps the world pose, unlike a key, which is moved to its holder's origin.
    GetTransform().SetParent(&inventoryTransform, true);
    DisableInteractivity();
    SetVisibility(false);
}

void PuzzlePiece::DisableInteractivity() {
    if (Engine::Collider* collider = _collider.Get()) {
        collider->SetEnabled(false);
    }
}

void PuzzlePiece::SetVisibility(bool value) {
    if (Engine::MeshRenderer* renderer = _meshRenderer.Get()) {
        renderer->SetEnabled(value);
    }
}

}  // namespace ProjectGrimhalde
