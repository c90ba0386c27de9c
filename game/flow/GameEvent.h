/*
 * Defines the values that GameEventsDispatcher passes to its subscribers and pairs each with a
 * text name. The numbers are explicit, so inserting or reordering lines leaves the existing values
 * as they are.
 */
#pragma once

#include <cstdint>

#include "engine/core/EnumTraits.h"

namespace ProjectGrimhalde {

/// The game-wide moments GameEventsDispatcher broadcasts.
enum class GameEvent : int32_t {
    OnPauseScreenOpen = 0,
    OnPauseScreenClose = 1,
    LightHitsGrimhalde = 2,
    GrimhaldeScreamingStart = 3,
    GrimhaldeScreamingEnd = 4,
    PlayerCatched = 5,
    RadioLaughted = 6,
    FramedPhotoTaken = 7,
};

}  // namespace ProjectGrimhalde

// Stands outside ProjectGrimhalde because a template can be specialised only in a namespace that
// encloses it. A new event needs its own entry here; the compiler does not check that the list is
// complete.
template <>
struct Engine::EnumTraits<ProjectGrimhalde::GameEvent> {
    static constexpr EnumEntry<ProjectGrimhalde::GameEvent> entries[] = {
        {ProjectGrimhalde::GameEvent::OnPauseScreenOpen, "OnPauseScreenOpen"},
        {ProjectGrimhalde::GameEvent::OnPauseScreenClose, "OnPauseScreenClose"},
        {ProjectGrimhalde::GameEvent::LightHitsGrimhalde, "LightHitsGrimhalde"},
        {ProjectGrimhalde::GameEvent::GrimhaldeScreamingStart, "GrimhaldeScreamingStart"},
        {ProjectGrimhalde::GameEvent::GrimhaldeScreamingEnd, "GrimhaldeScreamingEnd"},
        {ProjectGrimhalde::GameEvent::PlayerCatched, "PlayerCatched"},
        {ProjectGrimhalde::GameEvent::RadioLaughted, "RadioLaughted"},
        {ProjectGrimhalde::GameEvent::FramedPhotoTaken, "FramedPhotoTaken"},
    };
};
