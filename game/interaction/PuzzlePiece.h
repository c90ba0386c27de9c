#pragma once

#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/contracts/IInteractable.h"
#include "game/contracts/IInventoryItem.h"

namespace Engine {
class AudioClipAsset;
class AudioSource;
class Collider;
class MeshRenderer;
}  // namespace Engine

namespace ProjectGrimhalde {

/// One of the five missing pieces of the puzzle door, authored in its place inside the door
/// ("PuzzlePiece_4" ... "PuzzlePiece_8"); that place, taken when the piece is created, is the
/// pose it goes back to when inserted. Its item name is always "PuzzlePiece".
class PuzzlePiece final : public Engine::Component, public IInteractable, public IInventoryItem {
    ENGINE_OBJECT(PuzzlePiece, Engine::Component)
public:
    static void Reflect(Engine::TypeBuilder<PuzzlePiece>& type);

    std::string ItemName() const override;
    /// Picks the piece up: sound, collider off, hidden, state "InInventory", saved; then
    /// `occurred` with the piece (the interaction button adds it to the inventory).
    void Interact(const InteractionCallback& occurred) override;
    void SetInventoryAsParent(Engine::Transform& inventoryTransform) override;

    /// World position and local rotation the piece had when created, inside the door.
    const glm::vec3& PositionInPuzzleDoor() const { return _positionInPuzzleDoor; }
    const glm::quat& LocalRotationInPuzzleDoor() const { return _localRotationInPuzzleDoor; }

    void DisableInteractivity();
    void SetVisibility(bool value);

protected:
    void Awake() override;

private:
    Engine::Handle<Engine::Collider> _collider;
    Engine::Handle<Engine::MeshRenderer> _meshRenderer;
    Engine::Handle<Engine::AudioSource> _audioSource;
    std::shared_ptr<Engine::AudioClipAsset> _pickupSound;
    glm::vec3 _positionInPuzzleDoor{0.0f};
    glm::quat _localRotationInPuzzleDoor{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace ProjectGrimhalde
