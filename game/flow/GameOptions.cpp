/*
 * Keeps the options in effect beside `base`, a copy of what was last read or written, so a save
 * can tell this run's changes from another writer's. Loaded reads the file on first use or when
 * its path has changed. Change replaces the options in memory and, when asked, calls Save, which
 * merges them into a fresh read of the file.
 */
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

// Calls `visit` with the field's member of `a` and of `b`.
template <class A, class B, class Visit>
void WithMembers(const PlayerOptions::Field& field, A& a, B& b, Visit visit) {
    // A field's Type says which of its member pointers applies; `visit` is generic because the
    // members differ in type.
    switch (field.Type) {
        case PlayerOptions::Field::Kind::Toggle:
            visit(a.*field.Toggle, b.*field.Toggle);
            break;
        case PlayerOptions::Field::Kind::Number:
            visit(a.*field.Number, b.*field.Number);
            break;
        case PlayerOptions::Field::Kind::Step:
            visit(a.*field.Step, b.*field.Step);
            break;
        case PlayerOptions::Field::Kind::MaybeToggle:
            visit(a.*field.MaybeToggle, b.*field.MaybeToggle);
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
    // Without `save` the change still differs from `base`, so a later Save writes it.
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
    // For a number read as 5 that the file now has as 8: still 5 here keeps the 8, changed to 3
    // here writes 3.
    for (const PlayerOptions::Field& field : PlayerOptions::Fields()) {
        bool changed = false;
        WithMembers(field, current, state.base,
                    [&](const auto& now, const auto& before) { changed = now != before; });
        if (changed) {
            WithMembers(field, current, merged, [](const auto& now, auto& kept) { kept = now; });
        }
    }
    // They differ when another writer's values came in; these take effect now, and the revision
    // announces them.
    if (merged != current) {
        current = merged;
        ++state.revision;
    }
    // The saved values become the new starting point, so at the next Save they give way to later
    // edits in the file.
    state.base = merged;
    return merged.Save(state.path);
}

bool GameOptions::SetByName(std::string_view name, std::string_view value, std::string& error) {
    // Works on a copy, so a refused name or value leaves the options in effect untouched.
    PlayerOptions changed = Current();
    if (!changed.SetByName(name, value, error)) {
        return false;
    }
    Change(changed, true);
    return true;
}

void GameOptions::Forget() {
    // Drops changes not yet saved; the next use reads the file and raises the revision.
    Shared().options.reset();
}

}  // namespace ProjectGrimhalde
