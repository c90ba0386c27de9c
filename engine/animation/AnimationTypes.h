#pragma once

namespace Engine {

/// Registers AnimationClip, AnimatorController, Animator and AnimationPlayer so that scene files
/// can name them. Safe to call more than once.
void RegisterAnimationTypes();

}  // namespace Engine
