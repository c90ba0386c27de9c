#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "game/contracts/IEnableable.h"
#include "game/contracts/IInteractable.h"
#include "game/flow/GameEvent.h"
#include "game/ghost/RadioPlaybackBehavior.h"

namespace ProjectGrimhalde {

/// The radio's switch. It comes on by itself when the scene starts; the interaction button
/// switches it off, and walking back in through the doorway volume switches it on again. Once
/// it has laughed (this visit or any earlier one) it can no longer be detected or used.
class RadioReceiver final : public Engine::Component, public IInteractable, public IEnableable {
    ENGINE_OBJECT(RadioReceiver, Engine::Component)
public:
    static void Reflect(Engine::TypeBuilder<RadioReceiver>& type);

    /// Switches the radio off, then calls back with the radio.
    void Interact(const InteractionCallback& onInteraction) override;

    bool IsEnabled() const override { return _isEnabled; }
    Engine::Event<>& EnabledEvent() override { return Enabled; }
    Engine::Event<>& DisabledEvent() override { return Disabled; }
    /// On, detectable, then the playback counts the switch-on.
    void Enable() override;
    /// Off, undetectable, then the playback mutes and arms the doorway volume.
    void Disable() override;

    /// The radio's body collider on or off: the interaction ray finds the radio only while on.
    void EnableInteractivity();
    void DisableInteractivity();

    Engine::Event<> Enabled;
    Engine::Event<> Disabled;

    /// The playback this switch drives, or nullptr when the scene gives none.
    RadioPlaybackBehavior* PlaybackBehavior() const { return _playbackBehavior.Get(); }

protected:
    void Start() override;

private:
    void HandleGameEvent(GameEvent gameEvent);

    Engine::Handle<Engine::Collider> _collider;
    Engine::Handle<RadioPlaybackBehavior> _playbackBehavior;
    bool _isEnabled = true;
};

}  // namespace ProjectGrimhalde
