#pragma once

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"

namespace ProjectGrimhalde {

/// What every toy bear scare shares: the bear shows up at one of its points and vanishes with
/// its sound as soon as the player comes close. Sits on a child of the bear's root, and moves
/// that root; the subclasses decide when the bear shows.
class ToyBearAppearingBehavior : public Engine::Component {
    ENGINE_OBJECT(ToyBearAppearingBehavior, Engine::Component)
public:
    static void Reflect(Engine::TypeBuilder<ToyBearAppearingBehavior>& type);

    ~ToyBearAppearingBehavior() override = 0;

    /// Moves the bear's root to the point (its rotation is left alone) and shows the bear,
    /// silently.
    virtual void Appear(Engine::Transform& point);
    /// Plays the vanishing sound and hides the bear; the sound plays also when it is already
    /// hidden.
    virtual void Disappear();

    /// Whether the bear can be seen.
    bool IsShown() const;
    /// The object the scares move: this component's parent, or its own when it has none.
    Engine::Transform& BearRoot() const;

    /// Scene wiring for tests and tools.
    void Setup(std::vector<Engine::Transform*> points, Engine::Transform* player,
               Engine::MeshRenderer* renderer, Engine::Collider* collider,
               Engine::AudioSource* vanishingSound);

    /// Closer than this to the player (world units), a shown bear vanishes.
    static constexpr float disappearingDistanceToPlayer = 1.7f;

protected:
    void Update() override;

    std::vector<Engine::Handle<Engine::Transform>> appearingPoints;
    Engine::Handle<Engine::Transform> playerTransform;
    Engine::Handle<Engine::MeshRenderer> toyBearRenderer;
    Engine::Handle<Engine::Collider> toyBearCollider;
    Engine::Handle<Engine::AudioSource> audioSource;
};

}  // namespace ProjectGrimhalde
