/*
 * Delegates to the engine's type naming, whose text ends up in save files by default.
 */
#include "toolkit/Singleton/TypeDisplayName.h"

#include "engine/core/TypeName.h"

namespace Quillmere::Toolwright::Singleton {

std::string TypeDisplayName(const std::type_info& type) {
    return Engine::ReadableTypeName(type);
}

}  // namespace Quillmere::Toolwright::Singleton
