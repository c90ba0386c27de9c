/*
 * Answers a press by switching off the photo's collider and publishing FramedPhotoTaken, which
 * leaves the ending itself to the listeners.
 */
#include "game/interaction/FramedPhoto.h"

#include <spdlog/spdlog.h>

#include "engine/core/FieldCodecs.h"
#include "engine/physics/Collider.h"
#include "game/flow/GameEventsDispatcher.h"

namespace ProjectGrimhalde {

void FramedPhoto::Reflect(Engine::TypeBuilder<FramedPhoto>& type) {
    type.Field("_collider", &FramedPhoto::_collider);
}

void FramedPhoto::Interact(const InteractionCallback& /*onInteraction*/) {
    // Switched off before the event, so the photo is already out of detection's reach when the
    // listeners hear of it.
    if (Engine::Collider* collider = _collider.Get()) {
        collider->SetEnabled(false);
    }
    if (GameEventsDispatcher* dispatcher = GameEventsDispatcher::Instance()) {
        dispatcher->Publish(GameEvent::FramedPhotoTaken);
    } else {
        spdlog::error("FramedPhoto: the scene has no GameEventsDispatcher; nobody hears the photo");
    }
}

}  // namespace ProjectGrimhalde
