#pragma once

#include <string_view>

#include "engine/core/Result.h"

namespace Engine {

/// Shared libraries opened by name at run time, for the backends that are not linked against
/// theirs (SDL, OpenAL, the HTTP library) so that a run which never needs one never loads it.
/// Handles are plain: whoever opens one decides whether it is ever closed.
namespace DynamicLibrary {

/// Opens `fileName` ("libopenal.so.1") with its symbols resolved now and kept to itself. A
/// failure reads "the `what` `fileName` cannot be loaded: <the loader's reason>".
Result<void*> Open(const char* fileName, std::string_view what);
/// The library when this process has it loaded already (opened before, or linked into the
/// program), else null; never loads it.
void* IfLoaded(const char* fileName);
/// The address of `symbol` in an open library, or null (also for a null handle).
void* FindAddress(void* library, const char* symbol);
/// FindAddress as a pointer to the function type F.
template <class F>
F Find(void* library, const char* symbol) {
    return reinterpret_cast<F>(FindAddress(library, symbol));
}
void Close(void* library);

}  // namespace DynamicLibrary
}  // namespace Engine
