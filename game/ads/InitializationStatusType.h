#pragma once

#include "engine/core/EnumTraits.h"

namespace ProjectGrimhalde {

/// How the advertising service's one initialisation of this run ended.
enum class InitializationStatusType { None = 0, Successful = 1, Failed = 2 };

}  // namespace ProjectGrimhalde

template <>
struct Engine::EnumTraits<ProjectGrimhalde::InitializationStatusType> {
    static constexpr EnumEntry<ProjectGrimhalde::InitializationStatusType> entries[] = {
        {ProjectGrimhalde::InitializationStatusType::None, "None"},
        {ProjectGrimhalde::InitializationStatusType::Successful, "Successful"},
        {ProjectGrimhalde::InitializationStatusType::Failed, "Failed"},
    };
};
