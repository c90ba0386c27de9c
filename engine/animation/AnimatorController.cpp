/*
 * Builds an AnimatorController from JSON and answers lookups of its states and parameters by name.
 * ParseAnimatorController reads parameters, states, the default state and transitions in that
 * order, because each later part is checked against names gathered earlier through FindState and
 * FindParameter. Clips come either from the caller's resolver or from JSON written inside the
 * state, which goes to ParseAnimationClip. The first problem returns a Failure with its place, and
 * the partly filled controller is dropped.
 */
#include "engine/animation/AnimatorController.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/animation/AnimationClipParser.h"

namespace Engine {

// A linear search by exact name. The result is a position in States, so it holds only while the
// order of that list is unchanged; -1 means no such state.
int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < States.size(); ++i) {
        if (States[i].Name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Gives -1 only when there are no states. An empty or unknown DefaultState falls back to the first
// state; the parser refuses unknown names, but a controller filled in code can still hold one.
int AnimatorController::DefaultStateIndex() const {
    if (States.empty()) {
        return -1;
    }
    const int index = DefaultState.empty() ? 0 : FindState(DefaultState);
    return index >= 0 ? index : 0;
}

// Returns the first match, or nullptr. The pointer refers to the element inside Parameters, so it
// should not be kept across changes to that list.
const AnimatorParameter* AnimatorController::FindParameter(std::string_view name) const {
    for (const AnimatorParameter& parameter : Parameters) {
        if (parameter.Name == name) {
            return &parameter;
        }
    }
    return nullptr;
}

Result<std::shared_ptr<AnimatorController>> ParseAnimatorController(
    const nlohmann::json& json, std::string_view source, const ClipResolver& resolveClip) {
    auto fail = [&](const std::string& where, const std::string& what) {
        return Failure{fmt::format("{}: {}: {}", source, where, what)};
    };
    if (!json.is_object() || !json.contains("states") || !json["states"].is_array()) {
        return fail("top level", "a controller is a JSON object with a list of \"states\"");
    }
    auto controller = std::make_shared<AnimatorController>();
    // Used for absent "parameters" and "transitions", both of which are optional; "states" is not.
    const nlohmann::json empty = nlohmann::json::array();

    const nlohmann::json& parameters = json.contains("parameters") ? json["parameters"] : empty;
    for (size_t i = 0; i < parameters.size(); ++i) {
        const nlohmann::json& entry = parameters[i];
        const std::string where = fmt::format("parameters[{}]", i);
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) {
            return fail(where, "a parameter is {\"name\": ..., \"type\": \"bool\" or \"trigger\"}");
        }
        AnimatorParameter parameter;
        parameter.Name = entry["name"].get<std::string>();
        // A parameter without "type" counts as a bool.
        const std::string type = entry.value("type", std::string("bool"));
        if (type == "trigger") {
            parameter.Type = AnimatorParameterType::Trigger;
        } else if (type != "bool") {
            return fail(where, fmt::format("type \"{}\" is not \"bool\" or \"trigger\"", type));
        }
        if (entry.contains("default")) {
            if (!entry["default"].is_boolean()) {
                return fail(where + ".default", "must be true or false");
            }
            parameter.DefaultValue = entry["default"].get<bool>();
        }
        controller->Parameters.push_back(std::move(parameter));
    }

    const nlohmann::json& states = json["states"];
    for (size_t i = 0; i < states.size(); ++i) {
        const nlohmann::json& entry = states[i];
        const std::string where = fmt::format("states[{}]", i);
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) {
            return fail(where, "a state needs a \"name\"");
        }
        AnimatorState state;
        state.Name = entry["name"].get<std::string>();
        // The state is not in the list yet, so this finds only earlier ones. Names must be unique
        // because transitions and the default state refer to states by name alone.
        if (controller->FindState(state.Name) >= 0) {
            return fail(where, fmt::format("a second state named \"{}\"", state.Name));
        }
        if (entry.contains("speed")) {
            if (!entry["speed"].is_number()) {
                return fail(where + ".speed", "must be a number");
            }
            state.Speed = entry["speed"].get<float>();
        }
        // A missing or null clip is allowed and leaves the state without one. A string is an asset
        // path for the resolver, and any other value is parsed as a clip in place.
        if (entry.contains("clip") && !entry["clip"].is_null()) {
            const nlohmann::json& clip = entry["clip"];
            if (clip.is_string()) {
                if (!resolveClip) {
                    return fail(where + ".clip", "the clip cannot be loaded here");
                }
                Result<std::shared_ptr<AnimationClip>> resolved =
                    resolveClip(clip.get<std::string>());
                if (!resolved.Ok()) {
                    // The resolver's message knows nothing of this controller, so the state's
                    // place is put in front of it.
                    return fail(where + ".clip", resolved.Error());
                }
                state.Clip = std::move(resolved).Value();
            } else {
                // The source passed on already includes the place, for example
                // "door.controller.json states[2].clip", so errors come back complete and are
                // returned unchanged. The state's name becomes the clip's default name.
                Result<std::shared_ptr<AnimationClip>> parsed =
                    ParseAnimationClip(clip, fmt::format("{} {}.clip", source, where), state.Name);
                if (!parsed.Ok()) {
                    return Failure{parsed.Error()};
                }
                state.Clip = std::move(parsed).Value();
            }
        }
        controller->States.push_back(std::move(state));
    }
    // Must follow the loop over states, since the name is looked up among them. When absent,
    // DefaultState stays as it was and DefaultStateIndex resolves it.
    if (json.contains("defaultState")) {
        if (!json["defaultState"].is_string() ||
            controller->FindState(json["defaultState"].get<std::string>()) < 0) {
            return fail("\"defaultState\"", "must name one of the states");
        }
        controller->DefaultState = json["defaultState"].get<std::string>();
    }

    // All states are known by now, so a transition may name any of them wherever it stands in the
    // file. The list keeps the file's order, which matters because the Animator starts the first
    // transition whose conditions hold.
    const nlohmann::json& transitions = json.contains("transitions") ? json["transitions"] : empty;
    for (size_t i = 0; i < transitions.size(); ++i) {
        const nlohmann::json& entry = transitions[i];
        const std::string where = fmt::format("transitions[{}]", i);
        if (!entry.is_object() || !entry.contains("to") || !entry["to"].is_string()) {
            return fail(where, "a transition needs \"to\": a state name");
        }
        AnimatorTransition transition;
        transition.To = entry["to"].get<std::string>();
        if (controller->FindState(transition.To) < 0) {
            return fail(where + ".to", fmt::format("there is no state \"{}\"", transition.To));
        }
        // A missing "from", one that is not a string, and "Any" all leave From at its default,
        // meaning the transition is not tied to one state. As a result, a state that is itself
        // called "Any" cannot be picked as a source here.
        if (entry.contains("from") && entry["from"].is_string() &&
            entry["from"].get<std::string>() != "Any") {
            transition.From = entry["from"].get<std::string>();
            if (controller->FindState(transition.From) < 0) {
                return fail(where + ".from",
                            fmt::format("there is no state \"{}\"", transition.From));
            }
        }
        if (entry.contains("conditions")) {
            if (!entry["conditions"].is_array()) {
                return fail(where + ".conditions", "must be a list of parameter names");
            }
            for (const nlohmann::json& condition : entry["conditions"]) {
                if (!condition.is_string()) {
                    return fail(where + ".conditions", "each condition is a parameter name");
                }
                AnimatorCondition parsed;
                std::string name = condition.get<std::string>();
                // A leading '!' asks for the opposite value: "!open" is stored as Parameter "open"
                // with Negate set. It is removed before the lookup, since parameters are declared
                // without it.
                if (!name.empty() && name[0] == '!') {
                    parsed.Negate = true;
                    name.erase(0, 1);
                }
                if (controller->FindParameter(name) == nullptr) {
                    return fail(where + ".conditions",
                                fmt::format("there is no parameter \"{}\"", name));
                }
                parsed.Parameter = std::move(name);
                transition.Conditions.push_back(std::move(parsed));
            }
        }
        if (entry.contains("exitTime") && entry["exitTime"].is_number()) {
            transition.ExitTime = entry["exitTime"].get<float>();
        }
        if (entry.contains("duration")) {
            if (!entry["duration"].is_number() || entry["duration"].get<float>() < 0.0f) {
                return fail(where + ".duration", "must be seconds, 0 or more");
            }
            transition.Duration = entry["duration"].get<float>();
        }
        // A negative ExitTime means there is none. With no conditions either, nothing would say
        // when the transition should start. An exit time of 0.9 alone is enough, and so is a
        // single condition.
        if (transition.Conditions.empty() && transition.ExitTime < 0.0f) {
            return fail(where, "a transition needs conditions, an exit time or both");
        }
        controller->Transitions.push_back(std::move(transition));
    }
    return controller;
}

}  // namespace Engine
