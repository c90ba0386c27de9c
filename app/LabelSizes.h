#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/assets/AssetSource.h"

namespace Grimhalde {

/// The pixel sizes at which the scenes' text labels are drawn on a screen of `screenPixels`:
/// the font size of every label in `sceneFiles` (asset paths in `sources`) and in the
/// prefabs they place, at any depth, times the scale of every canvas found there, in the order
/// found. Files that cannot be read are passed over (the scene's load reports them). Reads
/// files only, so it may run on any thread.
std::vector<float> LabelPixelSizes(std::vector<std::shared_ptr<const Engine::AssetSource>> sources,
                                   const std::vector<std::string>& sceneFiles,
                                   glm::vec2 screenPixels);

}  // namespace Grimhalde
