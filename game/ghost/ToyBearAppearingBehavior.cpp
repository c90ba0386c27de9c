/*
 * Shows and hides the toy bear for the scares built on it: Appear moves the root and switches
 * renderer and collider on, and Update calls Disappear once the player is near. The renderer's
 * enabled flag doubles as the record of whether the bear is shown.
 */
#include "game/ghost/ToyBearAppearingBehavior.h"

#include <glm/geometric.hpp>

#include "engine/core/FieldCodecs.h"

namespace ProjectGrimhalde {

void ToyBearAppearingBehavior::Reflect(Engine::TypeBuilder<ToyBearAppearingBehavior>& type) {
    type.Field("appearingPoints", &ToyBearAppearingBehavior::appearingPoints)
        .Field("playerTransform", &ToyBearAppearingBehavior::playerTransform)
        .Field("toyBearRenderer", &ToyBearAppearingBehavior::toyBearRenderer)
        .Field("toyBearCollider", &ToyBearAppearingBehavior::toyBearCollider)
        .Field("audioSource", &ToyBearAppearingBehavior::audioSource);
}

// Abstract only through its destructor: the subclasses add when, not how.
ToyBearAppearingBehavior::~ToyBearAppearingBehavior() = default;

void ToyBearAppearingBehavior::Setup(std::vector<Engine::Transform*> points,
                                     Engine::Transform* player, Engine::MeshRenderer* renderer,
                                     Engine::Collider* collider,
                                     Engine::AudioSource* vanishingSound) {
    appearingPoints.assign(points.begin(), points.end());
    playerTransform = player;
    toyBearRenderer = renderer;
    toyBearCollider = collider;
    audioSource = vanishingSound;
}

// Moving and measuring both go through this root, so the distance is taken from the object that
// Appear placed.
Engine::Transform& ToyBearAppearingBehavior::BearRoot() const {
    Engine::Transform* parent = GetTransform().Parent();
    return parent != nullptr ? *parent : GetTransform();
}

bool ToyBearAppearingBehavior::IsShown() const {
    return toyBearRenderer != nullptr && toyBearRenderer->Enabled();
}

void ToyBearAppearingBehavior::Update() {
    // Disappear plays its sound on every call, so without this test a hidden bear would sound
    // again each frame.
    if (!toyBearRenderer->Enabled()) {
        return;
    }
    // At exactly the distance the bear stays.
    if (glm::distance(BearRoot().Position(), playerTransform->Position()) <
        disappearingDistanceToPlayer) {
        // Height counts in the distance: at 1.6 units she vanishes, at 1.7 she stays.
        Disappear();
    }
}

void ToyBearAppearingBehavior::Appear(Engine::Transform& point) {
    // Moved before being shown, so the bear is not revealed at its old place.
    BearRoot().SetPosition(point.Position());
    toyBearRenderer->SetEnabled(true);
    toyBearCollider->SetEnabled(true);
}

void ToyBearAppearingBehavior::Disappear() {
    audioSource->Play();
    toyBearRenderer->SetEnabled(false);
    toyBearCollider->SetEnabled(false);
}

}  // namespace ProjectGrimhalde
