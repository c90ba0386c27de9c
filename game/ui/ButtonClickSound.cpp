/*
 * Connects a button's click to an audio source, with either one allowed to be absent.
 */
#include "game/ui/ButtonClickSound.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/FieldCodecs.h"
#include "engine/ui/Button.h"

namespace ProjectGrimhalde {

void ButtonClickSound::Reflect(Engine::TypeBuilder<ButtonClickSound>& type) {
    type.Field("_button", &ButtonClickSound::_button)
        .Field("_audioSource", &ButtonClickSound::_audioSource)
        .Method("PlayClickSound", &ButtonClickSound::PlayClickSound);
}

void ButtonClickSound::Setup(Engine::Button* button, Engine::AudioSource* audioSource) {
    _button = button;
    _audioSource = audioSource;
}

void ButtonClickSound::Awake() {
    // The button has to be wired before this runs, as the listener is added nowhere else. The
    // source is looked up at each click, so it can be set later.
    if (Engine::Button* button = _button.Get()) {
        button->OnClick().AddListener(this, &ButtonClickSound::PlayClickSound);
    }
}

void ButtonClickSound::PlayClickSound() {
    if (Engine::AudioSource* source = _audioSource.Get()) {
        source->Play();
    }
}

}  // namespace ProjectGrimhalde
