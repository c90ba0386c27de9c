// The SDL functions the engine calls, defined here and forwarded to the SDL library, which is
// opened on the first call that needs it. The executable is not linked against SDL: a headless
// run never loads it nor the thirty-odd display, sound-server and bus libraries it brings.
//
// Calls that only ask about a state SDL would have had to be opened for (nothing initialised,
// no error yet) answer without opening it; a hint set before the library is open is kept and
// given to it the moment it opens, before any other call, as SDL wants hints before start-up.

#include "engine/platform/SdlOnDemand.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>
#include <spdlog/spdlog.h>

#include "engine/core/DynamicLibrary.h"

namespace Engine {
namespace {

constexpr const char* LibraryName = "libSDL2-2.0.so.0";

struct SdlLibrary {
    std::mutex Guard;
    void* Handle = nullptr;
    bool Tried = false;
    std::string Error;
    std::vector<std::pair<std::string, std::optional<std::string>>> PendingHints;
};

SdlLibrary& Library() {
    static SdlLibrary library;
    return library;
}

using SetHintFunction = SDL_bool (*)(const char*, const char*);

void GiveHints(SdlLibrary& library) {
    const auto setHint = DynamicLibrary::Find<SetHintFunction>(library.Handle, "SDL_SetHint");
    if (setHint != nullptr) {
        for (const auto& [name, value] : library.PendingHints) {
            setHint(name.c_str(), value ? value->c_str() : nullptr);
        }
    }
    library.PendingHints.clear();
}

/// The library when it is open already (by us, or linked into a test), else null.
void* OpenedHandle(SdlLibrary& library) {
    if (library.Handle == nullptr) {
        library.Handle = DynamicLibrary::IfLoaded(LibraryName);
        if (library.Handle != nullptr) {
            GiveHints(library);
        }
    }
    return library.Handle;
}

void* OpenedOrOpen() {
    SdlLibrary& library = Library();
    std::lock_guard lock(library.Guard);
    if (OpenedHandle(library) == nullptr && !library.Tried) {
        library.Tried = true;
        Result<void*> opened = DynamicLibrary::Open(LibraryName, "SDL library");
        library.Handle = opened.ValueOr(nullptr);
        if (!opened.Ok()) {
            library.Error = opened.Error();
            spdlog::error("{}", library.Error);
        } else {
            GiveHints(library);
        }
    }
    return library.Handle;
}

void* OpenedOnly() {
    SdlLibrary& library = Library();
    std::lock_guard lock(library.Guard);
    return OpenedHandle(library);
}

}  // namespace

bool SdlLibraryIsOpen() {
    return OpenedOnly() != nullptr;
}

}  // namespace Engine

using Engine::OpenedOnly;
using Engine::OpenedOrOpen;
using Engine::DynamicLibrary::Find;

// Each function is found once; without the library it gives the answer of an SDL that failed.
#define GRIMHALDE_SDL_FORWARD(result, name, parameters, arguments, fallback)   \
    extern "C" result name parameters {                                        \
        static const auto real = Find<decltype(&name)>(OpenedOrOpen(), #name); \
        return real != nullptr ? real arguments : fallback;                    \
    }

GRIMHALDE_SDL_FORWARD(int, SDL_InitSubSystem, (Uint32 flags), (flags), -1)
GRIMHALDE_SDL_FORWARD(const char*, SDL_GetCurrentVideoDriver, (void), (), nullptr)
GRIMHALDE_SDL_FORWARD(int, SDL_GL_SetAttribute, (SDL_GLattr attribute, int value),
                      (attribute, value), -1)
GRIMHALDE_SDL_FORWARD(SDL_Window*, SDL_CreateWindow,
                      (const char* title, int x, int y, int w, int h, Uint32 flags),
                      (title, x, y, w, h, flags), nullptr)
GRIMHALDE_SDL_FORWARD(void, SDL_DestroyWindow, (SDL_Window * window), (window), void())
GRIMHALDE_SDL_FORWARD(SDL_GLContext, SDL_GL_CreateContext, (SDL_Window * window), (window), nullptr)
GRIMHALDE_SDL_FORWARD(void, SDL_GL_DeleteContext, (SDL_GLContext context), (context), void())
GRIMHALDE_SDL_FORWARD(SDL_GLContext, SDL_GL_GetCurrentContext, (void), (), nullptr)
GRIMHALDE_SDL_FORWARD(int, SDL_GL_MakeCurrent, (SDL_Window * window, SDL_GLContext context),
                      (window, context), -1)
GRIMHALDE_SDL_FORWARD(void, SDL_GL_GetDrawableSize, (SDL_Window * window, int* w, int* h),
                      (window, w, h), void())
GRIMHALDE_SDL_FORWARD(int, SDL_GL_SetSwapInterval, (int interval), (interval), -1)
GRIMHALDE_SDL_FORWARD(void, SDL_GL_SwapWindow, (SDL_Window * window), (window), void())
GRIMHALDE_SDL_FORWARD(int, SDL_PollEvent, (SDL_Event * event), (event), 0)
GRIMHALDE_SDL_FORWARD(int, SDL_SetWindowFullscreen, (SDL_Window * window, Uint32 flags),
                      (window, flags), -1)
GRIMHALDE_SDL_FORWARD(void, SDL_GetWindowSize, (SDL_Window * window, int* w, int* h),
                      (window, w, h), void())
GRIMHALDE_SDL_FORWARD(SDL_Window*, SDL_GetWindowFromID, (Uint32 id), (id), nullptr)
GRIMHALDE_SDL_FORWARD(int, SDL_GetCurrentDisplayMode, (int display, SDL_DisplayMode* mode),
                      (display, mode), -1)
GRIMHALDE_SDL_FORWARD(SDL_Keycode, SDL_GetKeyFromScancode, (SDL_Scancode scancode), (scancode),
                      SDLK_UNKNOWN)
GRIMHALDE_SDL_FORWARD(const char*, SDL_GetKeyName, (SDL_Keycode key), (key), "")
GRIMHALDE_SDL_FORWARD(void, SDL_StartTextInput, (void), (), void())
GRIMHALDE_SDL_FORWARD(void, SDL_StopTextInput, (void), (), void())
GRIMHALDE_SDL_FORWARD(int, SDL_SetRelativeMouseMode, (SDL_bool enabled), (enabled), -1)
GRIMHALDE_SDL_FORWARD(int, SDL_GetNumTouchDevices, (void), (), 0)
GRIMHALDE_SDL_FORWARD(int, SDL_NumJoysticks, (void), (), -1)
GRIMHALDE_SDL_FORWARD(SDL_bool, SDL_IsGameController, (int index), (index), SDL_FALSE)
GRIMHALDE_SDL_FORWARD(SDL_GameController*, SDL_GameControllerOpen, (int index), (index), nullptr)
GRIMHALDE_SDL_FORWARD(const char*, SDL_GameControllerName, (SDL_GameController * controller),
                      (controller), nullptr)
GRIMHALDE_SDL_FORWARD(SDL_Joystick*, SDL_GameControllerGetJoystick,
                      (SDL_GameController * controller), (controller), nullptr)
GRIMHALDE_SDL_FORWARD(SDL_JoystickID, SDL_JoystickInstanceID, (SDL_Joystick * joystick), (joystick),
                      -1)
GRIMHALDE_SDL_FORWARD(void, SDL_GameControllerClose, (SDL_GameController * controller),
                      (controller), void())
GRIMHALDE_SDL_FORWARD(char*, SDL_GetPrefPath, (const char* organisation, const char* application),
                      (organisation, application), nullptr)
GRIMHALDE_SDL_FORWARD(char*, SDL_GetBasePath, (void), (), nullptr)
GRIMHALDE_SDL_FORWARD(SDL_RWops*, SDL_RWFromFile, (const char* file, const char* mode),
                      (file, mode), nullptr)
GRIMHALDE_SDL_FORWARD(SDL_Surface*, SDL_CreateRGBSurfaceWithFormatFrom,
                      (void* pixels, int width, int height, int depth, int pitch, Uint32 format),
                      (pixels, width, height, depth, pitch, format), nullptr)
GRIMHALDE_SDL_FORWARD(void, SDL_FreeSurface, (SDL_Surface * surface), (surface), void())
GRIMHALDE_SDL_FORWARD(void, SDL_SetWindowIcon, (SDL_Window * window, SDL_Surface* icon),
                      (window, icon), void())

#undef GRIMHALDE_SDL_FORWARD

// Asked before anything opened SDL, nothing is initialised.
extern "C" Uint32 SDL_WasInit(Uint32 flags) {
    void* handle = OpenedOnly();
    const auto real = Find<decltype(&SDL_WasInit)>(handle, "SDL_WasInit");
    return real != nullptr ? real(flags) : 0;
}

extern "C" void SDL_QuitSubSystem(Uint32 flags) {
    if (const auto real = Find<decltype(&SDL_QuitSubSystem)>(OpenedOnly(), "SDL_QuitSubSystem")) {
        real(flags);
    }
}

extern "C" const char* SDL_GetError(void) {
    if (const auto real = Find<decltype(&SDL_GetError)>(OpenedOnly(), "SDL_GetError")) {
        return real();
    }
    // Set once, by the one attempt to open the library.
    Engine::SdlLibrary& library = Engine::Library();
    std::lock_guard lock(library.Guard);
    return library.Error.c_str();
}

// Only memory SDL gave out comes here, so the library is open when there is any.
extern "C" void SDL_free(void* memory) {
    if (memory == nullptr) {
        return;
    }
    if (const auto real = Find<decltype(&SDL_free)>(OpenedOnly(), "SDL_free")) {
        real(memory);
    }
}

extern "C" SDL_bool SDL_SetHint(const char* name, const char* value) {
    Engine::SdlLibrary& library = Engine::Library();
    std::unique_lock lock(library.Guard);
    if (void* handle = Engine::OpenedHandle(library)) {
        lock.unlock();
        const auto real = Find<decltype(&SDL_SetHint)>(handle, "SDL_SetHint");
        return real != nullptr ? real(name, value) : SDL_FALSE;
    }
    if (name == nullptr) {
        return SDL_FALSE;
    }
    library.PendingHints.emplace_back(
        name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    return SDL_TRUE;
}

// The C library's own: nothing of SDL is needed to read the environment or compare text.
extern "C" char* SDL_getenv(const char* name) {
    return std::getenv(name);
}
extern "C" int SDL_strcmp(const char* a, const char* b) {
    return std::strcmp(a, b);
}
extern "C" char* SDL_strstr(const char* haystack, const char* needle) {
    return const_cast<char*>(std::strstr(haystack, needle));
}
