/*
 * Walks one process through the calls an SDL wrapper can answer by itself, then through the first
 * that needs the library. Engine::SdlLibraryIsOpen and the system loader are both asked at the
 * turning point, and hints given early are read back afterwards. The order of the lines is the
 * test: once SDL_InitSubSystem has run, the closed state cannot be observed again.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>
#include <string>

#include <SDL.h>

#include "engine/platform/SdlOnDemand.h"

namespace {

// One test: the library, once open, stays open for the process.
TEST(SdlOnDemand, QuestionsAndHintsLeaveTheLibraryClosedUntilACallNeedsIt) {
    ASSERT_FALSE(Engine::SdlLibraryIsOpen());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    EXPECT_STREQ(SDL_GetError(), "");
    SDL_free(nullptr);
    EXPECT_EQ(SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1"), SDL_TRUE);
    EXPECT_EQ(SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy"), SDL_TRUE);
    EXPECT_EQ(SDL_strcmp("x11", "x11"), 0);
    EXPECT_NE(SDL_strstr("x11,wayland", "wayland"), nullptr);
    EXPECT_EQ(SDL_getenv("GRIMHALDE_NOT_SET_ANYWHERE"), nullptr);
    EXPECT_FALSE(Engine::SdlLibraryIsOpen());
    // RTLD_NOLOAD gives a handle only to a library already in the process, so the question itself
    // opens nothing.
    EXPECT_EQ(dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD), nullptr);

    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    EXPECT_TRUE(Engine::SdlLibraryIsOpen());
    EXPECT_NE(SDL_WasInit(SDL_INIT_EVENTS), 0u);

    // The hints given before it opened reached it before that first call.
    void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr);
    // Found with dlsym, so the answers come from the library's own hints.
    const auto getHint =
        reinterpret_cast<const char* (*)(const char*)>(dlsym(library, "SDL_GetHint"));
    ASSERT_NE(getHint, nullptr);
    EXPECT_STREQ(getHint(SDL_HINT_NO_SIGNAL_HANDLERS), "1");
    EXPECT_STREQ(getHint(SDL_HINT_VIDEODRIVER), "dummy");
    // Once open, hints go straight to it.
    EXPECT_EQ(SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen"), SDL_TRUE);
    EXPECT_STREQ(getHint(SDL_HINT_VIDEODRIVER), "offscreen");
    dlclose(library);

    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
    }
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_EVENTS), 0u);
}

}  // namespace
