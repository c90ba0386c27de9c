#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Result.h"

namespace Engine {

class AnimationClip;

enum class AnimatorParameterType { Bool, Trigger };

struct AnimatorParameter {
    std::string Name;
    AnimatorParameterType Type = AnimatorParameterType::Bool;
    bool DefaultValue = false;
};

struct AnimatorState {
    std::string Name;
    /// May be null: a state that holds whatever pose the object has.
    std::shared_ptr<AnimationClip> Clip;
    /// Multiplies the clip's time.
    float Speed = 1.0f;
};

/// True when the parameter is set (a bool true, a trigger pending) or, with `Negate`, when a
/// bool is false.
struct AnimatorCondition {
    std::string Parameter;
    bool Negate = false;
};

/// A move from one state (or any state, with an empty `From`) to another when all conditions
/// hold and, with an exit time, once the state has played that fraction of its clip. Triggers
/// that a transition uses are used up by it. A move from any state never goes to the state
/// already playing.
struct AnimatorTransition {
    std::string From;
    std::string To;
    std::vector<AnimatorCondition> Conditions;
    /// Fraction of the source clip's length (1 = its end; more than 1 for later loops); negative
    /// for none.
    float ExitTime = -1.0f;
    /// Seconds of cross-fade; 0 switches at once.
    float Duration = 0.0f;
};

/// The states, parameters and transitions an Animator runs. Shared by every animator that
/// names it; loaded from `*.controller.json` or built in code.
class AnimatorController final : public Asset {
    ENGINE_OBJECT(AnimatorController, Asset)
public:
    std::vector<AnimatorState> States;
    std::vector<AnimatorParameter> Parameters;
    std::vector<AnimatorTransition> Transitions;
    /// Empty: the first state.
    std::string DefaultState;

    /// Index of the state of that name, or -1.
    int FindState(std::string_view name) const;
    int DefaultStateIndex() const;
    const AnimatorParameter* FindParameter(std::string_view name) const;
};

/// Loads the clip a state names by its asset path, or says why it cannot.
using ClipResolver = std::function<Result<std::shared_ptr<AnimationClip>>(const std::string& path)>;

/// Reads a controller; a failure says which file, place and what is wrong:
///
///     { "defaultState": "Idle",
///       "parameters": [ { "name": "_isMoving", "type": "bool" }, { "name": "Opening", "type":
///       "trigger" } ], "states": [ { "name": "Idle" }, { "name": "Walk", "clip":
///       "animations/walk.anim.json", "speed": 1 } ], "transitions": [ { "from": "Idle", "to":
///       "Walk", "conditions": [ "_isMoving" ], "duration": 0.2 },
///                        { "from": "Walk", "to": "Idle", "conditions": [ "!_isMoving" ],
///                        "duration": 0.2 }, { "from": "Open", "to": "Idle", "exitTime": 1 } ] }
///
/// A state's "clip" is an asset path (loaded with `resolveClip`) or a clip object written in
/// place. A condition names a parameter; "!" in front asks for a false bool. "from" may be
/// "Any" or left out. Never throws.
Result<std::shared_ptr<AnimatorController>> ParseAnimatorController(
    const nlohmann::json& json, std::string_view source, const ClipResolver& resolveClip);

}  // namespace Engine
