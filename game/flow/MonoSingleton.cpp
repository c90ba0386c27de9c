/*
 * Supplies the non-template helpers of MonoSingleton: a class name fit for logs and type names,
 * and the warning about a second instance.
 */
#include "game/flow/MonoSingleton.h"

#include <cxxabi.h>

#include <spdlog/spdlog.h>

#include <cstdlib>
#include <memory>

namespace ProjectGrimhalde {

std::string ReadableClassName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> readable(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && readable != nullptr ? readable.get() : type.name();
    const std::string prefix = "ProjectGrimhalde::";
    // Matches at position 0 only: "ProjectGrimhalde::ScenesSwitcher" becomes "ScenesSwitcher",
    // while a prefix further inside the name stays.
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
