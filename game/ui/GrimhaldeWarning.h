#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace ProjectGrimhalde {

class PlayerMonologue;

/// The clue that the light drives the ghost off: the first time she appears in a scene visit the
/// player says so, once. A visit after a catch (or down in the cellar) warns once more; the save
/// keeps nothing of it.
class GrimhaldeWarning final : public Engine::Component {
    ENGINE_OBJECT(GrimhaldeWarning, Engine::Component)
public:
    static void Reflect(Engine::TypeBuilder<GrimhaldeWarning>& type);

    /// Wires the warning in code (tests); scenes set the monologue and the ghost is found.
    void Setup(PlayerMonologue* monologue);

    /// Whether the warning has been given in this visit.
    bool HasWarned() const { return _warned; }

protected:
    void Start() override;

private:
    void OnGrimhaldeAppeared();

    Engine::Handle<PlayerMonologue> _monologue;
    bool _warned = false;
};

}  // namespace ProjectGrimhalde
