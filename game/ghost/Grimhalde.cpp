/*
 * Keeps the ghost's body, mover, renderer and voice in step with her state, and announces the
 * turning points to the rest of the game. Appear and Disappear switch the parts together; Scream
 * switches off body and mover at once and leaves the hiding to a timed StopScream. Collisions
 * reported by PhysicsInteraction lead to CatchPlayer, while game events arrive through the
 * dispatcher joined in Start. Catching the player and the framed photo both switch off her
 * scheduler as well.
 */
#include "game/ghost/Grimhalde.h"

#include <spdlog/spdlog.h>

#include "engine/audio/AudioClipAsset.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Clock.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/flow/GameEventsDispatcher.h"
#include "game/ghost/GrimhaldeAppearingBehaviour.h"
#include "game/ghost/PhysicsInteraction.h"
#include "game/player/MovementBehaviour.h"

namespace ProjectGrimhalde {

namespace {

// Looks the dispatcher up on each call; with none in the scene the event is dropped with a warning
// and the caller carries on.
void Publish(GameEvent gameEvent) {
    if (GameEventsDispatcher* dispatcher = GameEventsDispatcher::Instance()) {
        dispatcher->Publish(gameEvent);
    } else {
        spdlog::warn("Grimhalde finds no GameEventsDispatcher to announce {}",
                     Engine::EnumName(gameEvent));
    }
}

// Skips a part the scene leaves unwired, so the remaining parts still switch.
void SetComponentEnabled(Engine::Component* component, bool enabled) {
    if (component != nullptr) {
        component->SetEnabled(enabled);
    }
}

}  // namespace

void Grimhalde::Reflect(Engine::TypeBuilder<Grimhalde>& type) {
    // StopScream is registered because Scream schedules it by that name; both strings must change
    // together.
    type.Field("_movementBehaviour", &Grimhalde::_movementBehaviour)
        .Field("_appearingBehaviour", &Grimhalde::_appearingBehaviour)
        .Field("_physicsInteraction", &Grimhalde::_physicsInteraction)
        .Field("_faceLightEffect", &Grimhalde::_faceLightEffect)
        .Field("_audioSource", &Grimhalde::_audioSource)
        .Field("_screamingSound", &Grimhalde::_screamingSound)
        .Field("_playerCatchingSound", &Grimhalde::_playerCatchingSound)
        .Field("_renderer", &Grimhalde::_renderer)
        .Method("StopScream", &Grimhalde::StopScream);
}

void Grimhalde::Setup(MovementBehaviour* movementBehaviour, GrimhaldeAppearingBehaviour* appearing,
                      PhysicsInteraction* physicsInteraction, Engine::Light* faceLightEffect,
                      Engine::AudioSource* audioSource,
                      std::shared_ptr<Engine::AudioClipAsset> scream,
                      std::shared_ptr<Engine::AudioClipAsset> catching,
                      Engine::MeshRenderer* renderer) {
    _movementBehaviour = movementBehaviour;
    _appearingBehaviour = appearing;
    _physicsInteraction = physicsInteraction;
    _faceLightEffect = faceLightEffect;
    _audioSource = audioSource;
    _screamingSound = std::move(scream);
    _playerCatchingSound = std::move(catching);
    _renderer = renderer;
    // Awake tests the same flag, so whichever runs first subscribes and one touch is not handled
    // twice.
    if (!_subscribedToCollisions && physicsInteraction != nullptr) {
        physicsInteraction->OnCollision.Subscribe(this, &Grimhalde::HandleCollision);
        _subscribedToCollisions = true;
    }
}

void Grimhalde::Awake() {
    if (PhysicsInteraction* physics = _physicsInteraction.Get()) {
        if (!_subscribedToCollisions) {
            physics->OnCollision.Subscribe(this, &Grimhalde::HandleCollision);
            _subscribedToCollisions = true;
        }
    } else {
        spdlog::error("Grimhalde on '{}' has no PhysicsInteraction; she can never catch anyone",
                      Name());
    }
}

void Grimhalde::Start() {
    if (GameEventsDispatcher* dispatcher = GameEventsDispatcher::Instance()) {
        dispatcher->OnEventPublished.Subscribe(this, &Grimhalde::HandleGameEvent);
    } else {
        spdlog::warn("Grimhalde on '{}' finds no GameEventsDispatcher", Name());
    }
}

void Grimhalde::Appear() {
    SetComponentEnabled(_physicsInteraction.Get(), true);
    SetComponentEnabled(_movementBehaviour.Get(), true);
    SetComponentEnabled(_renderer.Get(), true);
    if (Engine::AudioSource* voice = _audioSource.Get()) {
        // Set at each appearance because Scream leaves this same source at pitch 1.
        voice->SetPitch(0.8f);
        voice->Play();
    }
    // State and time are stored before the event goes out, so a subscriber that asks already reads
    // Present and the new time.
    _state = GrimhaldeState::Present;
    _appearedAt = Engine::Time::GameTime();
    Appeared.Publish();
}

void Grimhalde::Disappear() {
    SetComponentEnabled(_physicsInteraction.Get(), false);
    SetComponentEnabled(_movementBehaviour.Get(), false);
    SetComponentEnabled(_renderer.Get(), false);
    if (Engine::AudioSource* voice = _audioSource.Get()) {
        voice->Stop();
    }
    _state = GrimhaldeState::Absent;
    Disappeared.Publish();
}

void Grimhalde::Scream() {
    if (Engine::AudioSource* voice = _audioSource.Get()) {
        voice->SetPitch(1.0f);
        // Louder than her voice, yet below full scale beside the player (the clip peaks at
        // -3 dBFS; times her voice's 0.9 this stays under -1 dBFS, where a clipped scream would
        // crackle).
        voice->PlayOneShot(_screamingSound, 1.4f);
    }
    // The renderer stays on: she can be seen while she screams, but no longer moves or catches.
    // Disappear hides her later.
    SetComponentEnabled(_physicsInteraction.Get(), false);
    SetComponentEnabled(_movementBehaviour.Get(), false);
    _state = GrimhaldeState::Screaming;
    Publish(GameEvent::GrimhaldeScreamingStart);
    // Runs on game time: a scream begun at 12.0 s ends at 12.8 s with the default duration, later
    // if time is frozen in between.
    Invoke("StopScream", _screamingDuration);
}

// The end of the scream is announced first, so GrimhaldeScreamingEnd reaches its listeners before
// Disappeared does.
void Grimhalde::StopScream() {
    Publish(GameEvent::GrimhaldeScreamingEnd);
    Disappear();
}

// Leaves the renderer on, so she stays in view before the player. The state is set before
// publishing, so listeners already read Caught.
void Grimhalde::CatchPlayer() {
    _state = GrimhaldeState::Caught;
    Publish(GameEvent::PlayerCatched);
    if (Engine::AudioSource* voice = _audioSource.Get()) {
        voice->PlayOneShot(_playerCatchingSound, 0.8f);
    }
    SetComponentEnabled(_movementBehaviour.Get(), false);
    // Ends the schedule, which could otherwise time out this appearance and hide her.
    SetComponentEnabled(_appearingBehaviour.Get(), false);
    SetComponentEnabled(_physicsInteraction.Get(), false);
    if (Engine::Light* faceLight = _faceLightEffect.Get()) {
        // Activates the light's whole object, which may be inactive in the scene until now.
        faceLight->GetGameObject().SetActive(true);
    }
}

void Grimhalde::HandleCollision(const Engine::Collision& collision) {
    // The object can be null; walls, furniture and anything else without the Player tag are
    // ignored.
    const Engine::GameObject* other = collision.GetGameObject();
    if (other != nullptr && other->CompareTag("Player")) {
        CatchPlayer();
    }
}

void Grimhalde::HandleGameEvent(GameEvent gameEvent) {
    if (gameEvent == GameEvent::FramedPhotoTaken) {
        Disappear();
        // Hiding her is not enough, since a running schedule would bring her back.
        SetComponentEnabled(_appearingBehaviour.Get(), false);
    }
}

}  // namespace ProjectGrimhalde
