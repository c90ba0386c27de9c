#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace ProjectGrimhalde {

/// Keeps the options that act on the whole program applied: the volumes (the AudioSystem's
/// master and group gains), the text size (every label's scale) and the battery saver (the
/// target frame rate), and the player's walking keys (the input's movement keys). It applies them
/// when it awakes and again whenever the options in effect (or the keys) change. It sits on the
/// start-up scene's persistent object, so it lives for the whole run; what acts on one scene (the
/// look, the field of view, the layout, the effects, the death screen) reads the options there.
class OptionsEffects final : public Engine::Component {
    ENGINE_OBJECT(OptionsEffects, Engine::Component)
public:
    static void Reflect(Engine::TypeBuilder<OptionsEffects>& type);

protected:
    void Awake() override;
    void Update() override;

private:
    void Apply();
    void ApplyKeys();

    std::uint64_t _appliedRevision = 0;
    std::uint64_t _appliedControlsRevision = 0;
};

}  // namespace ProjectGrimhalde
