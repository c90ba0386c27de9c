#pragma once

#include <cstdint>
#include <string>

namespace Engine {

/// The time of one world, advanced once per frame by World::Step.
struct Clock {
    /// Seconds of scaled game time since the previous frame (the fixed step inside physics steps).
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    /// 0 freezes physics steps, routine waits and scheduled calls; updates and input go on.
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    /// A stalled frame counts as at most this long, so it never becomes one huge step.
    float maximumDeltaTime = 1.0f / 3.0f;
    double time = 0.0;          // scaled game time
    double unscaledTime = 0.0;  // real time since start
    double fixedTime = 0.0;
    uint64_t frameCount = 0;
    bool inFixedStep = false;
};

/// Read access to the current world's clock from anywhere in game code.
class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    static float TimeScale();
    /// Negative or non-finite values are taken as 0.
    static void SetTimeScale(float scale);
    static double GameTime();
    static double UnscaledTime();
    static uint64_t FrameCount();
};

/// Process-wide application settings and requests.
class Application {
public:
    /// The frame rate the loop aims for; -1 means the platform's default.
    static void SetTargetFrameRate(int framesPerSecond);
    static int TargetFrameRate();
    /// Asks the loop to quit after the current frame; quit notifications run first.
    static void Quit();
    static bool QuitRequested();
    static void ClearQuitRequest();
    /// The folder for the game's own persistent files (saves), set by the platform at start.
    static const std::string& PersistentDataPath();
    static void SetPersistentDataPath(std::string path);
    static bool IsIPhone() { return false; }
};

}  // namespace Engine
