/*
 * Carries out script commands against the running world, one at a time. Begin does a command's
 * work at once or, for commands that last, records what to wait for; Busy is then asked until it
 * returns false, and it also does the work of the wait, such as turning the player or releasing
 * the joystick. There is a single wait state, so beginning another command during a wait can
 * overwrite it. Failures go through Problem, which logs the script line and sets the flag that
 * Begin turns into its result. Input commands are injected into the input system, so the game
 * receives them there and not from this class.
 */
#include "app/CommandExecutor.h"

#include <cmath>

#include <spdlog/spdlog.h>
#include <glm/glm.hpp>

#include "app/StateDump.h"
#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/services/Advertising.h"
#include "engine/services/LocalAdvertisingService.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/GameControls.h"
#include "game/flow/GameOptions.h"
#include "game/ui/FPSCounter.h"

namespace Grimhalde {
namespace {

// The player's root: the object named "Player", else the root of the one tagged "Player".
Engine::GameObject* FindPlayer(const Engine::World& world) {
    if (Engine::GameObject* named = world.FindObjectByName("Player")) {
        return named;
    }
    for (Engine::GameObject* object : world.AllObjects()) {
        if (object->ActiveInHierarchy() && object->CompareTag("Player")) {
            return &object->GetTransform().Root().GetGameObject();
        }
    }
    return nullptr;
}

// Walks the player's descendants depth first with an explicit stack and returns the first whose
// name contains "Camera", so "MainCamera" matches and "camera" does not. The player itself is left
// out, because Face needs two separate transforms for yaw and pitch. With several matches the last
// child's branch wins, as the stack is popped from the back.
Engine::Transform* FindViewCamera(Engine::GameObject& player) {
    std::vector<Engine::Transform*> pending{&player.GetTransform()};
    while (!pending.empty()) {
        Engine::Transform* next = pending.back();
        pending.pop_back();
        if (next != &player.GetTransform() &&
            next->GetGameObject().Name().find("Camera") != std::string::npos) {
            return next;
        }
        for (Engine::Transform* child : next->Children()) {
            pending.push_back(child);
        }
    }
    return nullptr;
}

// A button a player could press now: active, enabled and interactable.
bool ButtonShown(const Engine::World& world, const std::string& name) {
    const Engine::GameObject* object = world.FindObjectByName(name);
    const Engine::Button* button =
        object != nullptr ? object->GetComponent<Engine::Button>() : nullptr;
    return button != nullptr && button->AcceptsPointer();
}

// An object a player could see now: active, with a renderer switched on in it or under it.
bool SeenInTheWorld(const Engine::World& world, const std::string& name) {
    const Engine::GameObject* object = world.FindObjectByName(name);
    if (object == nullptr || !object->ActiveInHierarchy()) {
        return false;
    }
    for (const Engine::MeshRenderer* renderer :
         object->GetComponentsInChildren<Engine::MeshRenderer>()) {
        if (renderer->IsActiveAndEnabled()) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Input and ui may be null in a run without them. Commands that need them then report a problem,
// except focus, which goes straight to the world instead.
CommandExecutor::CommandExecutor(Engine::World& world, Engine::InputSystem* input,
                                 Engine::UiSystem* ui)
    : _world(world), _input(input), _ui(ui) {}

// Only records and logs the failure; it does not leave the caller, so each call has to be followed
// by a break or return where the rest must not run.
void CommandExecutor::Problem(const ScriptCommand& command, const std::string& message) {
    _failed = true;
    spdlog::error("script line {}: {} (in '{}')", command.Line, message, command.Text);
}

// Returns false when the command reported a problem. True means done or started: a waiting command
// returns at once, and Busy tells when it has ended.
bool CommandExecutor::Begin(const ScriptCommand& command) {
    // The flag belongs to one command, so an earlier failure must not carry over into this result.
    _failed = false;
    const Engine::Clock& clock = _world.GetClock();
    using Kind = ScriptCommand::Kind;
    switch (command.Type) {
        case Kind::Wait:
            _waiting = Waiting::Time;
            // The deadline is on the unscaled clock, so a time scale set by the script does not
            // stretch or freeze the wait.
            _until = clock.unscaledTime + command.Seconds;
            break;
        case Kind::Frames:
            _waiting = Waiting::Frames;
            // At frame 100 a count of 3 gives 103, and Busy holds the script while the frame count
            // is below that.
            _untilFrame = clock.frameCount + static_cast<unsigned long long>(command.Count);
            break;
        case Kind::Touch: {
            if (_input == nullptr) {
                Problem(command, "there is no touch input in this run");
                break;
            }
            const Engine::TouchPhase phase =
                command.Phase == ScriptCommand::TouchPhase::Down   ? Engine::TouchPhase::Began
                : command.Phase == ScriptCommand::TouchPhase::Move ? Engine::TouchPhase::Moved
                                                                   : Engine::TouchPhase::Ended;
            // Scripts count from the window's top-left, as a screenshot does; touches, y up.
            const float height = static_cast<float>(_input->ScreenSize().y);
            // Flips the vertical axis: in a window 540 pixels high, a script's y of 40 becomes
            // 500.
            _input->InjectTouch(command.Id, phase, {command.X, height - command.Y});
            break;
        }
        case Kind::Joystick:
            if (_input == nullptr) {
                Problem(command, "there is no touch input in this run");
                break;
            }
            _input->SetJoystickOverride(command.X, command.Y);
            // The override stays in force after Begin returns; Busy clears it when the time is up,
            // so the wait must be followed to its end.
            _waiting = Waiting::Joystick;
            _until = clock.unscaledTime + command.Seconds;
            break;
        case Kind::Click:
            // A conditional click on a button that is not shown counts as success and does
            // nothing. Without the condition the same case is a problem.
            if (command.IfShown && !ButtonShown(_world, command.Name)) {
                break;
            }
            if (_ui == nullptr || !_ui->ClickButton(command.Name)) {
                Problem(command,
                        "no shown, interactable button on an object named '" + command.Name + "'");
            }
            break;
        case Kind::Teleport:
            Teleport(command);
            break;
        case Kind::Face:
            Face(command);
            break;
        case Kind::Watch:
            // A player who sees it turns to it and keeps looking until it has gone.
            if (SeenInTheWorld(_world, command.Name)) {
                // A copy is kept because Busy faces the target again on later calls, after this
                // command may be gone. The seconds are an upper limit, and an object that is not
                // seen now causes neither a wait nor a problem.
                _watched = command;
                _waiting = Waiting::Watching;
                _until = clock.unscaledTime + command.Seconds;
                Face(command);
            }
            break;
        case Kind::TimeScale:
            Engine::Time::SetTimeScale(command.Value);
            break;
        case Kind::Screenshot: {
            if (!_screenshot) {
                Problem(command,
                        "no renderer in this run; screenshot '" + command.Name + "' not taken");
                break;
            }
            // The callback answers with an error text, where empty means the picture was taken;
            // the GL callback below follows the same rule.
            const std::string error = _screenshot(command.Name);
            if (!error.empty()) {
                Problem(command, error);
            }
            break;
        }
        case Kind::Dump: {
            const DumpParts parts = command.GameOnly ? DumpParts::GameOnly : DumpParts::All;
            const Engine::Result<void> written = command.Name == "-"
                                                     ? WriteStateDumpLine(_world, parts)
                                                     : WriteStateDump(_world, command.Name, parts);
            if (!written.Ok()) {
                Problem(command, written.Error());
            }
            break;
        }
        case Kind::Focus:
            // Through the input queue, so it arrives in the frame's input phase as a window's
            // would.
            if (_input != nullptr) {
                _input->InjectFocus(command.HasFocus);
            } else {
                _world.SetApplicationFocus(command.HasFocus);
            }
            break;
        case Kind::App: {
            if (!_raise) {
                Problem(command, "nothing in this run answers the app's lifecycle");
                break;
            }
            using Type = Engine::PlatformEvent::Type;
            Engine::PlatformEvent event;
            // Any name other than the first three ends up as Terminating, so a new lifecycle name
            // needs its own case here.
            event.EventType = command.Name == "background"   ? Type::EnteringBackground
                              : command.Name == "foreground" ? Type::EnteredForeground
                              : command.Name == "low-memory" ? Type::LowMemory
                                                             : Type::Terminating;
            _raise(event);
            break;
        }
        case Kind::Gl: {
            const std::string error =
                _replaceGl ? _replaceGl() : std::string("no GL context in this run");
            if (!error.empty()) {
                Problem(command, error);
            }
            break;
        }
        case Kind::Ad:
            AnswerTestAdvertisement(command);
            break;
        case Kind::Fps:
            ProjectGrimhalde::FPSCounter::SetReadOutShown(command.Value != 0.0f);
            break;
        case Kind::Key:
        case Kind::MouseMove:
        case Kind::MouseButton:
            // KeyOrMouse uses the input system without testing it, so this guard has to stay in
            // front of the call; Pad relies on the one in its own case.
            if (_input == nullptr) {
                Problem(command, "there is no keyboard or mouse input in this run");
                break;
            }
            KeyOrMouse(command);
            break;
        case Kind::Option:
            if (std::string error;
                !ProjectGrimhalde::GameOptions::SetByName(command.Name, command.Word, error)) {
                Problem(command, error);
            }
            break;
        case Kind::Bind:
            if (std::string error;
                !ProjectGrimhalde::GameControls::BindByName(command.Name, command.Word, error)) {
                Problem(command, error);
            }
            break;
        case Kind::Pad:
        case Kind::PadStick:
        case Kind::PadUnplug:
            if (_input == nullptr) {
                Problem(command, "there is no controller input in this run");
                break;
            }
            Pad(command);
            break;
        case Kind::Quit:
            Engine::Application::Quit();
            break;
    }
    return !_failed;
}

// Sends one key or left-button action, or a relative mouse move, into the input system. The
// pointer position is remembered between commands, because a button event needs a place and the
// script gives only movements.
void CommandExecutor::KeyOrMouse(const ScriptCommand& command) {
    using Action = ScriptCommand::KeyAction;
    using Type = Engine::PlatformEvent::Type;
    if (command.Type == ScriptCommand::Kind::Key) {
        const Engine::Key key = Engine::KeyFromName(command.Name).value_or(Engine::Key::Unknown);
        // An action that is neither Up nor Down passes both tests and so becomes a press followed
        // by a release in the same call.
        if (command.Action != Action::Up) {
            _input->InjectKey(key, true);
        }
        if (command.Action != Action::Down) {
            _input->InjectKey(key, false);
        }
        return;
    }
    // The mouse as the window reports it: window units from the top-left, y down. The pointer
    // starts in the middle of the window and stays inside it.
    const glm::ivec2 window = _input->ScreenWindowUnits();
    // Set on first use: a window of 1200 by 540 units starts the pointer at (600, 270).
    if (!_pointer) {
        _pointer = window / 2;
    }
    Engine::PlatformEvent event;
    if (command.Type == ScriptCommand::Kind::MouseMove) {
        event.EventType = Type::MouseMotion;
        // The event keeps the full movement while the remembered position is clamped. From x 600
        // in a window 1200 wide, a move of 1000 reports a motion of 1000 but leaves the pointer at
        // 1199.
        event.Motion = {static_cast<int>(std::lround(command.X)),
                        static_cast<int>(std::lround(command.Y))};
        *_pointer = glm::clamp(*_pointer + event.Motion, glm::ivec2(0), window - 1);
    } else {
        event.EventType =
            command.Action == Action::Down ? Type::MouseButtonDown : Type::MouseButtonUp;
        event.Button = Engine::MouseButton::Left;
    }
    event.Position = *_pointer;
    _input->HandleEvent(event);
}

void CommandExecutor::Pad(const ScriptCommand& command) {
    using Action = ScriptCommand::KeyAction;
    if (command.Type == ScriptCommand::Kind::PadUnplug) {
        _input->InjectPadRemoved();
    } else if (command.Type == ScriptCommand::Kind::PadStick) {
        // Both axes are sent each time, so a stick command replaces the whole position and "0, 0"
        // centres it.
        _input->InjectPadAxis(Engine::PadAxis::LeftX, command.X);
        _input->InjectPadAxis(Engine::PadAxis::LeftY, command.Y);
    } else {
        const Engine::PadButton button =
            Engine::PadButtonFromName(command.Name).value_or(Engine::PadButton::Other);
        // As with keys, an action that is neither Up nor Down gives a press and then a release.
        if (command.Action != Action::Up) {
            _input->InjectPadButton(button, true);
        }
        if (command.Action != Action::Down) {
            _input->InjectPadButton(button, false);
        }
    }
}

// Plays the part of the player in front of the local test advertisement: "complete" runs it to the
// end, "skip" skips it, and any other name presses close. Skip and close are refused with a
// problem while the advertisement does not offer them.
void CommandExecutor::AnswerTestAdvertisement(const ScriptCommand& command) {
    Engine::LocalAdvertisingService* ads = Engine::Advertising::Local();
    if (ads == nullptr || !ads->Showing()) {
        Problem(command, "no test advertisement is on screen");
        return;
    }
    const Engine::LocalAdvertisingService::ShowingAd& ad = *ads->Showing();
    if (command.Name == "complete") {
        // Runs the countdown out, then closes, as a patient player would.
        ads->Tick(ad.SecondsLeft);
        // Asked again because the advertisement may have gone during the tick. The reference taken
        // above is not used after this point for the same reason.
        if (ads->Showing()) {
            ads->PressClose();
        }
    } else if (command.Name == "skip") {
        if (!ad.CanSkip) {
            Problem(command, "this advertisement cannot be skipped");
            return;
        }
        ads->PressSkip();
    } else {
        if (!ad.CanClose) {
            Problem(command,
                    "the close button shows when the countdown has ended ('ad complete' ends it "
                    "at once)");
            return;
        }
        ads->PressClose();
    }
}

// Tells whether the current command is still going on. It is more than a query: it keeps a
// watching player turned to the target and ends a joystick override, so it has to be called
// regularly while a command lasts.
bool CommandExecutor::Busy() {
    const Engine::Clock& clock = _world.GetClock();
    switch (_waiting) {
        case Waiting::Nothing:
            return false;
        case Waiting::Frames:
            if (clock.frameCount < _untilFrame) {
                return true;
            }
            break;
        case Waiting::Watching:
            // Watching ends at whichever comes first, the deadline or the object no longer being
            // seen. Facing again on each call follows a target or player that moves.
            if (clock.unscaledTime < _until && SeenInTheWorld(_world, _watched.Name)) {
                Face(_watched);
                return true;
            }
            break;
        case Waiting::Time:
        case Waiting::Joystick:
            // A small tolerance keeps "wait 0.1" at --fixed-dt 0.05 to two frames, not three.
            if (clock.unscaledTime + 1e-6 < _until) {
                return true;
            }
            // Time and joystick waits share the deadline test, but only the joystick has something
            // to undo.
            if (_waiting == Waiting::Joystick && _input != nullptr) {
                _input->ClearJoystickOverride();
            }
            break;
    }
    // Reached only when a wait has just ended; resetting it makes later calls return false without
    // testing old deadlines.
    _waiting = Waiting::Nothing;
    return false;
}

void CommandExecutor::Teleport(const ScriptCommand& command) {
    Engine::GameObject* player = FindPlayer(_world);
    if (player == nullptr) {
        Problem(command, "there is no player in the open scenes");
        return;
    }
    glm::vec3 target = command.Position;
    // A position in the command wins over a name, and the object is looked up only when there is
    // none.
    if (!command.HasPosition) {
        const Engine::GameObject* destination = _world.FindObjectByName(command.Name);
        if (destination == nullptr) {
            Problem(command, "no active object named '" + command.Name + "'");
            return;
        }
        target = destination->GetTransform().Position();
    }
    player->GetTransform().SetPosition(target);
}

// Turns the player so that the view points at a named object or a position. The direction is
// measured from the camera when there is one, since the camera may sit well above the player's own
// origin and the pitch would be off.
void CommandExecutor::Face(const ScriptCommand& command) {
    Engine::GameObject* player = FindPlayer(_world);
    const Engine::GameObject* target =
        command.HasPosition ? nullptr : _world.FindObjectByName(command.Name);
    if (player == nullptr || (target == nullptr && !command.HasPosition)) {
        Problem(command, player == nullptr ? "there is no player in the open scenes"
                                           : "no active object named '" + command.Name + "'");
        return;
    }
    Engine::Transform* camera = FindViewCamera(*player);
    const glm::vec3 eye =
        camera != nullptr ? camera->Position() : player->GetTransform().Position();
    const glm::vec3 to =
        (target != nullptr ? target->GetTransform().Position() : command.Position) - eye;
    const float flat = std::sqrt(to.x * to.x + to.z * to.z);
    // Both parts must be near zero to give up. A target straight above has no flat distance but
    // still a height, and gets a pitch of -90 degrees.
    if (flat < 1e-5f && std::abs(to.y) < 1e-5f) {
        return;  // standing on it: any direction will do
    }
    // +Z forward, positive yaw turns right, positive pitch looks down.
    const float yaw = glm::degrees(std::atan2(to.x, to.z));
    // An offset of (3, -5, 4) has a flat distance of 5, which gives a yaw of about 36.9 degrees to
    // the right and a pitch of 45 degrees down.
    const float pitch = glm::degrees(std::atan2(-to.y, flat));
    if (camera != nullptr) {
        // The body takes the yaw and the camera only the local pitch, so the player stays upright
        // and the camera, being below it in the hierarchy, inherits the turn. Without a camera the
        // player's transform has to take both.
        player->GetTransform().SetEulerAngles({0.0f, yaw, 0.0f});
        camera->SetLocalEulerAngles({pitch, 0.0f, 0.0f});
    } else {
        player->GetTransform().SetEulerAngles({pitch, yaw, 0.0f});
    }
}

}  // namespace Grimhalde
