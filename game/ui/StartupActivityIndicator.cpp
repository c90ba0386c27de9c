/*
 * Runs a light round a row of dots by setting their alpha every frame. Awake notes the start time,
 * and Show turns the unscaled time since then into one DotAlpha per dot.
 */
#include "game/ui/StartupActivityIndicator.h"

#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/FieldCodecs.h"
#include "engine/ui/Graphic.h"

namespace ProjectGrimhalde {

void StartupActivityIndicator::Reflect(Engine::TypeBuilder<StartupActivityIndicator>& type) {
    type.Field("_dots", &StartupActivityIndicator::_dots);
}

float StartupActivityIndicator::DotAlpha(int index, int count, double seconds) {
    if (count <= 0) {
        return 0.0f;
    }
    // With 3 dots at 0.6 s the phase is 1.5: dot 0 is 1.5 behind and gets 0.4, dot 1 is 0.5 behind
    // and gets about 0.76.
    const double phase = std::fmod(seconds / CycleSeconds, 1.0) * count;
    // How many steps this dot is behind the lit one, going round.
    double behind = phase - index;
    // A dot ahead of the light was lit in the previous round: dot 2 goes from -0.5 to 2.5 behind,
    // giving about 0.22.
    if (behind < 0.0) {
        behind += count;
    }
    const double lit = std::max(0.0, 1.0 - behind / count);
    return static_cast<float>(0.2 + 0.8 * lit * lit);
}

void StartupActivityIndicator::Awake() {
    _startedAt = Engine::Time::UnscaledTime();
    Show();  // already in the scene's first frame
}

void StartupActivityIndicator::Update() {
    Show();
}

void StartupActivityIndicator::Show() {
    const double seconds = Engine::Time::UnscaledTime() - _startedAt;
    const int count = static_cast<int>(_dots.size());
    for (int i = 0; i < count; ++i) {
        // An empty handle is skipped but keeps its place in the round.
        if (Engine::Graphic* dot = _dots[static_cast<size_t>(i)].Get()) {
            dot->SetAlpha(DotAlpha(i, count, seconds));
        }
    }
}

}  // namespace ProjectGrimhalde
