/*
 * Demangles a type's name through the C++ ABI library, keeping the raw name on failure.
 */
#include "engine/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Engine {

std::string ReadableTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, so the pointer releases it with free.
    const std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled != nullptr ? std::string(demangled.get())
                                               : std::string(type.name());
}

}  // namespace Engine
