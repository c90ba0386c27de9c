#pragma once

namespace Engine {

class AssetDatabase;

/// Teaches `database` to load animation clips ("*.anim.json", see AnimationClipParser.h) and
/// animator controllers ("*.controller.json", whose states name clips by asset path, loaded
/// through the same database), so scenes can reference them in Animator and AnimationPlayer
/// fields.
void RegisterAnimationLoaders(AssetDatabase& database);

}  // namespace Engine
