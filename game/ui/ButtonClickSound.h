#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Engine {
class AudioSource;
class Button;
}  // namespace Engine

namespace ProjectGrimhalde {

/// Plays a sound when its button is clicked, so the interface's buttons answer a finger audibly.
/// It listens from its creation, so a button on an object shown later still sounds.
class ButtonClickSound final : public Engine::Component {
    ENGINE_OBJECT(ButtonClickSound, Engine::Component)
public:
    static void Reflect(Engine::TypeBuilder<ButtonClickSound>& type);

    void Setup(Engine::Button* button, Engine::AudioSource* audioSource);

protected:
    void Awake() override;

private:
    void PlayClickSound();

    Engine::Handle<Engine::Button> _button;
    Engine::Handle<Engine::AudioSource> _audioSource;
};

}  // namespace ProjectGrimhalde
