/*
 * Collects puzzle pieces and opens once enough are in. InsertPiece places a piece, counts it,
 * opens the door if it completes the set and saves the piece's state. Start rebuilds the same
 * situation from saved progress: an opened door gets its final pose directly, otherwise each piece
 * saved as inserted goes through InsertPiece again.
 */
#include "game/interaction/PuzzleDoor.h"

#include "game/interaction/LockingMechanism.h"

#include <spdlog/spdlog.h>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClipAsset.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/flow/SavableData.h"
#include "game/interaction/PuzzlePiece.h"
#include "game/interaction/PuzzlePieceStates.h"
#include "game/interaction/SavedProgress.h"

namespace ProjectGrimhalde {

void PuzzleDoor::Reflect(Engine::TypeBuilder<PuzzleDoor>& type) {
    type.Field("_collider", &PuzzleDoor::_collider)
        .Field("_puzzleInsertingSound", &PuzzleDoor::_puzzleInsertingSound)
        .Field("_openedLocalRotation", &PuzzleDoor::_openedLocalRotation)
        .Method("OnOpeningAnimationFinished", &PuzzleDoor::OnOpeningAnimationFinished);
}

void PuzzleDoor::Start() {
    SavableData* progress = SavedProgress("PuzzleDoor");
    if (progress == nullptr) {
        return;
    }
    // An opened door is restored without replaying anything: the animator is switched off and the
    // saved rotation set by hand. Returning here keeps the pieces from being counted and the door
    // from opening a second time.
    if (progress->IsPuzzleDoorOpened) {
        if (Engine::Animator* opening = animator.Get()) {
            opening->SetEnabled(false);
        }
        GetTransform().SetLocalRotation(_openedLocalRotation);
        DisableCollider();
        for (PuzzlePiece* piece : GetGameObject().GetComponentsInChildren<PuzzlePiece>(true)) {
            piece->DisableInteractivity();
        }
        return;
    }
    for (int number = PuzzlePieceStates::FirstNumber; number <= PuzzlePieceStates::LastNumber;
         ++number) {
        // The result is dereferenced unchecked, so every number from FirstNumber to LastNumber
        // must have a state.
        if (*PuzzlePieceStates::StateOf(*progress, number) != PuzzlePieceStates::Inserted) {
            continue;
        }
        const std::string name = PuzzlePieceStates::ObjectName(number);
        Engine::GameObject* object = GetWorld().FindObjectByName(name);
        PuzzlePiece* piece = object != nullptr ? object->GetComponent<PuzzlePiece>() : nullptr;
        if (piece == nullptr) {
            spdlog::warn(
                "PuzzleDoor: the saved progress says '{}' is inserted, but the scene has "
                "no such piece; skipped",
                name);
            continue;
        }
        // The list of inserted pieces is not saved, so the count is rebuilt by real insertions.
        // Each one plays the sound and saves again, and a complete set opens the door.
        InsertPiece(*piece);
    }
}

void PuzzleDoor::InsertPiece(PuzzlePiece& piece) {
    PlayOneShot(_puzzleInsertingSound);
    _insertedPuzzlePieces.emplace_back(&piece);
    Engine::Transform& placed = piece.GetTransform();
    // Parent first: the rotation below is relative to the door, and reparenting with the world
    // pose kept would recompute one set earlier. The position, by contrast, is a world position.
    placed.SetParent(&GetTransform(), true);
    placed.SetPosition(piece.PositionInPuzzleDoor());
    placed.SetLocalRotation(piece.LocalRotationInPuzzleDoor());
    piece.DisableInteractivity();
    piece.SetVisibility(true);
    // Tested for equality, so only the insertion that reaches the number opens the door. The list
    // is not checked for repeats: the same piece inserted twice counts twice.
    if (_insertedPuzzlePieces.size() == _missingPieces) {
        Open();
    }
    // Comes after Open, so the completing piece causes two saves, first the opened door and then
    // the piece. A piece whose name has no state is still placed and counted.
    if (SavableData* progress = SavedProgress("PuzzleDoor")) {
        if (std::string* state =
                PuzzlePieceStates::StateOf(*progress, PuzzlePieceStates::NumberOf(piece.Name()))) {
            *state = PuzzlePieceStates::Inserted;
        }
        SaveProgress();
    }
}

void PuzzleDoor::Open() {
    // The qualified call runs the base door's opening; unqualified it would call this method again
    // without end.
    Door::Open();
    GetTransform().SetLocalRotation(_openedLocalRotation);
    DisableCollider();
    if (SavableData* progress = SavedProgress("PuzzleDoor")) {
        progress->IsPuzzleDoorOpened = true;
        SaveProgress();
    }
}

void PuzzleDoor::OnOpeningAnimationFinished() {
    isOpened = true;
}

// Shared by Open and the restore in Start, so both leave the door with its collider off.
void PuzzleDoor::DisableCollider() const {
    if (Engine::Collider* collider = _collider.Get()) {
        collider->SetEnabled(false);
    }
}

}  // namespace ProjectGrimhalde
