#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Engine {
class TextLabel;
}

namespace ProjectGrimhalde {

/// A developer read-out of the frame rate: "FPS: N", N the ceiling of 1 over the last frame's
/// scaled duration. While time is frozen (a frame of 0 s) the last value stays. The label is
/// drawn only while the read-out is switched on (console, script or the --fps flag); the switch
/// holds for the whole run, across scenes.
class FPSCounter final : public Engine::Component {
    ENGINE_OBJECT(FPSCounter, Engine::Component)
public:
    static void Reflect(Engine::TypeBuilder<FPSCounter>& type);

    void Setup(Engine::TextLabel* label);

    static void SetReadOutShown(bool shown) { _readOutShown = shown; }
    static bool ReadOutShown() { return _readOutShown; }

    /// The read-out for a frame of `frameSeconds`; empty when that frame has no rate.
    static std::string ReadOut(float frameSeconds);

protected:
    void Update() override;

private:
    Engine::Handle<Engine::TextLabel> _GUIText;
    static inline bool _readOutShown = false;
};

}  // namespace ProjectGrimhalde
