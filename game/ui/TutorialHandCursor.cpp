/*
 * Plays the demonstration chosen for a tutorial hand by turning the enum value into an animator
 * state name each time the component is enabled.
 */
#include "game/ui/TutorialHandCursor.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"

void TutorialHandCursor::Reflect(Engine::TypeBuilder<TutorialHandCursor>& type) {
    type.Field("_playableAnimation", &TutorialHandCursor::_playableAnimation);
}

const char* TutorialHandCursor::StateName(TutorialCursorAnimation animation) {
    switch (animation) {
        case TutorialCursorAnimation::Dragging:
            return "TutorialHandDragging";
        case TutorialCursorAnimation::DraggingCircle:
            return "TutorialHandDragging_Circle";
        case TutorialCursorAnimation::Clicking:
            return "TutorialHandClicking";
    }
    return nullptr;
}

void TutorialHandCursor::OnEnable() {
    Engine::Animator* animator = GetGameObject().GetComponent<Engine::Animator>();
    const char* state = StateName(_playableAnimation);
    // A missing animator or an unknown value changes nothing. The fade of zero seconds switches at
    // once, with no blend from an earlier pose.
    if (animator != nullptr && state != nullptr) {
        animator->CrossFade(state, 0.0f);
    }
}
