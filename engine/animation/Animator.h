#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace Engine {

class AnimatorController;

/// Plays the states of an AnimatorController on its object and the descendants the clips name.
///
/// Each frame (in LateUpdate, after the game's Update has set its parameters, with scaled
/// frame time unless `_unscaledTime`): the first transition of the current state (or of any
/// state) whose conditions hold starts, using up its triggers; the state's time advances; the
/// pose is sampled (blended during a cross-fade) and written; then the events passed in this
/// step are sent, each exactly once per pass of the clip, however long the frame. An event that
/// switches state (Play, CrossFade) ends the sending of the rest of that step's events.
///
/// Disabling the component freezes the pose where it stands; parameters can still be set, and
/// enabling it again goes on from the same state and time. Starts in the default state.
class Animator final : public Component {
    ENGINE_OBJECT(Animator, Component)
public:
    static void Reflect(TypeBuilder<Animator>& type);

    const std::shared_ptr<AnimatorController>& Controller() const { return _controller; }
    /// Starts over in the controller's default state with the parameters' defaults.
    void SetController(std::shared_ptr<AnimatorController> controller);

    /// Switches to the state at once, `normalizedTime` (fraction of its clip) into it.
    void Play(std::string_view stateName, float normalizedTime = 0.0f);
    /// Fades from the current pose to the state over `seconds`; 0 switches at once.
    void CrossFade(std::string_view stateName, float seconds);

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    /// Sets the trigger until a transition uses it (or ResetTrigger clears it).
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    /// The state playing (the one being faded to during a cross-fade); empty before the first
    /// frame when there is no controller.
    std::string_view CurrentStateName() const;
    bool IsInState(std::string_view stateName) const { return CurrentStateName() == stateName; }
    /// Time in the current state as a fraction of its clip's length (grows past 1 with loops).
    float NormalizedTime() const;
    bool IsInTransition() const { return _fading; }

    /// Runs one step of `seconds`; LateUpdate calls it with the frame time.
    void Advance(float seconds);

protected:
    void LateUpdate() override;

private:
    struct Playback {
        int state = -1;
        double time = 0.0;  // clip seconds since the state started
        bool fresh = true;  // no step taken yet: events at its start time are due
    };

    void EnsureStarted();
    void Enter(int state, float fadeSeconds, double startTime);
    int ParameterIndex(std::string_view name, bool warn) const;
    bool TryTransitions();

    std::shared_ptr<AnimatorController> _controller;
    bool _unscaledTime = false;

    Playback _current;
    Playback _previous;
    bool _fading = false;
    float _fadeDuration = 0.0f;
    float _fadeElapsed = 0.0f;
    std::vector<bool> _values;  // one per controller parameter
    std::uint64_t _switches = 0;
    mutable std::vector<std::string> _warned;
};

}  // namespace Engine
