#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace ProjectGrimhalde {

class PuzzlePiece;

/// Scatters the puzzle pieces over distinct, randomly chosen spawn points at the start of a new
/// game (recorded as "InMansion" with each point's index, not saved at once), and on every later
/// start puts each piece still lying in the mansion back at its saved point.
///
/// With fewer spawn points than pieces, the pieces that find no free point stay where they are
/// and an error is logged, instead of searching for ever.
class PuzzlePieceSpawner final : public Engine::Component {
    ENGINE_OBJECT(PuzzlePieceSpawner, Engine::Component)
public:
    static void Reflect(Engine::TypeBuilder<PuzzlePieceSpawner>& type);

    void SpawnPiecesInRandomPositions();
    /// A uniformly random index of a point not yet given out in this scatter; -1 when every
    /// point is taken.
    int GetRandomEmptyPointIndex() const;
    /// The piece at the point's position, its local rotation the point's world rotation, then
    /// under the point (world pose kept).
    void SetPiecePosition(PuzzlePiece& piece, int pointIndex) const;

protected:
    void Start() override;

private:
    bool IsTaken(const Engine::Transform* point) const;

    std::vector<Engine::Handle<PuzzlePiece>> _pieces = std::vector<Engine::Handle<PuzzlePiece>>(5);
    std::vector<Engine::Handle<Engine::Transform>> _spawnPoints;
    std::vector<Engine::Handle<Engine::Transform>> _takenPoints;
};

}  // namespace ProjectGrimhalde
