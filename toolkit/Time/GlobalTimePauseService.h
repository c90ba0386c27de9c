#pragma once

namespace Quillmere::Toolwright::Time {

/// Pauses and resumes the whole game through the engine's time scale: while paused, scaled
/// waits, scheduled calls and physics stand still, per-frame updates and input go on.
/// Main thread only.
class GlobalTimePauseService {
public:
    GlobalTimePauseService() = delete;

    /// True exactly when the time scale is 0, whoever set it.
    static bool IsPaused();
    /// Sets the time scale to 0.
    static void Pause();
    /// Sets the time scale to 1, whatever it was before the pause.
    static void Unpause();

private:
    static constexpr float DEFAULT_TIME_SCALE = 1.0f;
};

}  // namespace Quillmere::Toolwright::Time
