/*
 * Plays a hand animation on the object's animator, choosing the plain or mirrored state by the
 * left-handed option. OnEnable starts it, and Update starts it again when the option no longer
 * matches the side last played. Both go through Play, which remembers that side.
 */
#include "game/ui/TutorialHandCursor.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "game/flow/GameOptions.h"

void TutorialHandCursor::Reflect(Engine::TypeBuilder<TutorialHandCursor>& type) {
    type.Field("_playableAnimation", &TutorialHandCursor::_playableAnimation);
}

// A value outside the enumerators falls past the switch to null, and Play then leaves the animator
// as it is.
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

const char* TutorialHandCursor::MirroredStateName(TutorialCursorAnimation animation) {
    switch (animation) {
        case TutorialCursorAnimation::Dragging:
            return "TutorialHandDragging_Mirrored";
        case TutorialCursorAnimation::DraggingCircle:
            return "TutorialHandDragging_Circle_Mirrored";
        case TutorialCursorAnimation::Clicking:
            return "TutorialHandClicking";  // a tap in place is the same either way round
    }
    return nullptr;
}

void TutorialHandCursor::OnEnable() {
    Play();
}

void TutorialHandCursor::Update() {
    // Play stores the new side, so one change of the option causes one restart and not one per
    // frame.
    if (ProjectGrimhalde::GameOptions::Current().LeftHanded != _mirrored) {
        Play();  // the layout swapped sides under it
    }
}

void TutorialHandCursor::Play() {
    // Must be set before the state is chosen: a left-handed Dragging then picks
    // "TutorialHandDragging_Mirrored". It is stored even without an animator, so Update does not
    // retry each frame.
    _mirrored = ProjectGrimhalde::GameOptions::Current().LeftHanded;
    Engine::Animator* animator = GetGameObject().GetComponent<Engine::Animator>();
    const char* state =
        _mirrored ? MirroredStateName(_playableAnimation) : StateName(_playableAnimation);
    if (animator != nullptr && state != nullptr) {
        // A fade of zero switches at once, without blending from the previous pose.
        animator->CrossFade(state, 0.0f);
    }
}
