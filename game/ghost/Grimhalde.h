#pragma once

#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "game/contracts/IGhostPresence.h"
#include "game/flow/GameEvent.h"
#include "game/ghost/GrimhaldeState.h"
#include "game/player/Character.h"

namespace Engine {
class AudioClipAsset;
class AudioSource;
class Light;
class MeshRenderer;
struct Collision;
}  // namespace Engine

namespace ProjectGrimhalde {

class GrimhaldeAppearingBehaviour;
class MovementBehaviour;
class PhysicsInteraction;

/// The ghost. Mostly absent (hidden, without collision, silent, still); the scheduler makes her
/// appear behind or beside the player, the torch makes her scream and vanish, and touching the
/// player catches him.
class Grimhalde final : public Character, public IGhostPresence {
    ENGINE_OBJECT(Grimhalde, Character)
public:
    static void Reflect(Engine::TypeBuilder<Grimhalde>& type);

    /// From the start of a scream to her disappearance, in seconds of game time.
    float _screamingDuration = 0.8f;

    Engine::Event<> Appeared;
    /// Raised by every Disappear(), also when she was already gone.
    Engine::Event<> Disappeared;

    Engine::Event<>& AppearedEvent() override { return Appeared; }
    Engine::Event<>& DisappearedEvent() override { return Disappeared; }
    Engine::Transform& PresenceTransform() const override { return GetTransform(); }

    void Appear();
    void Disappear();
    void Scream();
    void CatchPlayer();

    GrimhaldeState State() const { return _state; }
    /// Game time of her latest appearance; negative before the first.
    double AppearedAt() const { return _appearedAt; }

    /// Scene wiring for tests and tools.
    void Setup(MovementBehaviour* movementBehaviour, GrimhaldeAppearingBehaviour* appearing,
               PhysicsInteraction* physicsInteraction, Engine::Light* faceLightEffect,
               Engine::AudioSource* audioSource, std::shared_ptr<Engine::AudioClipAsset> scream,
               std::shared_ptr<Engine::AudioClipAsset> catching, Engine::MeshRenderer* renderer);

protected:
    void Awake() override;
    void Start() override;

private:
    void StopScream();
    void HandleCollision(const Engine::Collision& collision);
    void HandleGameEvent(GameEvent gameEvent);

    Engine::Handle<MovementBehaviour> _movementBehaviour;
    Engine::Handle<GrimhaldeAppearingBehaviour> _appearingBehaviour;
    Engine::Handle<PhysicsInteraction> _physicsInteraction;
    Engine::Handle<Engine::Light> _faceLightEffect;
    Engine::Handle<Engine::AudioSource> _audioSource;
    std::shared_ptr<Engine::AudioClipAsset> _screamingSound;
    std::shared_ptr<Engine::AudioClipAsset> _playerCatchingSound;
    Engine::Handle<Engine::MeshRenderer> _renderer;
    GrimhaldeState _state = GrimhaldeState::Absent;
    double _appearedAt = -1.0;
    bool _subscribedToCollisions = false;
};

}  // namespace ProjectGrimhalde
