/*
 * Slides a drawer open or shut on each press: Interact reads _isOpened and picks Open or Close,
 * and each of them starts its clip, plays the shared sound, sets the flag and publishes its event.
 * The flag is set by the code and not by a clip, so a press during the movement already goes the
 * other way. A missing animator or sound source skips just its own effect.
 */
#include "game/interaction/Drawer.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/FieldCodecs.h"
#include "engine/physics/Collider.h"

namespace ProjectGrimhalde {

void Drawer::Reflect(Engine::TypeBuilder<Drawer>& type) {
    type.Field("_animator", &Drawer::_animator)
        .Field("_audioSource", &Drawer::_audioSource)
        .Field("_collider", &Drawer::_collider)
        .Method("EnableInteractivity", &Drawer::EnableInteractivity)
        .Method("DisableInteractivity", &Drawer::DisableInteractivity);
}

void Drawer::Interact(const InteractionCallback& onInteraction) {
    if (_isOpened) {
        Close();
    } else {
        Open();
    }
    if (onInteraction) {
        onInteraction(*this);
    }
}

void Drawer::Open() {
    if (Engine::Animator* animator = _animator.Get()) {
        animator->Play("Drawer_Opening");
    }
    if (Engine::AudioSource* source = _audioSource.Get()) {
        source->Play();
    }
    // Set before the event goes out, so a listener that asks IsOpened gets the new state.
    _isOpened = true;
    _onOpen.Publish();
}

void Drawer::Close() {
    if (Engine::Animator* animator = _animator.Get()) {
        animator->Play("Drawer_Closing");
    }
    if (Engine::AudioSource* source = _audioSource.Get()) {
        source->Play();
    }
    _isOpened = false;
    _onClose.Publish();
}

void Drawer::EnableInteractivity() {
    if (Engine::Collider* collider = _collider.Get()) {
        collider->SetEnabled(true);
    }
}

void Drawer::DisableInteractivity() {
    if (Engine::Collider* collider = _collider.Get()) {
        collider->SetEnabled(false);
    }
}

}  // namespace ProjectGrimhalde
