/*
 * Answers a press by scheduling a scene load, with an optional door sound first. Interact only
 * starts the timer; RequestSceneSwitching looks up the switcher when the timer fires, so a missing
 * one is reported then and not at the press.
 */
#include "game/interaction/SceneSwitchingTrigger.h"

#include <spdlog/spdlog.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "game/flow/ScenesSwitcher.h"

namespace ProjectGrimhalde {

void SceneSwitchingTrigger::Reflect(Engine::TypeBuilder<SceneSwitchingTrigger>& type) {
    type.Field("_requestedScene", &SceneSwitchingTrigger::_requestedScene)
        .Method("RequestSceneSwitching", &SceneSwitchingTrigger::RequestSceneSwitching);
}

void SceneSwitchingTrigger::Interact(const InteractionCallback& /*onInteraction*/) {
    if (Name() == "CellarDoor") {
        if (auto* source = GetGameObject().GetComponentInChildren<Engine::AudioSource>()) {
            source->Play();
        }
    }
    // The delayed call is found by the name registered in Reflect, so the two strings have to
    // change together.
    Invoke("RequestSceneSwitching", 0.3f);
}

void SceneSwitchingTrigger::RequestSceneSwitching() {
    if (ScenesSwitcher* switcher = ScenesSwitcher::Instance()) {
        switcher->LoadScene(_requestedScene);
    } else {
        spdlog::error("SceneSwitchingTrigger: '{}' has no ScenesSwitcher to load {}", Name(),
                      Engine::EnumName(_requestedScene));
    }
}

}  // namespace ProjectGrimhalde
