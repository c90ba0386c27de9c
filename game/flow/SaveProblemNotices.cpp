/*
 * Turns failed writes into short lines for the player, at most one per cause until the state is
 * reset. A caller names the cause itself or gets it from errno through CauseOf, then passes it to
 * Report. TakePending hands the lines back later, oldest first, and both work on one shared state
 * that has no lock.
 */
#include "game/flow/SaveProblemNotices.h"

#include <cerrno>
#include <deque>
#include <set>

namespace ProjectGrimhalde {
namespace {

struct Announced {
    // Keeps a cause after its line was taken from `pending`, so a save that fails repeatedly is
    // not announced again.
    std::set<SaveProblem> causes;
    std::deque<SaveProblem> pending;
};

Announced& State() {
    static Announced state;
    return state;
}

}  // namespace

SaveProblem SaveProblemNotices::CauseOf(int errorNumber) {
    switch (errorNumber) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:  // a file-size limit: to the player, the room for saves is used up
            return SaveProblem::StorageFull;
        case EROFS:
        case EACCES:
        case EPERM:
            return SaveProblem::FolderReadOnly;
        default:
            return SaveProblem::Failed;
    }
}

const char* SaveProblemNotices::Text(SaveProblem problem) {
    switch (problem) {
        case SaveProblem::StorageFull:
            return "Storage full: progress not saved";
        case SaveProblem::FolderReadOnly:
            return "Game folder read-only: progress not saved";
        case SaveProblem::Failed:
            break;
    }
    return "Saving failed: progress not saved";
}

void SaveProblemNotices::Report(SaveProblem problem) {
    // `second` is false for a cause already in the set: StorageFull, Failed, StorageFull queues
    // two lines.
    if (State().causes.insert(problem).second) {
        State().pending.push_back(problem);
    }
}

std::optional<std::string> SaveProblemNotices::TakePending() {
    if (State().pending.empty()) {
        return std::nullopt;
    }
    const SaveProblem next = State().pending.front();
    State().pending.pop_front();
    return std::string(Text(next));
}

void SaveProblemNotices::ResetForNewRun() {
    State() = Announced{};
}

}  // namespace ProjectGrimhalde
