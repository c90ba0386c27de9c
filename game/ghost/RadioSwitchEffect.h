#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Engine {
class Animator;
class AudioClipAsset;
class AudioSource;
}  // namespace Engine

namespace ProjectGrimhalde {

class RadioReceiver;

/// What the player sees and hears of the radio's switch: its knob clicks and its dial lights up
/// (the animator's "Radio Switching On") or goes dark ("Radio Switching Off") each time the radio
/// comes on or goes off, also when it switches itself back on.
class RadioSwitchEffect final : public Engine::Component {
    ENGINE_OBJECT(RadioSwitchEffect, Engine::Component)
public:
    static void Reflect(Engine::TypeBuilder<RadioSwitchEffect>& type);

protected:
    /// Subscribed before any start, so the radio's own first switch-on is shown too.
    void Awake() override;

private:
    void HandleRadioEnabled();
    void HandleRadioDisabled();
    void Click();

    Engine::Handle<RadioReceiver> _radio;
    Engine::Handle<Engine::Animator> _animator;
    Engine::Handle<Engine::AudioSource> _audioSource;
    std::shared_ptr<Engine::AudioClipAsset> _switchSound;
};

}  // namespace ProjectGrimhalde
