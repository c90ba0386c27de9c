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
};

}  // namespace Engine
