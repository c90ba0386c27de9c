#pragma once

#include <random>

#include "tests/hazards/HazardRun.h"

namespace Hazards {

/// A process saving in a tight loop is killed at a random moment; the file left must be a
/// whole record, one of those written.
CaseOutcome KillDuringSaves(std::mt19937_64& random, long index);

/// A damaged save.json (bytes, a FIFO, a folder, a blocked Damaged folder) is read as the game
/// starts and the quit save follows: a record read is written back as itself, and a file
/// refused is kept, byte for byte, somewhere in the data folder.
CaseOutcome FuzzedSave(std::mt19937_64& random, long index);

/// A save made where saving must fail or could be led astray: a folder, a FIFO or a link at
/// the temporary path, a `Damaged` link, a folder gone or a file in its place, a FIFO as the
/// save. Never a hang; a save that did not land is announced (SaveProblemNotices); nothing
/// outside the data folder is touched; a damaged save is kept.
CaseOutcome FailingSave(std::mt19937_64& random, long index);

}  // namespace Hazards
