#pragma once

#include <vector>

#include "engine/assets/AssetProblem.h"

namespace Engine {

/// Collects the problems of one load or validation run; each one is also logged as an error
/// line at once, so a designer sees it in the game's log even when nobody reads the list.
class ProblemLog {
public:
    void Report(AssetProblem problem);
    const std::vector<AssetProblem>& Problems() const { return _problems; }
    size_t Count() const { return _problems.size(); }
    bool Empty() const { return _problems.empty(); }
    /// Moves the list out and leaves this log empty.
    std::vector<AssetProblem> Take();

private:
    std::vector<AssetProblem> _problems;
};

}  // namespace Engine
