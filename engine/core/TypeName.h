#pragma once

#include <string>
#include <typeinfo>

namespace Engine {

/// The readable, namespace-qualified name of a C++ type ("ProjectGrimhalde::Door"), for log
/// lines and registry entries; the compiler's own name when it cannot be read back.
std::string ReadableTypeName(const std::type_info& type);

}  // namespace Engine
