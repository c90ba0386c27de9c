#pragma once

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ITriggerListener.h"

namespace Engine {
class AudioClipAsset;
}

namespace ProjectGrimhalde {

/// The radio's sound and the doorway volume that brings it back on. Sits on the trigger
/// volume's own object, where the engine reports the player walking in. Every switch-on
/// counts: music for the first two, the laugh at the third. Switching off only mutes the
/// speaker, so the music runs on unheard and a later switch-on picks it up where it got to.
class RadioPlaybackBehavior final : public Engine::Component, public Engine::ITriggerListener {
    ENGINE_OBJECT(RadioPlaybackBehavior, Engine::Component)
public:
    static void Reflect(Engine::TypeBuilder<RadioPlaybackBehavior>& type);

    /// Raised when the player walks into the armed trigger volume.
    Engine::Event<> OnTriggered;

    /// Counts a switch-on at full volume: music, or the laugh at the third.
    void HandleRadioEnabling();
    /// Mutes the speaker (the music keeps running) and arms the trigger volume.
    void HandleRadioDisabling();
    /// Puts the music on the speaker and starts it unless it already plays.
    void PlayMusic();
    /// Disarms the trigger, swaps the music for the laugh at a lower pitch, plays it once and
    /// announces RadioLaughted.
    void Laugh();
    void SetVolume(float volume);
    void DisableTrigger();

    /// Switch-ons in this scene visit.
    int PlaybacksCount() const { return _playbacksCount; }
    /// The speaker, or nullptr when the scene gives none.
    Engine::AudioSource* Speaker() const { return _audioSource.Get(); }

    void OnTriggerEnter(Engine::Collider& other) override;

private:
    static constexpr float _defaultVolume = 0.5f;
    static constexpr float _voicePitch = 0.8f;
    static constexpr int _maxPlaybacksCount = 3;
    static constexpr float _laughterVolumeScale = 0.4f;

    Engine::Handle<Engine::AudioSource> _audioSource;
    std::shared_ptr<Engine::AudioClipAsset> _laughterVoice;
    std::shared_ptr<Engine::AudioClipAsset> _music;
    Engine::Handle<Engine::Collider> _trigger;
    int _playbacksCount = 0;
};

}  // namespace ProjectGrimhalde
