#pragma once

#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/interaction/Door.h"

namespace Engine {
class Collider;
}

namespace ProjectGrimhalde {

class PuzzlePiece;

/// The door that opens when its five missing pieces are in. Its lock stays locked, so a press
/// only gives the trying-open sound; the interaction button inserts the carried pieces. Each
/// insertion is saved; the fifth opens the door (to `_openedLocalRotation`, collider off, saved),
/// and a door saved open starts open with its animator off and its pieces out of reach.
class PuzzleDoor final : public Door {
    ENGINE_OBJECT(PuzzleDoor, Door)
public:
    static void Reflect(Engine::TypeBuilder<PuzzleDoor>& type);

    /// Sound, the piece back in its place in the door (shown, collider off); the fifth piece
    /// opens the door; state "Inserted"; saved.
    void InsertPiece(PuzzlePiece& piece);
    /// The door's opening, then its open pose, collider off, IsPuzzleDoorOpened saved.
    void Open() override;
    /// Hook of the opening clip; the code never calls it.
    void OnOpeningAnimationFinished();

    size_t InsertedCount() const { return _insertedPuzzlePieces.size(); }

protected:
    void Start() override;

private:
    void DisableCollider() const;

    Engine::Handle<Engine::Collider> _collider;
    std::shared_ptr<Engine::AudioClipAsset> _puzzleInsertingSound;
    std::vector<Engine::Handle<PuzzlePiece>> _insertedPuzzlePieces;
    glm::quat _openedLocalRotation = Engine::Math::EulerToQuat({0.0f, 0.0f, 120.0f});
    static constexpr size_t _missingPieces = 5;
};

}  // namespace ProjectGrimhalde
