#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Engine {
class Graphic;
}

namespace ProjectGrimhalde {

/// The start-up screen's sign that the game is at work while it waits for the connectivity
/// check: its dots brighten one after the other, in real time, from the first frame on.
class StartupActivityIndicator final : public Engine::Component {
    ENGINE_OBJECT(StartupActivityIndicator, Engine::Component)
public:
    static void Reflect(Engine::TypeBuilder<StartupActivityIndicator>& type);

    /// Seconds for the light to go round all the dots once.
    static constexpr float CycleSeconds = 1.2f;

    /// How bright (alpha) dot `index` of `count` is `seconds` into the cycle: the lit one full,
    /// the others dimmer the further behind it they are.
    static float DotAlpha(int index, int count, double seconds);

protected:
    void Awake() override;
    void Update() override;

private:
    void Show();

    std::vector<Engine::Handle<Engine::Graphic>> _dots;
    double _startedAt = 0.0;
};

}  // namespace ProjectGrimhalde
