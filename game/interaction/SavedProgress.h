#pragma once

namespace ProjectGrimhalde {

struct SavableData;

/// The progress record of the running game, or nullptr (logged once per caller's `who`) when
/// the start-up services are missing, as in a play scene opened on its own.
SavableData* SavedProgress(const char* who);
/// Writes the record to the save file; nothing without the start-up services.
void SaveProgress();

}  // namespace ProjectGrimhalde
