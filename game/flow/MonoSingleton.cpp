/*
 * Supplies the parts of MonoSingleton that do not depend on its type parameter: the class name
 * without the game's namespace, and the warning Awake logs before it destroys a second instance.
 */
#include "game/flow/MonoSingleton.h"

#include <spdlog/spdlog.h>

#include "engine/core/TypeName.h"

namespace ProjectGrimhalde {

std::string ReadableClassName(const std::type_info& type) {
    std::string name = Engine::ReadableTypeName(type);
    const std::string prefix = "ProjectGrimhalde::";
    // Matches at position 0 only, so the namespace stays wherever else it occurs in the name.
    if (name.rfind(prefix, 0) == 0) {
        name.erase(0, prefix.size());
    }
    return name;
}

void ReportSecondSingleton(const std::string& typeName, const std::string& objectName,
                           bool componentOnly) {
    spdlog::warn("a second {} on '{}' gives way to the first: {} is destroyed", typeName,
                 objectName,
                 componentOnly ? "the component (its object holds the first)" : "its object");
}

}  // namespace ProjectGrimhalde
