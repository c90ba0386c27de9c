/*
 * Keeps callbacks in a mutex-guarded list, each stamped with the drain number at which it falls
 * due and with a posting number. A drain advances the counter, moves the due items out and runs
 * them unlocked. One condition variable serves both waits, so each checks its own condition on
 * waking.
 */
#include "engine/services/MainThreadQueue.h"

#include <algorithm>

#include <spdlog/spdlog.h>

namespace Engine {

MainThreadQueue& MainThreadQueue::Main() {
    static MainThreadQueue queue;
    return queue;
}

void MainThreadQueue::PostAfterDrains(int drains, std::function<void()> work) {
    {
        std::lock_guard lock(_mutex);
        // With _drains at 7, a delay of 1 gives due 8, which the next Drain reaches by
        // incrementing first; 0 or -3 is raised to 1.
        _items.push_back(
            {_drains + static_cast<uint64_t>(std::max(drains, 1)), _sequence++, std::move(work)});
    }
    _posted.notify_all();
}

void MainThreadQueue::WaitForWork(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(_mutex);
    // Only posting changes _sequence, so a wake-up from WorkerFinished does not end this sleep.
    const uint64_t seen = _sequence;
    // Work already waiting for a later drain does not cut the sleep short; new work does.
    _posted.wait_until(lock, deadline, [&] { return _sequence != seen; });
}

void MainThreadQueue::WorkerStarted() {
    std::lock_guard lock(_mutex);
    ++_busyWorkers;
}

void MainThreadQueue::WorkerFinished() {
    {
        std::lock_guard lock(_mutex);
        --_busyWorkers;
    }
    _posted.notify_all();
}

void MainThreadQueue::WaitForWorkers(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(_mutex);
    _posted.wait_until(lock, deadline, [&] { return _busyWorkers <= 0; });
}

void MainThreadQueue::Drain() {
    std::vector<Item> due;
    {
        std::lock_guard lock(_mutex);
        ++_drains;
        auto split = std::stable_partition(_items.begin(), _items.end(),
                                           [this](const Item& item) { return item.due > _drains; });
        due.assign(std::make_move_iterator(split), std::make_move_iterator(_items.end()));
        _items.erase(split, _items.end());
    }
    std::sort(due.begin(), due.end(),
              [](const Item& a, const Item& b) { return a.sequence < b.sequence; });
    // The lock is released by now, so a callback can post without deadlocking. A std::exception is
    // logged and the remaining callbacks still run.
    for (Item& item : due) {
        try {
            item.work();
        } catch (const std::exception& error) {
            spdlog::error("a callback delivered to the main thread failed: {}", error.what());
        }
    }
}

bool MainThreadQueue::HasBusyWorkers() const {
    std::lock_guard lock(_mutex);
    return _busyWorkers > 0;
}

size_t MainThreadQueue::PendingCount() const {
    std::lock_guard lock(_mutex);
    return _items.size();
}

void MainThreadQueue::Clear() {
    std::lock_guard lock(_mutex);
    _items.clear();
}

}  // namespace Engine
