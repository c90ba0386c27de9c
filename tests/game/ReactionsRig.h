#pragma once

#include "engine/core/GameObject.h"
#include "game/player/PlayerGrimhaldeInteractionBehaviour.h"
#include "game/player/Rotator.h"
#include "game/player/ShakingEffect.h"
#include "tests/game/GameTestWorld.h"

namespace GrimhaldeTest {

/// The player's reactions to the ghost: a camera with its (switched off) shake at the head's
/// height, her face to the left, and the catch's turn towards it.
struct ReactionsRig {
    explicit ReactionsRig(GameTestWorld& test) {
        Engine::GameObject& head = test.world.CreateObject("Camera");
        head.GetTransform().SetPosition({0.0f, 1.6f, 0.0f});
        camera = &head;
        shaking = &head.AddComponent<ProjectGrimhalde::ShakingEffect>();
        shaking->SetEnabled(false);
        face = &test.world.CreateObject("Face");
        face->GetTransform().SetPosition({-2.0f, 1.8f, 0.0f});
        rotator = &test.world.CreateObject("CatchTurn").AddComponent<ProjectGrimhalde::Rotator>();
        rotator->Setup(&face->GetTransform(), &head.GetTransform());
        rotator->SetEnabled(false);
        reactions = &test.world.CreateObject("Reactions")
                         .AddComponent<ProjectGrimhalde::PlayerGrimhaldeInteractionBehaviour>();
        reactions->Setup(shaking, rotator);
    }

    Engine::GameObject* camera = nullptr;
    Engine::GameObject* face = nullptr;
    ProjectGrimhalde::ShakingEffect* shaking = nullptr;
    ProjectGrimhalde::Rotator* rotator = nullptr;
    ProjectGrimhalde::PlayerGrimhaldeInteractionBehaviour* reactions = nullptr;
};

}  // namespace GrimhaldeTest
