/*
 * Wraps the dlopen calls so that a failed load comes back as a Failure with the loader's own
 * reason, while symbol lookup and closing accept a null handle.
 */
#include "engine/core/DynamicLibrary.h"

#include <dlfcn.h>

#include <string>

namespace Engine::DynamicLibrary {

Result<void*> Open(const char* fileName, std::string_view what) {
    void* opened = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (opened == nullptr) {
        const char* why = dlerror();
        return Failure{"the " + std::string(what) + " " + fileName +
                       " cannot be loaded: " + (why != nullptr ? why : "unknown reason")};
    }
    return opened;
}

void* IfLoaded(const char* fileName) {
    // RTLD_NOLOAD still adds a reference when it finds the library, so a non-null result needs its
    // own Close.
    return dlopen(fileName, RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
}

void* FindAddress(void* library, const char* symbol) {
    return library != nullptr ? dlsym(library, symbol) : nullptr;
}

void Close(void* library) {
    if (library != nullptr) {
        dlclose(library);
    }
}

}  // namespace Engine::DynamicLibrary
