/*
 * Demangles a runtime type's name through the C++ ABI, falling back to the raw name on failure.
 */
#include "toolkit/Singleton/TypeDisplayName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Quillmere::Toolwright::Singleton {

std::string TypeDisplayName(const std::type_info& type) {
    int status = 0;
    // The demangler's buffer comes from malloc, so free has to release it.
    const std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled != nullptr ? std::string(demangled.get())
                                               : std::string(type.name());
}

}  // namespace Quillmere::Toolwright::Singleton
