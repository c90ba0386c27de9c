// The OpenAL functions the audio layer calls, defined here and forwarded to OpenAL Soft, which
// is opened on the first call. The executable is not linked against it: a silent device (every
// headless run) calls none of them, so neither the mixer nor its sound-server libraries load.
// Without the library the device cannot be opened and the game runs silent, as with no output.

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <spdlog/spdlog.h>

#include "engine/core/DynamicLibrary.h"

namespace {

constexpr const char* LibraryName = "libopenal.so.1";

// Gives the handle that the forwarders look their functions up in, or null when the library could
// not be opened.
void* Library() {
    // The initializer runs once, even if several threads arrive together, and its result is kept
    // either way. A failed open is therefore logged a single time and not tried again until the
    // process restarts.
    static void* handle = [] {
        Engine::Result<void*> opened = Engine::DynamicLibrary::Open(LibraryName, "audio library");
        if (!opened.Ok()) {
            spdlog::error("{}", opened.Error());
        }
        return opened.ValueOr(nullptr);
    }();
    // The handle is not closed here, because the forwarders keep function addresses from it in
    // their own statics for the rest of the run.
    return handle;
}

// F is the full pointer type of the wanted function. The forwarders take it from the OpenAL
// headers with decltype, so a definition below whose parameters differ from the header's
// declaration does not compile.
template <class F>
F Find(const char* name) {
    // Calling Library here is what makes the first forwarded call open the library; loading the
    // executable alone does not.
    return Engine::DynamicLibrary::Find<F>(Library(), name);
}

}  // namespace

// Each function is found once; without the library it gives the answer of a failed call.
#define GRIMHALDE_AL_FORWARD(result, name, parameters, arguments, fallback) \
    extern "C" result name parameters {                                     \
        static const auto real = Find<decltype(&name)>(#name);              \
        return real != nullptr ? real arguments : fallback;                 \
    }

// In each line the name serves as both the function defined and the symbol looked up, so
// alSourcePlay forwards to the library's "alSourcePlay". The fallbacks are chosen for the callers:
// alGetError reports AL_INVALID_OPERATION, so a check after a call that did nothing sees a
// failure, and alcGetString gives an empty string instead of null. Functions returning nothing use
// void(), as both branches of the conditional must have type void. They leave output parameters
// untouched, so callers set those beforehand, as ClipStream does with AL_STOPPED and a processed
// count of 0.
GRIMHALDE_AL_FORWARD(ALCdevice*, alcOpenDevice, (const ALCchar* name), (name), nullptr)
GRIMHALDE_AL_FORWARD(ALCboolean, alcCloseDevice, (ALCdevice * device), (device), ALC_FALSE)
GRIMHALDE_AL_FORWARD(ALCcontext*, alcCreateContext, (ALCdevice * device, const ALCint* attributes),
                     (device, attributes), nullptr)
GRIMHALDE_AL_FORWARD(void, alcDestroyContext, (ALCcontext * context), (context), void())
GRIMHALDE_AL_FORWARD(ALCcontext*, alcGetCurrentContext, (void), (), nullptr)
GRIMHALDE_AL_FORWARD(ALCboolean, alcMakeContextCurrent, (ALCcontext * context), (context),
                     ALC_FALSE)
GRIMHALDE_AL_FORWARD(const ALCchar*, alcGetString, (ALCdevice * device, ALCenum parameter),
                     (device, parameter), "")
GRIMHALDE_AL_FORWARD(ALCdevice*, alcLoopbackOpenDeviceSOFT, (const ALCchar* name), (name), nullptr)
GRIMHALDE_AL_FORWARD(ALCboolean, alcIsRenderFormatSupportedSOFT,
                     (ALCdevice * device, ALCsizei frequency, ALCenum channels, ALCenum type),
                     (device, frequency, channels, type), ALC_FALSE)
GRIMHALDE_AL_FORWARD(void, alcRenderSamplesSOFT,
                     (ALCdevice * device, ALCvoid* buffer, ALCsizei frames),
                     (device, buffer, frames), void())
GRIMHALDE_AL_FORWARD(void, alcDevicePauseSOFT, (ALCdevice * device), (device), void())
GRIMHALDE_AL_FORWARD(void, alcDeviceResumeSOFT, (ALCdevice * device), (device), void())
GRIMHALDE_AL_FORWARD(ALenum, alGetError, (void), (), AL_INVALID_OPERATION)
GRIMHALDE_AL_FORWARD(void, alDistanceModel, (ALenum model), (model), void())
GRIMHALDE_AL_FORWARD(void, alGenBuffers, (ALsizei count, ALuint* buffers), (count, buffers), void())
GRIMHALDE_AL_FORWARD(void, alDeleteBuffers, (ALsizei count, const ALuint* buffers),
                     (count, buffers), void())
GRIMHALDE_AL_FORWARD(void, alBufferData,
                     (ALuint buffer, ALenum format, const ALvoid* data, ALsizei size,
                      ALsizei frequency),
                     (buffer, format, data, size, frequency), void())
GRIMHALDE_AL_FORWARD(void, alGenSources, (ALsizei count, ALuint* sources), (count, sources), void())
GRIMHALDE_AL_FORWARD(void, alDeleteSources, (ALsizei count, const ALuint* sources),
                     (count, sources), void())
GRIMHALDE_AL_FORWARD(void, alSourcef, (ALuint source, ALenum parameter, ALfloat value),
                     (source, parameter, value), void())
GRIMHALDE_AL_FORWARD(void, alSource3f,
                     (ALuint source, ALenum parameter, ALfloat x, ALfloat y, ALfloat z),
                     (source, parameter, x, y, z), void())
GRIMHALDE_AL_FORWARD(void, alSourcei, (ALuint source, ALenum parameter, ALint value),
                     (source, parameter, value), void())
GRIMHALDE_AL_FORWARD(void, alGetSourcef, (ALuint source, ALenum parameter, ALfloat* value),
                     (source, parameter, value), void())
GRIMHALDE_AL_FORWARD(void, alGetSourcei, (ALuint source, ALenum parameter, ALint* value),
                     (source, parameter, value), void())
GRIMHALDE_AL_FORWARD(void, alSourcePlay, (ALuint source), (source), void())
GRIMHALDE_AL_FORWARD(void, alSourcePause, (ALuint source), (source), void())
GRIMHALDE_AL_FORWARD(void, alSourceStop, (ALuint source), (source), void())
GRIMHALDE_AL_FORWARD(void, alSourceRewind, (ALuint source), (source), void())
GRIMHALDE_AL_FORWARD(void, alSourceQueueBuffers,
                     (ALuint source, ALsizei count, const ALuint* buffers),
                     (source, count, buffers), void())
GRIMHALDE_AL_FORWARD(void, alSourceUnqueueBuffers, (ALuint source, ALsizei count, ALuint* buffers),
                     (source, count, buffers), void())
GRIMHALDE_AL_FORWARD(void, alListenerf, (ALenum parameter, ALfloat value), (parameter, value),
                     void())
GRIMHALDE_AL_FORWARD(void, alListener3f, (ALenum parameter, ALfloat x, ALfloat y, ALfloat z),
                     (parameter, x, y, z), void())
GRIMHALDE_AL_FORWARD(void, alListenerfv, (ALenum parameter, const ALfloat* values),
                     (parameter, values), void())

#undef GRIMHALDE_AL_FORWARD
