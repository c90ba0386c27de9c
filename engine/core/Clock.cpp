/*
 * Reads and changes the clock of whichever world is current, looked up anew on each call, so no
 * reference to a replaced world's clock is kept. Application settings sit apart in one
 * process-wide record and outlast any world. Quit only raises a flag there, which stays up until
 * ClearQuitRequest lowers it.
 */
#include "engine/core/Clock.h"

#include <cmath>

#include "engine/core/World.h"

namespace Engine {
namespace {

Clock& CurrentClock() {
    static Clock detached;  // when no world exists, reads give zeros rather than a crash
    World* world = World::Current();
    return world != nullptr ? world->GetClock() : detached;
}

struct ApplicationState {
    int targetFrameRate = -1;
    bool quitRequested = false;
    std::string persistentDataPath;
};

// Created on first use, so it also works when called from another file's static initialiser.
ApplicationState& AppState() {
    static ApplicationState state;
    return state;
}

}  // namespace

float Time::DeltaTime() {
    return CurrentClock().deltaTime;
}
float Time::UnscaledDeltaTime() {
    return CurrentClock().unscaledDeltaTime;
}
float Time::FixedDeltaTime() {
    return CurrentClock().fixedDeltaTime;
}
float Time::TimeScale() {
    return CurrentClock().timeScale;
}
void Time::SetTimeScale(float scale) {
    // Without a world this writes to the detached clock, and a world created later does not take
    // the value over.
    CurrentClock().timeScale = std::isfinite(scale) && scale > 0.0f ? scale : 0.0f;
}
double Time::GameTime() {
    return CurrentClock().time;
}
double Time::UnscaledTime() {
    return CurrentClock().unscaledTime;
}
uint64_t Time::FrameCount() {
    return CurrentClock().frameCount;
}

void Application::SetTargetFrameRate(int framesPerSecond) {
    AppState().targetFrameRate = framesPerSecond;
}
int Application::TargetFrameRate() {
    return AppState().targetFrameRate;
}
void Application::Quit() {
    AppState().quitRequested = true;
}
bool Application::QuitRequested() {
    return AppState().quitRequested;
}
void Application::ClearQuitRequest() {
    AppState().quitRequested = false;
}
const std::string& Application::PersistentDataPath() {
    return AppState().persistentDataPath;
}
void Application::SetPersistentDataPath(std::string path) {
    AppState().persistentDataPath = std::move(path);
}

}  // namespace Engine
