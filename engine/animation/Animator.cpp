/*
 * Runs a controller's state machine on one object and turns its clips into poses and events.
 * LateUpdate feeds the frame time to Advance, which first lets TryTransitions pick a move, then
 * advances the playing state and the one fading out, samples and blends their clips, writes the
 * pose and sends the events passed. State switches from outside and from transitions meet in
 * Enter, which keeps the pair of playbacks and the fade in step. Parameter values sit in
 * `_values`, matched by index to the controller's Parameters, so the two must have the same length
 * before a value is read or written.
 */
#include "engine/animation/Animator.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationPose.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Clock.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace Engine {

void Animator::Reflect(TypeBuilder<Animator>& type) {
    type.Field("_controller", &Animator::_controller)
        .Field("_unscaledTime", &Animator::_unscaledTime);
}

void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
    _controller = std::move(controller);
    // A default Playback has state -1, which is what makes EnsureStarted choose the default state.
    // The values are cleared too, because a new controller with the same number of parameters
    // would otherwise keep the old ones.
    _current = _previous = Playback{};
    _fading = false;
    _values.clear();
    EnsureStarted();
}

// Brings the runtime state in line with the controller; the calls that change state or values run
// it first, so they work before the first frame. Once the sizes match and a state is chosen it
// changes nothing.
void Animator::EnsureStarted() {
    if (_controller == nullptr) {
        return;
    }
    if (_values.size() != _controller->Parameters.size()) {
        _values.clear();
        for (const AnimatorParameter& parameter : _controller->Parameters) {
            // Only bools take their default; a trigger starts clear even if its default is true.
            _values.push_back(parameter.Type == AnimatorParameterType::Bool &&
                              parameter.DefaultValue);
        }
    }
    // A controller without states gives -1 here, and Advance then returns without touching the
    // object.
    if (_current.state < 0) {
        _current = Playback{_controller->DefaultStateIndex(), 0.0, true};
    }
}

// Makes `state` the current one, keeping the old one as `_previous` when there is a fade. Entering
// C while A fades into B fades from B alone, as only one outgoing state is held. The switch
// counter tells Advance's event loop that the state has changed.
void Animator::Enter(int state, float fadeSeconds, double startTime) {
    ++_switches;
    if (fadeSeconds > 0.0f && _current.state >= 0) {
        _previous = _current;
        _previous.fresh = false;
        _fading = true;
        _fadeDuration = fadeSeconds;
        _fadeElapsed = 0.0f;
    } else {
        _fading = false;
    }
    _current = Playback{state, startTime, true};
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    EnsureStarted();
    const int state = _controller != nullptr ? _controller->FindState(stateName) : -1;
    if (state < 0) {
        spdlog::warn("Animator on '{}': no state named '{}'", Name(), stateName);
        return;
    }
    const AnimationClip* clip = _controller->States[static_cast<size_t>(state)].Clip.get();
    const double length = clip != nullptr ? clip->Length : 0.0;
    // Half-way into a 2 second clip starts at 1.0; a negative fraction, or a state with no clip,
    // starts at 0.
    Enter(state, 0.0f, std::max(0.0, static_cast<double>(normalizedTime) * length));
}

void Animator::CrossFade(std::string_view stateName, float seconds) {
    if (seconds <= 0.0f) {
        Play(stateName);
        return;
    }
    EnsureStarted();
    const int state = _controller != nullptr ? _controller->FindState(stateName) : -1;
    if (state < 0) {
        spdlog::warn("Animator on '{}': no state named '{}'", Name(), stateName);
        return;
    }
    Enter(state, seconds, 0.0);
}

int Animator::ParameterIndex(std::string_view name, bool warn) const {
    if (_controller != nullptr) {
        for (size_t i = 0; i < _controller->Parameters.size(); ++i) {
            if (_controller->Parameters[i].Name == name) {
                return static_cast<int>(i);
            }
        }
    }
    // Game code sets parameters every frame: say it once per name.
    if (warn && std::find(_warned.begin(), _warned.end(), name) == _warned.end()) {
        _warned.emplace_back(name);
        spdlog::warn("Animator on '{}': no parameter named '{}'", Name(), name);
    }
    return -1;
}

void Animator::SetBool(std::string_view name, bool value) {
    EnsureStarted();
    if (const int index = ParameterIndex(name, true); index >= 0) {
        _values[static_cast<size_t>(index)] = value;
    }
}

bool Animator::GetBool(std::string_view name) const {
    const int index = ParameterIndex(name, true);
    // This const method cannot call EnsureStarted, so the values may not be filled yet; until then
    // the answer is false, whatever the default.
    return index >= 0 && static_cast<size_t>(index) < _values.size() &&
           _values[static_cast<size_t>(index)];
}

void Animator::SetTrigger(std::string_view name) {
    // A trigger is stored as an ordinary bool; what sets it apart is that TryTransitions clears it
    // on use.
    SetBool(name, true);
}

void Animator::ResetTrigger(std::string_view name) {
    SetBool(name, false);
}

std::string_view Animator::CurrentStateName() const {
    if (_controller == nullptr || _current.state < 0) {
        return {};
    }
    return _controller->States[static_cast<size_t>(_current.state)].Name;
}

float Animator::NormalizedTime() const {
    if (_controller == nullptr || _current.state < 0) {
        return 0.0f;
    }
    const AnimationClip* clip = _controller->States[static_cast<size_t>(_current.state)].Clip.get();
    if (clip == nullptr || clip->Length <= 0.0f) {
        // A state without a playable length counts as finished, so an exit time up to 1 is met at
        // once and a later one never is.
        return 1.0f;
    }
    return static_cast<float>(_current.time / clip->Length);
}

// Starts at most one transition per call. The controller's list order is the priority: the first
// entry that holds wins.
bool Animator::TryTransitions() {
    const std::string_view current = CurrentStateName();
    for (const AnimatorTransition& transition : _controller->Transitions) {
        const bool fromAny = transition.From.empty();
        // A transition with a named source waits until a running fade is over, while one from any
        // state may interrupt it. The latter skips its own target, or it would restart that state
        // on each step while its conditions hold.
        if (fromAny ? transition.To == current : (transition.From != current || _fading)) {
            continue;
        }
        bool holds = true;
        for (const AnimatorCondition& condition : transition.Conditions) {
            const int index = ParameterIndex(condition.Parameter, false);
            const bool value = index >= 0 && _values[static_cast<size_t>(index)];
            holds = holds && (condition.Negate ? !value : value);
        }
        if (holds && transition.ExitTime >= 0.0f) {
            // This sees the time reached by the previous step, so a state that gets to its exit
            // time in one step is left in the next.
            holds = NormalizedTime() >= transition.ExitTime;
        }
        if (!holds) {
            continue;
        }
        // Triggers are cleared only once everything holds, so one that is still waiting for the
        // exit time stays pending.
        for (const AnimatorCondition& condition : transition.Conditions) {
            const int index = ParameterIndex(condition.Parameter, false);
            if (index >= 0 && _controller->Parameters[static_cast<size_t>(index)].Type ==
                                  AnimatorParameterType::Trigger) {
                _values[static_cast<size_t>(index)] = false;
            }
        }
        Enter(_controller->FindState(transition.To), transition.Duration, 0.0);
        return true;
    }
    return false;
}

void Animator::LateUpdate() {
    Advance(_unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

void Animator::Advance(float seconds) {
    EnsureStarted();
    if (_controller == nullptr || _current.state < 0) {
        return;
    }
    // Transitions go before the time is added, so a newly entered state already plays this step,
    // and the state looked up below is the new one.
    TryTransitions();
    seconds = std::max(seconds, 0.0f);

    const AnimatorState& state = _controller->States[static_cast<size_t>(_current.state)];
    const double from = _current.time;
    // A negative speed counts as 0: time never runs backwards, which keeps the span handed to
    // EventsBetween in order.
    _current.time += static_cast<double>(seconds) * std::max(state.Speed, 0.0f);
    const bool fresh = _current.fresh;
    _current.fresh = false;

    const AnimatorState* fadingFrom = nullptr;
    double previousFrom = 0.0;
    float weight = 1.0f;
    if (_fading) {
        fadingFrom = &_controller->States[static_cast<size_t>(_previous.state)];
        previousFrom = _previous.time;
        _previous.time += static_cast<double>(seconds) * std::max(fadingFrom->Speed, 0.0f);
        _fadeElapsed += seconds;
        // With a 0.2 second fade, 0.05 seconds in gives a weight of 0.25. On reaching 1 the fade
        // ends, but `fadingFrom` stays set so that the outgoing clip's last events are still
        // collected below.
        weight = _fadeDuration > 0.0f ? std::min(1.0f, _fadeElapsed / _fadeDuration) : 1.0f;
        if (weight >= 1.0f) {
            _fading = false;
        }
    }

    AnimationPose pose;
    if (state.Clip != nullptr) {
        pose = AnimationPose::Sample(*state.Clip, state.Clip->ClipTime(_current.time));
    }
    if (fadingFrom != nullptr && fadingFrom->Clip != nullptr && weight < 1.0f) {
        pose = AnimationPose::Blend(
            AnimationPose::Sample(*fadingFrom->Clip, fadingFrom->Clip->ClipTime(_previous.time)),
            pose, weight);
    }
    pose.Apply(GetGameObject());

    // Events of the state being left still fire while it fades out, then the new state's.
    std::vector<const AnimationEvent*> due;
    if (fadingFrom != nullptr && fadingFrom->Clip != nullptr) {
        due = fadingFrom->Clip->EventsBetween(previousFrom, _previous.time, false);
    }
    if (state.Clip != nullptr) {
        const auto own = state.Clip->EventsBetween(from, _current.time, fresh);
        due.insert(due.end(), own.begin(), own.end());
    }
    // The clips are shared assets and outlive this step even if a hook switches controllers.
    const std::shared_ptr<AnimatorController> keep = _controller;
    const std::uint64_t switches = _switches;
    const Handle<Animator> self(this);
    for (const AnimationEvent* event : due) {
        // A hook may destroy this component, so the handle is tested first, before any member is
        // read.
        if (self == nullptr || _switches != switches || !IsActiveAndEnabled()) {
            break;
        }
        SendAnimationEvent(GetGameObject(), *event);
    }
}

}  // namespace Engine
