#include "game/ui/OptionsEffects.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/World.h"
#include "engine/ui/TextLabel.h"
#include "game/flow/FramerateController.h"
#include "game/flow/GameOptions.h"

namespace ProjectGrimhalde {

void OptionsEffects::Reflect(Engine::TypeBuilder<OptionsEffects>&) {}

void OptionsEffects::Awake() {
    Apply();
}

void OptionsEffects::Update() {
    if (GameOptions::Revision() != _appliedRevision) {
        Apply();
    }
}

void OptionsEffects::Apply() {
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
