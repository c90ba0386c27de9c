/*
 * Switches mesh renderers off when the pause screen opens and back on when it closes, driven by
 * the events of the GameEventsDispatcher found in Start. The list filled by Hide is what Show
 * works from, so the two must run as a pair.
 */
#include "game/ui/HiddenUnderScreens.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/flow/GameEventsDispatcher.h"

namespace ProjectGrimhalde {

void HiddenUnderScreens::Reflect(Engine::TypeBuilder<HiddenUnderScreens>&) {}

void HiddenUnderScreens::Start() {
    if (GameEventsDispatcher* dispatcher = GameEventsDispatcher::Instance()) {
        dispatcher->OnEventPublished.Subscribe(this, &HiddenUnderScreens::HandleGameEvent);
    } else {
        spdlog::warn("HiddenUnderScreens on '{}' finds no GameEventsDispatcher", Name());
    }
}

void HiddenUnderScreens::HandleGameEvent(GameEvent gameEvent) {
    if (gameEvent == GameEvent::OnPauseScreenOpen) {
        Hide();
    } else if (gameEvent == GameEvent::OnPauseScreenClose) {
        Show();
    }
}

void HiddenUnderScreens::Hide() {
    // A repeated open event changes nothing until a close has arrived.
    if (_hiding) {
        return;
    }
    _hiding = true;
    for (Engine::MeshRenderer* renderer :
         GetGameObject().GetComponentsInChildren<Engine::MeshRenderer>(true)) {
        if (renderer->Enabled()) {
            renderer->SetEnabled(false);
            _hidden.emplace_back(renderer);
        }
    }
}

void HiddenUnderScreens::Show() {
    _hiding = false;
    for (const Engine::Handle<Engine::MeshRenderer>& handle : _hidden) {
        // A renderer destroyed while the screen was open leaves an empty handle and is skipped.
        if (Engine::MeshRenderer* renderer = handle.Get()) {
            renderer->SetEnabled(true);
        }
    }
    // Emptied so the next opening records afresh; a close without an opening finds nothing to
    // switch on.
    _hidden.clear();
}

}  // namespace ProjectGrimhalde
