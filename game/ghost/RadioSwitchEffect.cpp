/*
 * Shows and sounds the radio's switch: its Enabled and Disabled events each play the matching
 * animation and the same click.
 */
#include "game/ghost/RadioSwitchEffect.h"

#include <spdlog/spdlog.h>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClipAsset.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/FieldCodecs.h"
#include "game/ghost/RadioReceiver.h"

namespace ProjectGrimhalde {

void RadioSwitchEffect::Reflect(Engine::TypeBuilder<RadioSwitchEffect>& type) {
    type.Field("_radio", &RadioSwitchEffect::_radio)
        .Field("_animator", &RadioSwitchEffect::_animator)
        .Field("_audioSource", &RadioSwitchEffect::_audioSource)
        .Field("_switchSound", &RadioSwitchEffect::_switchSound);
}

// The radio publishes Enabled from its own Start, so subscribing as late as that could miss the
// first switch-on. Without a radio nothing is subscribed and neither handler runs.
void RadioSwitchEffect::Awake() {
    if (_radio == nullptr) {
        spdlog::error("RadioSwitchEffect on '{}' has no _radio; its switch stays still", Name());
        return;
    }
    _radio->Enabled.Subscribe(this, &RadioSwitchEffect::HandleRadioEnabled);
    _radio->Disabled.Subscribe(this, &RadioSwitchEffect::HandleRadioDisabled);
}

void RadioSwitchEffect::HandleRadioEnabled() {
    // The string has to match the name of an animation the animator knows.
    _animator->Play("Radio Switching On");
    Click();
}

void RadioSwitchEffect::HandleRadioDisabled() {
    _animator->Play("Radio Switching Off");
    Click();
}

void RadioSwitchEffect::Click() {
    _audioSource->PlayOneShot(_switchSound);
}

}  // namespace ProjectGrimhalde
