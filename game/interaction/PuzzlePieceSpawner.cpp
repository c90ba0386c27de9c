/*
 * Decides at scene start where the loose pieces lie, from the progress record. Without recorded
 * progress it scatters them, noting each piece's point in `_takenPoints` so that no point is drawn
 * twice, and writes state and index to the record. With progress it reads the same two fields back
 * and repeats the placement. Both paths end in SetPiecePosition, which expects an index already
 * checked against `_spawnPoints`.
 */
#include "game/interaction/PuzzlePieceSpawner.h"

#include <spdlog/spdlog.h>

#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/flow/SavableData.h"
#include "game/interaction/PuzzlePiece.h"
#include "game/interaction/PuzzlePieceStates.h"
#include "game/interaction/SavedProgress.h"

namespace ProjectGrimhalde {

void PuzzlePieceSpawner::Reflect(Engine::TypeBuilder<PuzzlePieceSpawner>& type) {
    type.Field("_pieces", &PuzzlePieceSpawner::_pieces)
        .Field("_spawnPoints", &PuzzlePieceSpawner::_spawnPoints);
}

void PuzzlePieceSpawner::Start() {
    SavableData* progress = SavedProgress("PuzzlePieceSpawner");
    // Without a record, a new game cannot be told from a continued one, so the pieces are left
    // where they are.
    if (progress == nullptr) {
        return;
    }
    if (!progress->HasProgress) {
        SpawnPiecesInRandomPositions();
        return;
    }
    for (int number = PuzzlePieceStates::FirstNumber; number <= PuzzlePieceStates::LastNumber;
         ++number) {
        // Dereferenced unchecked because the loop's range, 4 to 8, is exactly the range for which
        // StateOf and PositionIndexOf return a field. Pieces carried or inserted are skipped.
        if (*PuzzlePieceStates::StateOf(*progress, number) != PuzzlePieceStates::InMansion) {
            continue;
        }
        const std::string name = PuzzlePieceStates::ObjectName(number);
        Engine::GameObject* object = GetWorld().FindObjectByName(name);
        PuzzlePiece* piece = object != nullptr ? object->GetComponent<PuzzlePiece>() : nullptr;
        const int index = *PuzzlePieceStates::PositionIndexOf(*progress, number);
        // The index comes from the saved record and the points from the scene, so the two may
        // disagree: with 6 points, a saved 6 is rejected and 5 is the last accepted. The range
        // tests must stay ahead of the element access.
        if (piece == nullptr || index < 0 || index >= static_cast<int>(_spawnPoints.size()) ||
            _spawnPoints[static_cast<size_t>(index)] == nullptr) {
            spdlog::warn(
                "PuzzlePieceSpawner: cannot put '{}' back at spawn point {} ({} points); "
                "it stays where the scene put it",
                name, index, _spawnPoints.size());
            continue;
        }
        SetPiecePosition(*piece, index);
    }
}

void PuzzlePieceSpawner::SpawnPiecesInRandomPositions() {
    SavableData* progress = SavedProgress("PuzzlePieceSpawner");
    for (const auto& slot : _pieces) {
        PuzzlePiece* piece = slot.Get();
        if (piece == nullptr || _spawnPoints.empty()) {
            return;  // an empty slot or no points: the rest stay in the door
        }
        const int index = GetRandomEmptyPointIndex();
        if (index < 0) {
            spdlog::error(
                "PuzzlePieceSpawner: {} spawn points for {} pieces; '{}' and the pieces "
                "after it stay in the door",
                _spawnPoints.size(), _pieces.size(), piece->Name());
            return;
        }
        // Marked before the next draw; this list is what makes the points distinct.
        _takenPoints.push_back(_spawnPoints[static_cast<size_t>(index)]);
        SetPiecePosition(*piece, index);
        const int number = PuzzlePieceStates::NumberOf(piece->Name());
        // NumberOf gives 0 for a name outside the set, and the field lookups would then return
        // nullptr. Such a piece is still placed, but not recorded.
        if (progress != nullptr && number != 0) {
            *PuzzlePieceStates::StateOf(*progress, number) = PuzzlePieceStates::InMansion;
            *PuzzlePieceStates::PositionIndexOf(*progress, number) = index;
        }
    }
}

bool PuzzlePieceSpawner::IsTaken(const Engine::Transform* point) const {
    for (const auto& taken : _takenPoints) {
        if (taken.Get() == point) {
            return true;
        }
    }
    return false;
}

int PuzzlePieceSpawner::GetRandomEmptyPointIndex() const {
    std::vector<int> free;
    for (size_t i = 0; i < _spawnPoints.size(); ++i) {
        if (!IsTaken(_spawnPoints[i].Get())) {
            free.push_back(static_cast<int>(i));
        }
    }
    // The draw below ends only if at least one point is free, so this test has to come first. With
    // points 0 to 3 and 1 and 2 taken, `free` holds 0 and 3, and the loop redraws whenever 1 or 2
    // comes up.
    if (free.empty()) {
        return -1;
    }
    // Drawing among all points until a free one comes up: the same uniform choice among the
    // free points, but it cannot run for ever.
    for (;;) {
        const int index = Engine::Random::RangeInt(0, static_cast<int>(_spawnPoints.size()));
        if (!IsTaken(_spawnPoints[static_cast<size_t>(index)].Get())) {
            return index;
        }
    }
}

void PuzzlePieceSpawner::SetPiecePosition(PuzzlePiece& piece, int pointIndex) const {
    Engine::Transform* point = _spawnPoints[static_cast<size_t>(pointIndex)].Get();
    if (point == nullptr) {
        return;
    }
    Engine::Transform& placed = piece.GetTransform();
    placed.SetPosition(point->Position());
    placed.SetLocalRotation(point->Rotation());
    // Parented after the pose is set, because the rotation above is written as a local one, while
    // the piece still has its old parent.
    placed.SetParent(point, true);
}

}  // namespace ProjectGrimhalde
