#pragma once

#include <functional>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "app/ScriptCommand.h"
#include "engine/input/PlatformEvent.h"

namespace Engine {
class World;
class InputSystem;
class UiSystem;
}  // namespace Engine

namespace Grimhalde {

/// Carries out script and console commands against the live game. A command that takes time
/// (wait, frames, joystick) keeps the executor busy until it is over; the caller asks Busy()
/// once a frame before giving it the next command. Problems at run time (no such object) are
/// logged as errors naming the line, and the command counts as done, and as failed.
class CommandExecutor {
public:
    /// Saves a screenshot; returns an empty string on success, else why not.
    using ScreenshotTaker = std::function<std::string(const std::string& file)>;

    CommandExecutor(Engine::World& world, Engine::InputSystem* input, Engine::UiSystem* ui);

    void SetScreenshotTaker(ScreenshotTaker taker) { _screenshot = std::move(taker); }
    /// Where `app` hands the moments of the app's life it raises, as the platform would.
    using PlatformEventRaiser = std::function<void(const Engine::PlatformEvent& event)>;
    void SetPlatformEventRaiser(PlatformEventRaiser raiser) { _raise = std::move(raiser); }
    /// What `gl reset` calls: destroys the GL context and makes a new one, as a phone may take
    /// it from a game in the background; an empty string on success, else why not.
    using GlContextReplacer = std::function<std::string()>;
    void SetGlContextReplacer(GlContextReplacer replacer) { _replaceGl = std::move(replacer); }

    /// Starts `command`; instant ones are finished when this returns. False when it failed (no
    /// such widget or object, a screenshot or dump that could not be written).
    bool Begin(const ScriptCommand& command);
    /// Called once a frame, before the world steps: true while the current command still runs.
    bool Busy();

private:
    void Problem(const ScriptCommand& command, const std::string& message);
    void Teleport(const ScriptCommand& command);
    void Face(const ScriptCommand& command);
    void AnswerTestAdvertisement(const ScriptCommand& command);
    void KeyOrMouse(const ScriptCommand& command);
    void Pad(const ScriptCommand& command);

    Engine::World& _world;
    Engine::InputSystem* _input;
    Engine::UiSystem* _ui;
    ScreenshotTaker _screenshot;
    PlatformEventRaiser _raise;
    GlContextReplacer _replaceGl;
    bool _failed = false;  // the command being begun

    enum class Waiting { Nothing, Time, Frames, Joystick, Watching };
    Waiting _waiting = Waiting::Nothing;
    double _until = 0.0;  // unscaled time
    unsigned long long _untilFrame = 0;
    ScriptCommand _watched;              // the watch command in progress
    std::optional<glm::ivec2> _pointer;  // the mouse's place in window units, once it was used
};

}  // namespace Grimhalde
