/*
 * Pushes the current options and key bindings into the engine's audio, text, frame rate and input.
 * Each source has a revision number; Update compares it with the last one applied, so a frame
 * without changes costs two comparisons. Awake applies both sets unconditionally, so the result
 * does not depend on the revisions' starting values.
 */
#include "game/ui/OptionsEffects.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/FramerateController.h"
#include "game/flow/GameControls.h"
#include "game/flow/GameOptions.h"

namespace ProjectGrimhalde {

void OptionsEffects::Reflect(Engine::TypeBuilder<OptionsEffects>&) {}

void OptionsEffects::Awake() {
    Apply();
    ApplyKeys();
}

void OptionsEffects::Update() {
    if (GameOptions::Revision() != _appliedRevision) {
        Apply();
    }
    if (GameControls::Revision() != _appliedControlsRevision) {
        ApplyKeys();
    }
}

void OptionsEffects::ApplyKeys() {
    _appliedControlsRevision = GameControls::Revision();
    Engine::InputSystem* input = Engine::Input::System();
    if (input == nullptr) {
        return;
    }
    const KeyBindings& keys = GameControls::Current();
    if (auto* ui = GetWorld().GetSystem<Engine::UiSystem>()) {
        // The pause key leaves the screens it opens as Esc does (Esc always does).
        const Engine::Key pause = keys.Of(ControlAction::Pause);
        // Esc already goes back by itself, so it is not registered twice: pause on P makes P a
        // back key, pause on Esc registers Unknown.
        ui->SetBackKey(pause == Engine::Key::Escape ? Engine::Key::Unknown : pause);
    }
    // The keys are passed by position: left, right, back, forward.
    input->SetMovementKeys({keys.Of(ControlAction::Left), keys.Of(ControlAction::Right),
                            keys.Of(ControlAction::Back), keys.Of(ControlAction::Forward)});
}

void OptionsEffects::Apply() {
    // Recorded before the values are read, so a change raised while they are being applied still
    // differs at the next Update.
    _appliedRevision = GameOptions::Revision();
    const PlayerOptions& options = GameOptions::Current();
    if (Engine::AudioSystem* audio = GetWorld().GetSystem<Engine::AudioSystem>()) {
        audio->SetMasterGain(options.MasterVolume);
        audio->SetGroupGain(Engine::AudioMixGroup::Ambience, options.AmbienceVolume);
        audio->SetGroupGain(Engine::AudioMixGroup::Effects, options.EffectsVolume);
        audio->SetGroupGain(Engine::AudioMixGroup::Voice, options.VoiceVolume);
    }
    Engine::TextLabel::SetSizeScale(options.TextScale());
    FramerateController::ApplyTargetFrameRate();
}

}  // namespace ProjectGrimhalde
