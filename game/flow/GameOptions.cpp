#include "game/flow/GameOptions.h"

#include <optional>

namespace ProjectGrimhalde {

namespace {

struct State {
    std::optional<PlayerOptions> options;
    PlayerOptions base;  // as last read or written: what this run has not changed
    std::string path;    // the file `options` came from
    std::uint64_t revision = 1;
};

State& Shared() {
    static State state;
    return state;
}

PlayerOptions& Loaded() {
    State& state = Shared();
    const std::string path = PlayerOptions::FilePath();
    if (!state.options || state.path != path) {
        state.options = PlayerOptions::Load(path);
        state.base = *state.options;
        state.path = path;
        ++state.revision;
    }
    return *state.options;
}

bool SameField(const PlayerOptions::Field& field, const PlayerOptions& a, const PlayerOptions& b) {
    switch (field.Type) {
        case PlayerOptions::Field::Kind::Toggle:
            return a.*field.Toggle == b.*field.Toggle;
        case PlayerOptions::Field::Kind::Number:
            return a.*field.Number == b.*field.Number;
        case PlayerOptions::Field::Kind::Step:
            return a.*field.Step == b.*field.Step;
        case PlayerOptions::Field::Kind::MaybeToggle:
            return a.*field.MaybeToggle == b.*field.MaybeToggle;
    }
    return true;
}

void CopyField(const PlayerOptions::Field& field, const PlayerOptions& from, PlayerOptions& to) {
    switch (field.Type) {
        case PlayerOptions::Field::Kind::Toggle:
            to.*field.Toggle = from.*field.Toggle;
            break;
        case PlayerOptions::Field::Kind::Number:
            to.*field.Number = from.*field.Number;
            break;
        case PlayerOptions::Field::Kind::Step:
            to.*field.Step = from.*field.Step;
            break;
        case PlayerOptions::Field::Kind::MaybeToggle:
            to.*field.MaybeToggle = from.*field.MaybeToggle;
            break;
    }
}

}  // namespace

const PlayerOptions& GameOptions::Current() {
    return Loaded();
}

std::uint64_t GameOptions::Revision() {
    Loaded();
    return Shared().revision;
}

bool GameOptions::Change(const PlayerOptions& options, bool save) {
    PlayerOptions& current = Loaded();
    if (current != options) {
        current = options;
        ++Shared().revision;
    }
    return save ? Save() : true;
}

bool GameOptions::Save() {
    PlayerOptions& current = Loaded();
    State& state = Shared();
    // Whatever another writer put in the file since it was read stays, unless this run has
    // changed that option itself.
    PlayerOptions merged = PlayerOptions::Load(state.path);
    for (const PlayerOptions::Field& field : PlayerOptions::Fields()) {
        if (!SameField(field, current, state.base)) {
            CopyField(field, current, merged);
        }
    }
    if (merged != current) {
        current = merged;
        ++state.revision;
    }
    state.base = merged;
    return merged.Save(state.path);
}

bool GameOptions::SetByName(std::string_view name, std::string_view value, std::string& error) {
    PlayerOptions changed = Current();
    if (!changed.SetByName(name, value, error)) {
        return false;
    }
    Change(changed, true);
    return true;
}

void GameOptions::Forget() {
    Shared().options.reset();
}

}  // namespace ProjectGrimhalde
