#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/FieldCodecs.h"

/// One animated hand of the controls tutorial: every time its object is shown, its animator
/// starts the hand's demonstration from the beginning. With the left-handed layout the drags
/// run mirrored, as the controls they point at stand on the other side (and it starts again
/// when that option changes).
class TutorialHandCursor final : public Engine::Component {
    ENGINE_OBJECT(TutorialHandCursor, Engine::Component)
public:
    enum class TutorialCursorAnimation : int32_t {
        Dragging = 0,
        DraggingCircle = 1,
        Clicking = 2,
    };

    static void Reflect(Engine::TypeBuilder<TutorialHandCursor>& type);

    /// The animator state a demonstration plays; null for a value outside the three.
    static const char* StateName(TutorialCursorAnimation animation);
    /// The state it plays with the left-handed layout.
    static const char* MirroredStateName(TutorialCursorAnimation animation);

    void SetPlayableAnimation(TutorialCursorAnimation animation) { _playableAnimation = animation; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Play();

    TutorialCursorAnimation _playableAnimation = TutorialCursorAnimation::Dragging;
    bool _mirrored = false;
};

template <>
struct Engine::EnumTraits<TutorialHandCursor::TutorialCursorAnimation> {
    static constexpr EnumEntry<TutorialHandCursor::TutorialCursorAnimation> entries[] = {
        {TutorialHandCursor::TutorialCursorAnimation::Dragging, "Dragging"},
        {TutorialHandCursor::TutorialCursorAnimation::DraggingCircle, "DraggingCircle"},
        {TutorialHandCursor::TutorialCursorAnimation::Clicking, "Clicking"},
    };
};
