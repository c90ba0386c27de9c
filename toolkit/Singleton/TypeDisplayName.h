#pragma once

#include <string>
#include <typeinfo>

namespace Quillmere::Toolwright::Singleton {

/// The readable, namespace-qualified name of a C++ type ("Game::AudioService"), used to name
/// the registry entries of class templates such as MonoSingleton<T>.
std::string TypeDisplayName(const std::type_info& type);

}  // namespace Quillmere::Toolwright::Singleton
