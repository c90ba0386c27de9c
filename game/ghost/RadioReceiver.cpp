/*
 * Switches the radio on and off and keeps its state, its detectability and its playback in step.
 * Start turns it on and subscribes to two sources: the playback's trigger, which turns it on
 * again, and the dispatcher, whose laugh event retires it. The completed flag lives in the save
 * data, and a later Start that finds it set only disables the collider.
 */
#include "game/ghost/RadioReceiver.h"

#include <spdlog/spdlog.h>

#include "engine/core/FieldCodecs.h"
#include "engine/physics/Collider.h"
#include "game/flow/GameEventsDispatcher.h"
#include "game/flow/SaveLoadSystem.h"
#include "game/ghost/RadioPlaybackBehavior.h"

namespace ProjectGrimhalde {

void RadioReceiver::Reflect(Engine::TypeBuilder<RadioReceiver>& type) {
    type.Field("_collider", &RadioReceiver::_collider)
        .Field("_playbackBehavior", &RadioReceiver::_playbackBehavior)
        .Field("IsEnabled", &RadioReceiver::_isEnabled);
}

void RadioReceiver::Start() {
    SaveLoadSystem* saves = SaveLoadSystem::Instance();
    if (saves == nullptr) {
        spdlog::warn("RadioReceiver on '{}' finds no SaveLoadSystem; it plays as in a new game",
                     Name());
    } else if (saves->SavableData().IsRadioInteractionCompleted) {
        // It laughed on an earlier visit: silent and unusable for good.
        DisableInteractivity();
        // Returning before the subscriptions means that the doorway volume cannot switch the radio
        // back on.
        return;
    }
    Enable();
    _playbackBehavior->OnTriggered.Subscribe(this, &RadioReceiver::Enable);
    if (GameEventsDispatcher* dispatcher = GameEventsDispatcher::Instance()) {
        dispatcher->OnEventPublished.Subscribe(this, &RadioReceiver::HandleGameEvent);
    } else {
        spdlog::warn("RadioReceiver on '{}' finds no GameEventsDispatcher", Name());
    }
}

void RadioReceiver::Interact(const InteractionCallback& onInteraction) {
    // The radio is already off when the callback runs, and an empty callback is allowed.
    Disable();
    if (onInteraction) {
        onInteraction(*this);
    }
}

void RadioReceiver::Enable() {
    _isEnabled = true;
    EnableInteractivity();
    Enabled.Publish();
    // This comes last because the third switch-on laughs: if that event arrives during the call,
    // HandleGameEvent turns the collider off, and enabling it afterwards would undo that.
    _playbackBehavior->HandleRadioEnabling();
}

void RadioReceiver::Disable() {
    _isEnabled = false;
    DisableInteractivity();
    Disabled.Publish();
    _playbackBehavior->HandleRadioDisabling();
}

void RadioReceiver::EnableInteractivity() {
    _collider->SetEnabled(true);
}

void RadioReceiver::DisableInteractivity() {
    _collider->SetEnabled(false);
}

void RadioReceiver::HandleGameEvent(GameEvent gameEvent) {
    if (gameEvent != GameEvent::RadioLaughted) {
        return;
    }
    DisableInteractivity();
    // Written with the next save: the bear saves in answer to the same event.
    if (SaveLoadSystem* saves = SaveLoadSystem::Instance()) {
        saves->SavableData().IsRadioInteractionCompleted = true;
    }
}

}  // namespace ProjectGrimhalde
