/*
 * Names the ghost's phases and maps each to its text.
 */
#pragma once

#include "engine/core/EnumTraits.h"

namespace ProjectGrimhalde {

/// Where the ghost stands in an encounter.
enum class GrimhaldeState {
    Absent,
    Present,
    // Still visible, but bodiless and still until StopScream runs.
    Screaming,
    Caught,
};

}  // namespace ProjectGrimhalde

template <>
struct Engine::EnumTraits<ProjectGrimhalde::GrimhaldeState> {
    // A new state needs its entry here as well.
    static constexpr EnumEntry<ProjectGrimhalde::GrimhaldeState> entries[] = {
        {ProjectGrimhalde::GrimhaldeState::Absent, "Absent"},
        {ProjectGrimhalde::GrimhaldeState::Present, "Present"},
        {ProjectGrimhalde::GrimhaldeState::Screaming, "Screaming"},
        {ProjectGrimhalde::GrimhaldeState::Caught, "Caught"},
    };
};
