/*
 * Places the box at start, either at a newly drawn point or at the one an earlier draw left in the
 * saved progress. GetRandomPoint draws and records the index, and Appear moves the box. Without
 * saved progress, or without a usable point, the box stays where it is.
 */
#include "game/interaction/JewerlyBoxAppearingBehavior.h"

#include <spdlog/spdlog.h>

#include "engine/core/FieldCodecs.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/flow/SavableData.h"
#include "game/flow/ScenesSwitcher.h"
#include "game/interaction/SavedProgress.h"

namespace ProjectGrimhalde {

namespace {
constexpr int NotChosen = 99;
constexpr int RestoredPoints = 3;
}  // namespace

void JewerlyBoxAppearingBehavior::Reflect(Engine::TypeBuilder<JewerlyBoxAppearingBehavior>& type) {
    type.Field("_points", &JewerlyBoxAppearingBehavior::_points);
}

void JewerlyBoxAppearingBehavior::Start() {
    const SavableData* progress = SavedProgress("JewerlyBoxAppearingBehavior");
    if (progress == nullptr) {
        return;
    }
    const int index = progress->JewerlyBoxPositionIndex;
    if (index == NotChosen) {
        if (const Engine::Transform* point = GetRandomPoint()) {
            Appear(*point);
        }
    } else if (index >= 0 && index < RestoredPoints) {
        // The saved index may exceed what this scene offers: index 2 with only two points is
        // reported and the box is not moved.
        if (static_cast<size_t>(index) < _points.size() && _points[index] != nullptr) {
            Appear(*_points[index]);
        } else {
            spdlog::warn("JewerlyBoxAppearingBehavior: no point {} to put the box at", index);
        }
    }
}

Engine::Transform* JewerlyBoxAppearingBehavior::GetRandomPoint() {
    if (_points.empty()) {
        spdlog::error("JewerlyBoxAppearingBehavior: '{}' has no points; it stays in place", Name());
        return nullptr;
    }
    // The upper bound is taken as exclusive: three points give 0, 1 or 2, and the unchecked lookup
    // at the end relies on that.
    const int index = Engine::Random::RangeInt(0, static_cast<int>(_points.size()));
    if (SavableData* progress = SavedProgress("JewerlyBoxAppearingBehavior")) {
        progress->JewerlyBoxPositionIndex = index;
        const ScenesSwitcher* switcher = ScenesSwitcher::Instance();
        // In any other scene the index is only set in memory and reaches storage with a later
        // save.
        if (switcher != nullptr && switcher->ActiveScene() == GameScene::Cellar) {
            SaveProgress();
        }
    }
    // May be null when the list entry is empty; Start then leaves the box alone, though the index
    // is already recorded.
    return _points[static_cast<size_t>(index)].Get();
}

void JewerlyBoxAppearingBehavior::Appear(const Engine::Transform& point) {
    GetTransform().SetPosition(point.Position());
    // The rotation is read relative to the point's parent but applied relative to the box's, so
    // the two face the same way only if their parents do.
    GetTransform().SetLocalRotation(point.LocalRotation());
}

}  // namespace ProjectGrimhalde
