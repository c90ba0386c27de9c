#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Engine {
class TextLabel;
}

namespace ProjectGrimhalde {

/// The HUD's line for a save that failed (SaveProblemNotices): shown for a few seconds of real
/// time, over play, never in its way, so the player learns the progress is not kept; it shows
/// through the pause screen's frozen time too. A line reported while no HUD is up waits for the
/// next one.
class SaveProblemDisplay final : public Engine::Component {
    ENGINE_OBJECT(SaveProblemDisplay, Engine::Component)
public:
    static void Reflect(Engine::TypeBuilder<SaveProblemDisplay>& type);

    /// Seconds of real time a line stays.
    static constexpr float ShowSeconds = 6.0f;

    /// The line on screen now; empty when none is.
    const std::string& ShownText() const { return _shown; }

protected:
    void Awake() override;
    void Update() override;

private:
    Engine::Handle<Engine::TextLabel> _label;
    std::string _shown;
    float _remaining = 0.0f;
};

}  // namespace ProjectGrimhalde
