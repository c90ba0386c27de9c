/*
 * Holds one shared set of key bindings, loaded on demand. Current, Revision and Change go through
 * InEffect, which reads the file on first use or when its path has changed. BindByName turns names
 * into values for Bind, which edits a copy and hands it to Change, where the file is written. Each
 * replacement raises the revision, so a holder of an older number can tell that it must reapply.
 */
#include "game/flow/GameControls.h"

#include <optional>

namespace ProjectGrimhalde {

namespace {

struct ControlsState {
    std::optional<KeyBindings> bindings;
    std::string path;  // the file `bindings` came from
    std::uint64_t revision = 1;
};

ControlsState& SharedControls() {
    static ControlsState state;
    return state;
}

KeyBindings& InEffect() {
    ControlsState& state = SharedControls();
    if (std::string path = KeyBindings::FilePath(); !state.bindings || state.path != path) {
        state.bindings = KeyBindings::Load(path);
        state.path = std::move(path);
        ++state.revision;
    }
    return *state.bindings;
}

}  // namespace

const KeyBindings& GameControls::Current() {
    return InEffect();
}

std::uint64_t GameControls::Revision() {
    // Called for its side effect: a pending load raises the revision, and without it the old
    // number would be returned.
    InEffect();
    return SharedControls().revision;
}

bool GameControls::Change(const KeyBindings& bindings) {
    KeyBindings& current = InEffect();
    // Equal bindings leave the revision alone, but the file is still written below.
    if (current != bindings) {
        current = bindings;
        ++SharedControls().revision;
    }
    return current.Save(SharedControls().path);
}

KeyBindings::BindResult GameControls::Bind(ControlAction action, Engine::Key key) {
    KeyBindings changed = Current();
    KeyBindings::BindResult result = changed.Bind(action, key);
    // Giving an action the key it already has neither raises the revision nor writes the file.
    if (result.Bound && changed != Current()) {
        Change(changed);
    }
    return result;
}

bool GameControls::BindByName(std::string_view action, std::string_view key, std::string& error) {
    const std::optional<ControlAction> chosen = KeyBindings::ActionFromName(action);
    if (!chosen) {
        std::string known;
        for (const ControlAction each : KeyBindings::Actions) {
            known += (known.empty() ? "" : ", ") + std::string(KeyBindings::ActionName(each));
        }
        error = "no action '" + std::string(action) + "' (known: " + known + ")";
        return false;
    }
    const std::optional<Engine::Key> pressed = Engine::KeyFromName(key);
    if (!pressed) {
        error = "no key '" + std::string(key) + "' (keys are named as the key command names them)";
        return false;
    }
    const KeyBindings::BindResult result = Bind(*chosen, *pressed);
    if (!result.Bound) {
        error = result.Message;
    }
    return result.Bound;
}

void GameControls::Forget() {
    // The revision is kept, so the reload raises it further, say from 4 to 5, and holders notice.
    SharedControls().bindings.reset();
}

}  // namespace ProjectGrimhalde
