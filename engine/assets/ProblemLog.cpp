/*
 * Logs each problem before storing it, since storing moves it; taking swaps the list with an empty
 * one.
 */
#include "engine/assets/ProblemLog.h"

#include <spdlog/spdlog.h>

namespace Engine {

void ProblemLog::Report(AssetProblem problem) {
    spdlog::error("{}", problem.ToString());
    _problems.push_back(std::move(problem));
}

std::vector<AssetProblem> ProblemLog::Take() {
    std::vector<AssetProblem> taken;
    taken.swap(_problems);
    return taken;
}

}  // namespace Engine
