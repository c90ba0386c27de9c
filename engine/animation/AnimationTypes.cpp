/*
 * Hands the four animation classes to the type registry in one call, which has to happen before a
 * scene file that names one of them is read.
 */
#include "engine/animation/AnimationTypes.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/TypeRegistry.h"

namespace Engine {

void RegisterAnimationTypes() {
    TypeRegistry::Register<AnimationClip>();
    TypeRegistry::Register<AnimatorController>();
    TypeRegistry::Register<Animator>();
    TypeRegistry::Register<AnimationPlayer>();
}

}  // namespace Engine
