#pragma once

#include <functional>
#include <string>

namespace Engine {

/// How an AudioDevice is opened. The defaults open the system's default output.
struct AudioDeviceSettings {
    /// Output device to open by its OpenAL name; empty means the system default.
    std::string DeviceName;
    /// Skip the output entirely and run silent, as when no device exists (tools, servers).
    bool ForceSilent = false;
    /// Seconds on a monotonic clock. Only the silent device reads it, to advance what "plays";
    /// empty means the steady system clock. Tests pass a hand-driven clock here.
    std::function<double()> Clock;
    /// Number of extra voices shared by all one-shots; the oldest is taken over when all are busy.
    int OneShotVoices = 16;
    /// Open no output: the mixer makes sound only when asked (AudioDevice::RenderLoopback), so
    /// a test hears exactly the samples of the frames it stepped, however long they took.
    /// DeviceName is ignored; without the mixer library the device is silent, as ever.
    bool Loopback = false;
    /// Frames per second of a loopback mix, which is always stereo, in floats.
    int LoopbackRate = 44100;
};

}  // namespace Engine
