/*
 * Plays one-shot sounds through OpenAL on a fixed pool of sources, and runs silent when no device
 * or context can be had. The constructor opens an output or loopback device, Adopt gives it a
 * context, and the pool is created after that. PlayOneShot ties a slot to an owner id, by which
 * the update, pause, resume, stop and count calls later find that owner's voices. These calls go
 * through MakeCurrent first, because AL functions act on whichever context is current. Streams are
 * only registered here and refilled by ServiceStreams.
 */
#include "engine/audio/AudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <chrono>

#include <spdlog/spdlog.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipStream.h"
#include "engine/audio/LibraryChatter.h"

namespace Engine {

namespace {

ALCdevice* AsDevice(void* p) {
    return static_cast<ALCdevice*>(p);
}
ALCcontext* AsContext(void* p) {
    return static_cast<ALCcontext*>(p);
}

// One-shots may be scaled above 1; AL clamps a source's gain to AL_MAX_GAIN, which defaults to 1.
constexpr float MaxSourceGain = 8.0f;

// A steady clock does not jump when the system time is changed, so differences between two
// readings stay meaningful.
double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// The device and context come first because AL sources can only be generated in a current context.
// Every failure on the way leaves the backend silent, with no slots.
AudioBackend::AudioBackend(const AudioDeviceSettings& settings) : _clock(settings.Clock) {
    if (!_clock) {
        _clock = SteadySeconds;
    }
    if (settings.ForceSilent) {
        spdlog::info("Audio: running silent (no output requested)");
        _deviceName = "silent";
        return;
    }
    if (settings.Loopback) {
        OpenLoopback(settings);
    } else {
        OpenOutput(settings);
    }
    if (IsSilent()) {
        return;
    }
    MakeCurrent();
    // A negative count becomes 0 before the cast, which would otherwise turn it into a huge size.
    // With an empty pool PlayOneShot does nothing.
    const int voices = std::max(0, settings.OneShotVoices);
    _slots.resize(static_cast<size_t>(voices));
    for (OneShotSlot& slot : _slots) {
        ALuint source = 0;
        alGenSources(1, &source);
        slot.Source = source;
    }
    CheckAl("creating one-shot voices");
}

void AudioBackend::OpenOutput(const AudioDeviceSettings& settings) {
    // A null name asks OpenAL for its default device.
    const char* requested = settings.DeviceName.empty() ? nullptr : settings.DeviceName.c_str();
    ALCdevice* device = nullptr;
    {
        const LibraryChatter quiet;
        device = alcOpenDevice(requested);
    }
    if (device == nullptr) {
        spdlog::info("Audio: no output device could be opened; running silent");
        _deviceName = "silent";
        return;
    }
    Adopt(device, nullptr);
}

void AudioBackend::OpenLoopback(const AudioDeviceSettings& settings) {
    const ALCint rate = settings.LoopbackRate;
    // A rate of zero or less skips the open and ends in the same silent fallback as a failed one.
    ALCdevice* device = rate > 0 ? alcLoopbackOpenDeviceSOFT(nullptr) : nullptr;
    // The format is checked before a context is made, and a device that cannot render stereo
    // floats at this rate is closed here, as nothing else holds it yet.
    if (device != nullptr && alcIsRenderFormatSupportedSOFT(device, rate, ALC_STEREO_SOFT,
                                                            ALC_FLOAT_SOFT) == ALC_FALSE) {
        alcCloseDevice(device);
        device = nullptr;
    }
    if (device == nullptr) {
        spdlog::info("Audio: no loopback mixer could be opened; running silent");
        _deviceName = "silent";
        return;
    }
    // What is measured is what was mixed: no head-related filter, no limiter bending the levels.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 rate,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT,
                                 ALC_FALSE,
                                 0};
    Adopt(device, attributes);
    // Adopt may have fallen back to silence, so the rate is stored only once a context exists.
    if (!IsSilent()) {
        _loopbackRate = rate;
    }
}

// Takes over the opened device: it is either stored together with its context or closed here. The
// two members are set only after both steps succeed, so there is never a device without a context.
// Null attributes leave the context's settings to OpenAL.
void AudioBackend::Adopt(void* opened, const int* attributes) {
    ALCdevice* device = AsDevice(opened);
    ALCcontext* context = alcCreateContext(device, attributes);
    if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
        // The context goes before its device, because a device is closed only after its contexts
        // are destroyed.
        if (context != nullptr) {
            alcDestroyContext(context);
        }
        alcCloseDevice(device);
        spdlog::info("Audio: the output device refused a mixing context; running silent");
        _deviceName = "silent";
        return;
    }
    _device = device;
    _context = context;
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    _deviceName = name != nullptr ? name : "unknown";
    // Inverse distance, clamped: full volume inside MinDistance, no further fall-off past
    // MaxDistance, which is what a level designer expects from the two numbers.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    spdlog::info("Audio: output on '{}'", _deviceName);
}

void AudioBackend::SetPaused(bool paused) {
    if (paused == _paused) {
        return;
    }
    _paused = paused;
    spdlog::info("Audio: output {}", paused ? "paused" : "resumed");
    // The flag is already stored at this point. For a loopback device that is enough, since
    // RenderLoopback reads it and there is no running output to halt.
    if (IsSilent() || IsLoopback()) {
        return;
    }
    // A device without the pause extension plays on; the game's own pause quiets the voices.
    if (paused) {
        alcDevicePauseSOFT(AsDevice(_device));
    } else {
        alcDeviceResumeSOFT(AsDevice(_device));
    }
}

void AudioBackend::RenderLoopback(std::span<float> interleaved) {
    // Fewer than two floats cannot hold one stereo frame.
    if (!IsLoopback() || interleaved.size() < 2) {
        return;
    }
    if (_paused) {
        // Silence is written without asking the mixer for samples, so the voices do not advance
        // and carry on from the same place after resuming.
        std::fill(interleaved.begin(), interleaved.end(), 0.0f);
        return;
    }
    // In pieces shorter than a stream's queue, refilled between them, as frames would.
    constexpr size_t PieceFrames = ClipStream::BufferFrames / 2;
    // The index counts floats, two per frame, hence the doubled step. A span of 5 floats gives (5
    // - 0) / 2 = 2 frames, and the fifth float is left untouched.
    for (size_t at = 0; at + 1 < interleaved.size(); at += 2 * PieceFrames) {
        ServiceStreams();
        MakeCurrent();
        const size_t frames = std::min(PieceFrames, (interleaved.size() - at) / 2);
        alcRenderSamplesSOFT(AsDevice(_device), interleaved.data() + at,
                             static_cast<ALCsizei>(frames));
    }
}

// Keeps a bare pointer without owning it, so a stream must be removed before it is destroyed, or
// ServiceStreams would call into freed memory.
void AudioBackend::AddStream(ClipStream* stream) {
    _streams.push_back(stream);
}

void AudioBackend::RemoveStream(ClipStream* stream) {
    std::erase(_streams, stream);
}

void AudioBackend::ServiceStreams() {
    // A stream's Service must not add or remove streams, as that would invalidate this loop's
    // iterators.
    for (ClipStream* stream : _streams) {
        stream->Service();
    }
}

// Tears down in reverse order: voices are stopped and their sources deleted while the context is
// current, then the context is released and destroyed, and the device is closed last.
AudioBackend::~AudioBackend() {
    if (IsSilent()) {
        return;
    }
    MakeCurrent();
    for (OneShotSlot& slot : _slots) {
        ReleaseSlot(slot);
        ALuint source = slot.Source;
        alDeleteSources(1, &source);
    }
    _slots.clear();
    CheckAl("deleting one-shot voices");
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(AsContext(_context));
    alcCloseDevice(AsDevice(_device));
}

void AudioBackend::MakeCurrent() const {
    if (_context != nullptr && alcGetCurrentContext() != AsContext(_context)) {
        alcMakeContextCurrent(AsContext(_context));
    }
}

bool AudioBackend::CheckAl(const char* what) {
    // Reading the error also clears it. AL keeps the first error since the last read, so the one
    // reported may come from an earlier call than the step named in the message.
    const ALenum error = alGetError();
    if (error == AL_NO_ERROR) {
        return true;
    }
    spdlog::warn("Audio: OpenAL error 0x{:x} while {}", error, what);
    return false;
}

void AudioBackend::ApplyParams(unsigned source, const VoiceParams& params, float volumeScale) {
    alSourcef(source, AL_MAX_GAIN, MaxSourceGain);
    // AL rejects a negative gain, so it is held at 0. A volume of 0.5 with a scale of 3 gives 1.5,
    // which is audible as such only because the maximum was raised above.
    alSourcef(source, AL_GAIN, std::max(0.0f, params.Volume * volumeScale));
    alSourcef(source, AL_PITCH, params.Pitch);
    if (params.Spatial) {
        alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
        alSource3f(source, AL_POSITION, params.Position.x, params.Position.y, params.Position.z);
        alSourcef(source, AL_REFERENCE_DISTANCE, params.MinDistance);
        alSourcef(source, AL_MAX_DISTANCE, params.MaxDistance);
        // With the clamped inverse model, a factor of 1 makes the gain MinDistance / distance: for
        // a MinDistance of 2, a source 8 units away plays at 2 / 8 = 0.25.
        alSourcef(source, AL_ROLLOFF_FACTOR, 1.0f);
    } else {
        // 2D: glued to the listener, so neither panned nor attenuated.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    }
}

// A voice that ran out keeps its clip until the slot is released, so the clip alone does not prove
// it is sounding and AL is asked. Paused counts as busy, so a paused voice is not taken while
// another slot is free.
bool AudioBackend::IsSlotBusy(const OneShotSlot& slot) const {
    if (!slot.Clip) {
        return false;
    }
    ALint state = AL_STOPPED;
    alGetSourcei(slot.Source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED;
}

void AudioBackend::ReleaseSlot(OneShotSlot& slot) {
    // Stopping comes first because AL refuses to change the buffer of a playing or paused source.
    alSourceStop(slot.Source);
    // A buffer cannot be deleted while a source still names it, so detach before the clip goes.
    alSourcei(slot.Source, AL_BUFFER, 0);
    slot.Clip.reset();
    slot.Owner = 0;
}

// Uses the first idle slot, or cuts off a busy one if there is none. The slot shares ownership of
// the clip, so the buffer outlives the caller's own reference while it plays.
void AudioBackend::PlayOneShot(std::uint64_t owner, std::shared_ptr<const AudioClip> clip,
                               const VoiceParams& params, float volumeScale) {
    if (IsSilent() || _slots.empty() || !clip || clip->BufferId() == 0) {
        return;
    }
    MakeCurrent();
    OneShotSlot* chosen = nullptr;
    for (OneShotSlot& slot : _slots) {
        if (!IsSlotBusy(slot)) {
            chosen = &slot;
            break;
        }
    }
    if (chosen == nullptr) {
        // All busy: cut the one that has sounded longest; it is the least likely to be missed.
        chosen = &*std::min_element(_slots.begin(), _slots.end(), [](const auto& a, const auto& b) {
            return a.StartOrder < b.StartOrder;
        });
    }
    // Needed for an idle slot too, since it may still hold the clip of a finished sound.
    ReleaseSlot(*chosen);
    chosen->Owner = owner;
    // The counter only grows, so the smallest value marks the earliest start: among busy slots
    // with orders 7, 5 and 6, the one with 5 is cut.
    chosen->StartOrder = ++_startCounter;
    chosen->VolumeScale = volumeScale;
    chosen->Clip = std::move(clip);
    alSourcei(chosen->Source, AL_LOOPING, AL_FALSE);
    alSourcei(chosen->Source, AL_BUFFER, static_cast<ALint>(chosen->Clip->BufferId()));
    // Gain, pitch and position are set before playing so that the sound does not start with the
    // slot's previous values.
    ApplyParams(chosen->Source, params, volumeScale);
    alSourcePlay(chosen->Source);
    CheckAl("starting a one-shot");
}

void AudioBackend::UpdateOneShots(std::uint64_t owner, const VoiceParams& params) {
    if (IsSilent()) {
        return;
    }
    MakeCurrent();
    for (const OneShotSlot& slot : _slots) {
        if (slot.Owner == owner && slot.Clip) {
            // The scale saved at the start is applied again, so each one-shot keeps its own
            // loudness relative to the owner's current volume.
            ApplyParams(slot.Source, params, slot.VolumeScale);
        }
    }
}

void AudioBackend::PauseOneShots(std::uint64_t owner) {
    if (IsSilent()) {
        return;
    }
    MakeCurrent();
    for (const OneShotSlot& slot : _slots) {
        if (slot.Owner == owner && slot.Clip) {
            ALint state = AL_STOPPED;
            alGetSourcei(slot.Source, AL_SOURCE_STATE, &state);
            if (state == AL_PLAYING) {
                alSourcePause(slot.Source);
            }
        }
    }
}

void AudioBackend::ResumeOneShots(std::uint64_t owner) {
    if (IsSilent()) {
        return;
    }
    MakeCurrent();
    for (const OneShotSlot& slot : _slots) {
        if (slot.Owner == owner && slot.Clip) {
            ALint state = AL_STOPPED;
            alGetSourcei(slot.Source, AL_SOURCE_STATE, &state);
            // Only paused voices are started. Playing a stopped source would run a finished sound
            // again from its beginning, and playing one that is already sounding would restart it.
            if (state == AL_PAUSED) {
                alSourcePlay(slot.Source);
            }
        }
    }
}

void AudioBackend::StopOneShots(std::uint64_t owner) {
    if (IsSilent()) {
        return;
    }
    MakeCurrent();
    for (OneShotSlot& slot : _slots) {
        if (slot.Owner == owner && slot.Clip) {
            // Releasing also clears the owner and clip, so the slot is free for the next one-shot
            // at once.
            ReleaseSlot(slot);
        }
    }
}

int AudioBackend::ActiveOneShots(std::uint64_t owner) const {
    if (IsSilent()) {
        return 0;
    }
    MakeCurrent();
    return static_cast<int>(std::count_if(_slots.begin(), _slots.end(), [&](const auto& slot) {
        // Asks for the live state, so finished sounds whose slots still carry this owner are not
        // counted.
        return slot.Owner == owner && IsSlotBusy(slot);
    }));
}

}  // namespace Engine
