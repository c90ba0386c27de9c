/*
 * Plays the radio's sound and counts how often it is switched on. The switch calls the enabling
 * and disabling handlers; the player walking into the trigger raises OnTriggered, whose subscriber
 * leads back to the enabling handler. Each switch-off arms the trigger for one entry, and the
 * laugh disarms it.
 */
#include "game/ghost/RadioPlaybackBehavior.h"

#include <spdlog/spdlog.h>

#include "engine/audio/AudioClipAsset.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/FieldCodecs.h"
#include "engine/physics/Collider.h"
#include "game/flow/GameEventsDispatcher.h"

namespace ProjectGrimhalde {

void RadioPlaybackBehavior::Reflect(Engine::TypeBuilder<RadioPlaybackBehavior>& type) {
    type.Field("_audioSource", &RadioPlaybackBehavior::_audioSource)
        .Field("_laughterVoice", &RadioPlaybackBehavior::_laughterVoice)
        .Field("_music", &RadioPlaybackBehavior::_music)
        .Field("_trigger", &RadioPlaybackBehavior::_trigger)
        .Field("_playbacksCount", &RadioPlaybackBehavior::_playbacksCount);
}

void RadioPlaybackBehavior::HandleRadioEnabling() {
    SetVolume(_defaultVolume);
    // The count rises before the comparison: from 0, the values 1 and 2 play music and 3 laughs.
    ++_playbacksCount;
    if (_playbacksCount >= _maxPlaybacksCount) {
        Laugh();
    } else {
        PlayMusic();
    }
}

void RadioPlaybackBehavior::HandleRadioDisabling() {
    SetVolume(0.0f);
    _trigger->SetEnabled(true);
}

void RadioPlaybackBehavior::PlayMusic() {
    if (_audioSource->Clip() != _music) {
        _audioSource->SetClip(_music);
    }
    // Muted music is still playing, and calling Play then could restart it from the beginning.
    if (!_audioSource->IsPlaying()) {
        _audioSource->Play();
    }
}

void RadioPlaybackBehavior::Laugh() {
    DisableTrigger();
    if (_audioSource->Clip() != _laughterVoice) {
        _audioSource->SetClip(_laughterVoice);
    }
    _audioSource->SetPitch(_voicePitch);
    _audioSource->PlayOneShot(_laughterVoice, _laughterVolumeScale);
    if (GameEventsDispatcher* dispatcher = GameEventsDispatcher::Instance()) {
        dispatcher->Publish(GameEvent::RadioLaughted);
    } else {
        spdlog::warn("the radio on '{}' laughed, but no GameEventsDispatcher hears it", Name());
    }
}

void RadioPlaybackBehavior::SetVolume(float volume) {
    _audioSource->SetVolume(volume);
}

void RadioPlaybackBehavior::DisableTrigger() {
    _trigger->SetEnabled(false);
}

void RadioPlaybackBehavior::OnTriggerEnter(Engine::Collider& other) {
    if (!other.CompareTag("Player")) {
        return;
    }
    OnTriggered.Publish();
    // One entry is enough: the volume stays off until HandleRadioDisabling arms it again.
    DisableTrigger();
}

}  // namespace ProjectGrimhalde
