#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "tests/audio/SignalAnalysis.h"

namespace AudioTest {

/// Routes OpenAL Soft into its wave-file writer so tests can hear what was mixed.
/// OpenAL Soft reads its configuration once per process, on the first ALC call, so Configure
/// must run before the first AudioDevice is opened; it writes an alsoft config naming a file
/// private to this process and points ALSOFT_CONF and ALSOFT_DRIVERS at it.
class WaveCapture {
public:
    /// Idempotent. Returns the path the mixer writes to.
    static const std::string& Configure();
    /// Reads back the file; valid only after the device that wrote it has closed.
    static Sound Read();
};

/// A device on the wave writer plus a wall clock for placing events in the recording.
/// Keep every clip and voice in an inner scope so they are gone when Finish closes the device.
class WaveSession {
public:
    WaveSession();
    Engine::AudioDevice& Device() { return *_device; }
    bool Opened() const { return _device && !_device->IsSilent(); }
    /// Seconds since the device opened, close to the time in the recording.
    double Now() const;
    /// Sleeps, then returns Now().
    double Wait(double seconds) const;
    /// Closes the device (all clips and voices must be gone) and returns what it mixed.
    Sound Finish();

private:
    std::unique_ptr<Engine::AudioDevice> _device;
    double _start = 0.0;
};

/// A mono sine clip; each segment is {seconds, frequency}, the phase running on across them.
std::shared_ptr<const Engine::AudioClip> SineClip(
    Engine::AudioDevice& device, const std::vector<std::pair<double, double>>& segments,
    float amplitude);

/// Steady wall-clock seconds: the mixer writes its capture in real time.
inline double WallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace AudioTest
