#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace Engine {

class AnimationClip;

/// Plays named clips on its object, one at a time: Play("Flashlight Taking") starts that clip
/// from its beginning, replacing the one playing. A clip that does not loop holds its last pose
/// and stops at its end (after its last events). Steps run in LateUpdate with scaled frame time
/// (unless `_unscaledTime`); events are sent as the Animator sends them. Disabling the
/// component freezes the pose.
class AnimationPlayer final : public Component {
    ENGINE_OBJECT(AnimationPlayer, Component)
public:
    static void Reflect(TypeBuilder<AnimationPlayer>& type);

    /// Starts the clip of that name from its start; false (logged) when there is none.
    bool Play(std::string_view clipName);
    void Stop();
    bool IsPlaying() const { return _playing != nullptr; }
    bool IsPlaying(std::string_view clipName) const;

    void AddClip(std::shared_ptr<AnimationClip> clip);
    /// The clip of that name, or nullptr.
    const AnimationClip* FindClip(std::string_view clipName) const;

    /// Runs one step of `seconds`; LateUpdate calls it with the frame time.
    void Advance(float seconds);

protected:
    void Start() override;
    void LateUpdate() override;

private:
    std::vector<std::shared_ptr<AnimationClip>> _clips;
    bool _playAutomatically = false;
    std::string _defaultClip;
    bool _unscaledTime = false;

    std::shared_ptr<AnimationClip> _playing;
    double _time = 0.0;
    bool _fresh = true;
    std::uint64_t _plays = 0;
};

}  // namespace Engine
