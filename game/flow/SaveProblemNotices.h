#pragma once

#include <optional>
#include <string>

namespace ProjectGrimhalde {

/// Why a save did not reach the disk, as the player is told it.
enum class SaveProblem { StorageFull, FolderReadOnly, Failed };

/// The one short line the HUD shows when a save fails, so that the player does not play on
/// believing the progress is kept. Each cause is announced once per run; the details go to the
/// log. Main thread only.
class SaveProblemNotices {
public:
    /// The cause of a failed file operation with errno `errorNumber`.
    static SaveProblem CauseOf(int errorNumber);
    /// The line for `problem`, short enough for an upright phone's screen.
    static const char* Text(SaveProblem problem);

    /// A save failed for `problem`: its line is queued unless that cause was announced already.
    static void Report(SaveProblem problem);
    /// The oldest line not shown yet, taken off the queue.
    static std::optional<std::string> TakePending();
    /// Forgets what was announced (a new run, in tests).
    static void ResetForNewRun();
};

}  // namespace ProjectGrimhalde
