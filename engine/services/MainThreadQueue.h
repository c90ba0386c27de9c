#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace Engine {

/// Hands work from worker threads (and from the services) to the main thread: callbacks posted
/// here run on the main thread, in the order they were posted, when the frame loop drains the
/// queue (ServicesFrameSystem does that once per frame, before the updates). Nothing runs on the
/// stack of the code that posts it.
class MainThreadQueue {
public:
    /// The process's queue for the main thread.
    static MainThreadQueue& Main();

    /// Any thread: runs `work` at the next drain.
    void Post(std::function<void()> work) { PostAfterDrains(1, std::move(work)); }
    /// Any thread: runs `work` at the `drains`-th drain from now (1 = the next; less counts as 1).
    void PostAfterDrains(int drains, std::function<void()> work);

    /// Main thread, once per frame: runs what has come due. Work posted while it runs waits for a
    /// later drain.
    void Drain();
    /// Main thread: sleeps until `deadline`, or less when work is posted meanwhile (so a frame
    /// loop can pick up a worker's result at once instead of a frame later).
    void WaitForWork(std::chrono::steady_clock::time_point deadline);
    /// A worker that will post its result is about to start (call it before starting the thread,
    /// so that a waiting loop cannot miss it); any thread: it has posted it, or given up.
    void WorkerStarted();
    void WorkerFinished();
    /// Main thread: sleeps until no worker is busy or until `deadline`. An unpaced frame loop
    /// uses it so that a worker's answer takes no game time, whatever the machine's load.
    void WaitForWorkers(std::chrono::steady_clock::time_point deadline);
    /// Whether some worker is still to post its result.
    bool HasBusyWorkers() const;
    /// How many callbacks are waiting.
    size_t PendingCount() const;
    /// Drops everything waiting (tests, shutdown).
    void Clear();

private:
    struct Item {
        uint64_t due;
        uint64_t sequence;
        std::function<void()> work;
    };
    mutable std::mutex _mutex;
    std::condition_variable _posted;
    std::vector<Item> _items;
    uint64_t _drains = 0;
    int _busyWorkers = 0;
    uint64_t _sequence = 0;
};

}  // namespace Engine
